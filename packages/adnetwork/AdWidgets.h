#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace engine

namespace adnet {

// The few widgets the network draws itself: adverts, banners and the consent form, each on a
// root canvas of its own that survives scene loads.
class AdWidgets {
  public:
    // Canvas orders: above every game screen (loading panels use 50).
    static constexpr int kBannerOrder = 60;
    static constexpr int kFullScreenOrder = 100;
    static constexpr int kConsentOrder = 110;

    static engine::GameObject& Root(engine::World& world, const std::string& name, int order);
    static engine::GameObject& Box(engine::GameObject& parent, const std::string& name,
                                   engine::Vector2 position, engine::Vector2 size,
                                   engine::Color color);
    // A box filling its parent.
    static engine::GameObject& Fill(engine::GameObject& parent, const std::string& name,
                                    engine::Color color);
    static engine::Text& Label(engine::GameObject& parent, const std::string& name,
                               engine::Vector2 position, engine::Vector2 size,
                               const std::string& text, int fontSize);
    static engine::Button& MakeButton(engine::GameObject& parent, const std::string& name,
                                      engine::Vector2 position, engine::Vector2 size,
                                      const std::string& caption, engine::Color color);
};

}  // namespace adnet
