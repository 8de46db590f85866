#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

// Shows the car's height and a message the first time it climbs past 100, 200 and 500 m.
class CarJumpChecker : public engine::Component {
  public:
    float currentHeight = 100.0f;
    float jumpHeight100m = 100.0f;
    float jumpHeight200m = 200.0f;
    float jumpHeight500m = 500.0f;
    bool currenthight = false;
    bool hasJumped100m = false;
    bool hasJumped200m = false;
    bool hasJumped500m = false;
    engine::Text* Jump = nullptr;
    engine::Text* hightCounter = nullptr;

    void Update() override;

    // A height as the counter shows it: the shortest text that reads back as the same value.
    static std::string FormatHeight(float height);

  private:
    void ShowOnce(bool& shown, float threshold, const std::string& message);
    void SetJumpText(const std::string& text);
};
