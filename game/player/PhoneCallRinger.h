#pragma once

#include "engine/core/Component.h"

// Rings the walking character's phone with the next mission in free mode: the first call a
// while after the town opens, then again some minutes after each call. A call that would
// interrupt something (a mission running or loading, a dialog, the pause, the phone or the
// map open) waits a little and tries again.
class PhoneCallRinger : public engine::Component {
  public:
    float firstCallSeconds = 200.0f;  // game seconds
    float callAgainSeconds = 300.0f;
    float retrySeconds = 10.0f;

    void Ring();
    // Whether a call now would interrupt the player.
    bool PlayerBusy() const;

    void Start() override;
};
