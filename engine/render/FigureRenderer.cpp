#include "engine/render/FigureRenderer.h"

#include "engine/reflection/Reflect.h"

namespace engine {

HT_REFLECT(FigureRenderer, Component) {
    type.Field("model", &FigureRenderer::model);
    type.Field("pose", &FigureRenderer::pose);
}

}  // namespace engine
