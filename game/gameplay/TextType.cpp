/*
 * Types a label out with a coroutine. OnEnable hands the text of its own object's label to
 * TextSteps, which clears `objectiveText` and then appends a character, waits and ticks in turn.
 * statement_ and typing_ record the run, so that OnDisable can tell whether it was cut short and
 * what to put back.
 */
#include "game/gameplay/TextType.h"

#include <string>

#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"

namespace {

// The length of the UTF-8 character that starts at `at`: a lead byte and its continuations.
size_t CharacterLength(const std::string& text, size_t at) {
    // Starting one past `at` means the result is at least 1, so the typing loop always advances.
    // "é" (0xC3 0xA9) gives 2, "a" gives 1.
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

}  // namespace

HT_REFLECT(TextType, engine::Component) {
    using M = TextType;
    type.Field("objectiveText", &M::objectiveText);
    type.Field("ticksound", &M::ticksound);
}

void TextType::OnEnable() {
    const engine::Text* own = GetComponent<engine::Text>();
    if (!own || !objectiveText) {
        engine::Log::Warning("TextType on " + gameObject().Path() +
                             (own ? ": no objectiveText" : ": no Text on its object") +
                             "; nothing is typed");
        return;
    }
    // The text is passed by value because TextSteps clears `objectiveText`, which may be this very
    // label.
    StartCoroutine(TextSteps(own->text));
}

// Hidden halfway, the label would keep only the typed part and the next showing would type
// that; it gets its whole statement back instead.
void TextType::OnDisable() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->Stop();
    // Only a label that is both source and target lost its text; when typing into another label,
    // the source still holds the whole statement.
    if (typing_ && objectiveText && objectiveText == GetComponent<engine::Text>())
        objectiveText->text = statement_;
    typing_ = false;
}

engine::Routine TextType::TextSteps(std::string ObjectiveStatments) {
    statement_ = ObjectiveStatments;
    typing_ = true;
    objectiveText->text.clear();
    co_await WaitForRealSeconds(kStartSeconds);
    for (size_t at = 0; at < ObjectiveStatments.size();) {
        const size_t length = CharacterLength(ObjectiveStatments, at);
        objectiveText->text += ObjectiveStatments.substr(at, length);
        at += length;
        co_await WaitForRealSeconds(kCharacterSeconds);
        PlayTick();
    }
    co_await WaitForRealSeconds(kEndSeconds);
    typing_ = false;
}

engine::Routine TextType::WaitForRealSeconds(float time) {
    // The wait ends on the first frame at or past `end`, so each pause is rounded up to a frame.
    const float end = engine::Time::realtimeSinceStartup() + time;
    while (engine::Time::realtimeSinceStartup() < end) co_await engine::WaitForNextFrame{};
}

void TextType::PlayTick() {
    if (!ticksound) return;
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(ticksound);
}
