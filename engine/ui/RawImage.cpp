#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

void RawImage::Awake() {
    if (TextureLibrary::LooksLikeTextureName(texture))
        TextureLibrary::Shared().WarnIfUnknownTexture(texture, gameObject().Path() + ": RawImage");
}

// uvRect is code-only: reflection has no rectangle kind.
HT_REFLECT(RawImage, Graphic) {
    type.Field("texture", &RawImage::texture);
}

}  // namespace engine
