/*
 * Registers the component's three fields with reflection under the names given as strings here.
 */
#include "engine/render/FigureRenderer.h"

#include "engine/reflection/Reflect.h"

namespace engine {

HT_REFLECT(FigureRenderer, Component) {
    type.Field("model", &FigureRenderer::model);
    type.Field("pose", &FigureRenderer::pose);
    type.Field("drawDistance", &FigureRenderer::drawDistance);
}

}  // namespace engine
