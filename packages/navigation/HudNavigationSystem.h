#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace engine

class HudNavigationElement;

// The HUD's navigation hub: it knows the camera the player looks through (playerCamera) and
// the player (playerTransform), keeps the enabled navigation elements, and after every frame's
// updates places their on-screen indicators. An element in view gets its icon over it; one out
// of view (or behind the camera) gets it on the screen's border, on the side it lies, with its
// distance from the player. Indicator icons are made under indicatorRoot (a rectangle over the
// whole screen) when one is given; the read-outs on each element work without it.
class HudNavigationSystem : public engine::Component {
  public:
    engine::Camera* playerCamera = nullptr;
    engine::Transform* playerTransform = nullptr;
    engine::RectTransform* indicatorRoot = nullptr;
    float screenEdgePadding = 40.0f;  // screen points between an edge indicator and the edge
    engine::Vector2 indicatorSize{48.0f, 48.0f};
    int distanceFontSize = 18;

    // The first enabled system on an active object of `world`; null if none.
    static HudNavigationSystem* FindIn(const engine::World& world);

    // Idempotent; elements call these from their OnEnable and OnDisable.
    void Register(HudNavigationElement& element);
    void Unregister(HudNavigationElement& element);
    bool IsRegistered(const HudNavigationElement& element) const;
    const std::vector<HudNavigationElement*>& elements() const { return elements_; }

    static std::string DistanceLabel(float meters);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Indicator {
        engine::GameObject* object = nullptr;
        engine::RectTransform* rect = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* label = nullptr;
    };

    void PlaceIndicator(HudNavigationElement& element) const;
    void ShowIndicator(const HudNavigationElement& element);
    Indicator& IndicatorFor(const HudNavigationElement& element);
    void DropIndicator(const HudNavigationElement& element);
    float DistanceFromPlayer(const HudNavigationElement& element) const;

    std::vector<HudNavigationElement*> elements_;
    std::unordered_map<const HudNavigationElement*, Indicator> indicators_;
};
