#include "engine/ui/RawImage.h"

#include "engine/reflection/Reflect.h"

namespace engine {

// uvRect is code-only: reflection has no rectangle kind.
HT_REFLECT(RawImage, Graphic) {
    type.Field("texture", &RawImage::texture);
}

}  // namespace engine
