#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A texture drawn in its rectangle, the part of it given by uvRect (0..1 texture space).
class RawImage : public Graphic {
  public:
    // A render texture's name, or a texture of the texture library ("tex:grass",
    // "photo.png"); an unknown library name is warned at Awake and draws the colour.
    std::string texture;
    // A picture made at run time (a download); drawn instead of the named texture when set.
    std::shared_ptr<Texture2D> picture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Awake() override;
};

}  // namespace engine
