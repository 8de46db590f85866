#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

class Checkpoint;

// A chain of checkpoints passed in order. Enabling the controller starts the chain at the
// first checkpoint: only the next one is visible, the map route leads to it and the HUD counter
// reads passed/total. Passing the last one hides the HUD and opens the complete screen half a
// second of real time later. Disabling it (the mission's cut-scene, the mission object going
// away) shows every checkpoint again and keeps the controller off until it is enabled anew.
class CheckpointController : public engine::Component {
  public:
    std::vector<Checkpoint*> CheckpointsList;  // in passing order
    Checkpoint* CurrentCheckpoint = nullptr;
    int CheckpointId = 0;  // the next one to pass, and so the number already passed

    static constexpr int kCompleteDelayMs = 500;

    void OnEnable() override;
    void OnDisable() override;

    // A checkpoint of this chain was passed.
    void CheckpointActivated();
    void SetCurrentCheckpoint(Checkpoint* checkpoint);

  private:
    void DropMissingCheckpoints();
    void Unsubscribe(Checkpoint& checkpoint);
    void AimRouteAt(Checkpoint& checkpoint);
    void ShowCounter();
    engine::Routine FinishChain();
};
