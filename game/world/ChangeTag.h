#pragma once

#include <string>

#include "engine/core/Component.h"

// Gives its object a tag when it becomes active (an on-foot trigger set up in the scene).
class ChangeTag : public engine::Component {
  public:
    std::string Tag = "TPSTrigger";

    void OnEnable() override;
};
