#pragma once

#include "engine/core/Component.h"

// Labels a dog model with its number, the index the dog's tables and the ball templates use.
class DogId : public engine::Component {
  public:
    int MyID = 0;
};
