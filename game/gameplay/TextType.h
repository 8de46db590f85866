#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class AudioClip;
class Text;
}  // namespace engine

// A typewriter for a label: whenever its object is shown, the text of the label on that object
// is cleared and typed again into `objectiveText` one character at a time, with a tick, on real
// time so that it also types while the game is paused or slowed.
class TextType : public engine::Component {
  public:
    static constexpr float kStartSeconds = 0.1f;
    static constexpr float kCharacterSeconds = 0.1f;
    static constexpr float kEndSeconds = 0.5f;

    engine::Text* objectiveText = nullptr;
    std::shared_ptr<const engine::AudioClip> ticksound;

    void OnEnable() override;
    void OnDisable() override;

    engine::Routine TextSteps(std::string ObjectiveStatments);
    // Waits `time` seconds of real time, checking once a frame.
    static engine::Routine WaitForRealSeconds(float time);

  private:
    void PlayTick();

    std::string statement_;
    bool typing_ = false;
};
