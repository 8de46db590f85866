#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/CameraClearFlags.h"

namespace engine {
class Image;
}  // namespace engine

// The underwater look of a camera: while it is enabled and effectActive the camera clears to a
// murky blue-green instead of drawing the sky, and `tint` (a full-screen image below the HUD)
// is shown over the view. Switched off, the camera gets its own sky back.
class WaterCamera : public engine::Component {
  public:
    bool effectActive = false;
    engine::Image* tint = nullptr;
    engine::Color murkColor{0.05f, 0.25f, 0.27f, 1.0f};

    void LateUpdate() override;
    void OnDisable() override;

    // Whether the water look is on screen now.
    bool shown() const { return shown_; }

  private:
    void Show(bool shown);

    bool shown_ = false;
    engine::CameraClearFlags savedClearFlags_ = engine::CameraClearFlags::Skybox;
    engine::Color savedBackground_;
};
