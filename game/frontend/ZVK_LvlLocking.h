#pragma once

#include "engine/core/Component.h"

// On a level tile: shows it as played, current or locked from the unlock counter of the
// stored level mode. Children 0, 1 and 3 are the played look, the current look and the lock.
class ZVK_LvlLocking : public engine::Component {
  public:
    int ID = 0;            // the tile's level number
    int LockingValue = 0;  // the unlock counter last read

    void OnEnable() override;

  private:
    void ReadCounter();
    void ShowLook();
};
