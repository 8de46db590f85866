/*
 * Checks a texture, rectangle and scale before building a sprite from them, so a sprite that
 * exists has a texture, a rectangle inside it and a positive scale. The constructor checks nothing
 * itself, which is why it is private and Create is the way in. A failed check logs its reason and
 * gives null.
 */
#include "engine/render/Sprite.h"

#include <sstream>

#include "engine/log/Log.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        Log::Error("Sprite::Create: no texture given");
        return nullptr;
    }
    // Edges may touch the texture's border: x 32 with width 32 fits a texture 64 wide. A NaN fails
    // these comparisons and so is refused too.
    const bool inside = rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                        rect.xMax() <= static_cast<float>(texture->width()) &&
                        rect.yMax() <= static_cast<float>(texture->height());
    if (!inside) {
        std::ostringstream message;
        message << "Sprite::Create: rectangle (" << rect.x << ", " << rect.y << ", " << rect.width
                << " x " << rect.height << ") is not inside texture '" << texture->name << "' of "
                << texture->width() << " x " << texture->height();
        Log::Error(message.str());
        return nullptr;
    }
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(pixelsPerUnit > 0.0f)) {
        Log::Error("Sprite::Create: pixels per unit must be above 0 for texture '" + texture->name +
                   "'");
        return nullptr;
    }
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

}  // namespace engine
