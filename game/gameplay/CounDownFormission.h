#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

// The offered mission's statement with an auto-accept countdown beside it (on the call panel).
// The count runs ten times faster than game time and triggers nothing when it reaches 0.
class CounDownFormission : public engine::Component {
  public:
    float currentime = 0.0f;
    float startingtime = 7.0f;
    engine::Text* countdountext = nullptr;
    engine::Text* MissionStament = nullptr;

    static constexpr float kCountSpeed = 10.0f;

    void OnEnable() override;
    void Update() override;
    // The statement of the current mission; empty when there is none.
    std::string GetCurrentMissionStatmentk() const;
    // "Auto Accept in (N) Sec" with `value` rounded to a whole number.
    static std::string CountdownText(float value);
};
