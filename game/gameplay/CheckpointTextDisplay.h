#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

// The fixed instruction of a checkpoint mission, written into its text widget on activation.
class CheckpointTextDisplay : public engine::Component {
  public:
    engine::Text* missionText = nullptr;

    static constexpr const char* kInstruction =
        "<color=white>Pass through all the </color><color=Yellow>checkpoints</color>"
        "<color=white>.</color>";

    void OnEnable() override;
};
