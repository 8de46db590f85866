#include "engine/ui/Text.h"

#include "engine/reflection/Reflect.h"

namespace engine {

HT_REFLECT(Text, Component) {
    type.Field("text", &Text::text);
    type.Field("color", &Text::color);
    type.Field("fontSize", &Text::fontSize);
}

}  // namespace engine
