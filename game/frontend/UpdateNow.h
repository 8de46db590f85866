#pragma once

#include "engine/core/Component.h"

// The update prompt's button: the store's page of this app.
class UpdateNow : public engine::Component {
  public:
    void UpdateButtonClick();
};
