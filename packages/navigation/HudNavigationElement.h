#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class HudNavigationSystem;

// A navigation marker on a world object (checkpoint, mission start, car). While enabled it is
// registered with the HUD navigation system, which shows it on the minimap and, when
// showIndicator is set, as an on-screen icon that sticks to the screen edge with the distance
// when the object is out of view. The read-outs below are those of the latest frame.
class HudNavigationElement : public engine::Component {
  public:
    HudNavigationSystem* navigationSystem = nullptr;  // null: the world's
    std::string iconSprite;
    engine::Color iconColor = engine::Color::White();
    bool showOnMinimap = true;
    bool clampOnMinimap = true;  // far away: kept at the minimap's edge rather than hidden
    bool showIndicator = false;
    bool showDistance = true;                           // on the edge indicator
    engine::Vector3 indicatorOffset{0.0f, 2.0f, 0.0f};  // above the object's origin

    engine::Vector3 indicatorWorldPosition() const;

    bool minimapVisible() const { return minimapVisible_; }
    bool minimapClamped() const { return minimapClamped_; }
    engine::Vector2 minimapPosition() const { return minimapPosition_; }  // from its centre
    bool indicatorVisible() const { return indicatorVisible_; }
    bool indicatorOnScreen() const { return indicatorOnScreen_; }
    engine::Vector2 indicatorScreenPosition() const { return indicatorScreenPosition_; }
    float distanceToPlayer() const { return distanceToPlayer_; }
    HudNavigationSystem* registeredSystem() const { return system_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class HudNavigationSystem;
    friend class MinimapCanvasController;

    HudNavigationSystem* system_ = nullptr;
    bool minimapVisible_ = false;
    bool minimapClamped_ = false;
    engine::Vector2 minimapPosition_;
    bool indicatorVisible_ = false;
    bool indicatorOnScreen_ = false;
    engine::Vector2 indicatorScreenPosition_;
    float distanceToPlayer_ = 0.0f;
};
