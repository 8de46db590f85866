#pragma once

#include "engine/core/Component.h"

// On panels that carry the medium banner: shows it while the panel is open.
class ShowBanner : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
};
