#include "game/gameplay/WorldSounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Synth.h"

using engine::Synth;

namespace {

constexpr int kSampleRate = 22050;

// Harmonics falling off as 1/k^slope, every other one weaker for an uneven, engine-like buzz.
Synth::Table Buzz(int count, float slope, float oddBoost) {
    std::vector<float> amplitudes(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k)
        amplitudes[static_cast<size_t>(k - 1)] =
            std::pow(static_cast<float>(k), -slope) * (k % 2 == 1 ? oddBoost : 1.0f);
    return Synth::Harmonics(amplitudes);
}

// Scene files name these clips, so they must exist before the first scene loads.
[[maybe_unused]] const bool kRegisteredAtStartUp = (WorldSounds::Register(), true);

}  // namespace

void WorldSounds::Register() {
    auto& library = engine::AudioClipLibrary::Shared();
    library.RegisterRecipe(kEngine, [] { return Engine(kEngine, false); });
    library.RegisterRecipe(kEngineLoad, [] { return Engine(kEngineLoad, true); });
    library.RegisterRecipe(kTyreSqueal, [] { return TyreSqueal(kTyreSqueal); });
    library.RegisterRecipe(kFootstepLeft, [] { return Footstep(kFootstepLeft, false); });
    library.RegisterRecipe(kFootstepRight, [] { return Footstep(kFootstepRight, true); });
}

// One second: the firing note and its harmonics, a half-speed throb (a four-stroke fires each
// cylinder every other turn) and a low rumble of noise, all whole cycles of the second.
std::shared_ptr<const engine::AudioClip> WorldSounds::Engine(const char* name, bool underLoad) {
    Synth synth(kSampleRate, 1.0f, true);
    const Synth::Envelope held{0.0f, 0.0f, 0.0f};
    synth.Tone(underLoad ? Buzz(24, 0.8f, 1.3f) : Buzz(10, 1.2f, 1.0f), 0.0f, 1.0f, kEngineIdleHz,
               1.0f, held);
    synth.Tone(Synth::Harmonics({1.0f, 0.3f}), 0.0f, 1.0f, kEngineIdleHz * 0.5f, 0.35f, held);
    synth.Noise(0.0f, 1.0f, underLoad ? 0.9f : 0.5f, held, underLoad ? 0xE9u : 0xE1u,
                underLoad ? 900.0f : 350.0f);
    synth.LowPass(underLoad ? 2400.0f : 900.0f);
    synth.Normalize(0.5f);
    return synth.Make(name);
}

// One second of a rubbery screech: a tone wobbling round 1.1 kHz (six whole wobbles) with its
// overtone, over hissing noise.
std::shared_ptr<const engine::AudioClip> WorldSounds::TyreSqueal(const char* name) {
    Synth synth(kSampleRate, 1.0f, true);
    const Synth::Envelope held{0.0f, 0.0f, 0.0f};
    const Synth::Table screech = Synth::Harmonics({1.0f, 0.35f, 0.15f});
    // Six pieces, each gliding up or down and back over a whole number of cycles.
    constexpr int kPieces = 6;
    const float piece = 1.0f / kPieces;
    for (int i = 0; i < kPieces; ++i) {
        const float from = (i % 2 == 0 ? 1080.0f : 1140.0f);
        synth.Tone(screech, piece * static_cast<float>(i), piece, from, 0.8f, {0.0f, 0.0f, 0.0f},
                   i % 2 == 0 ? 1140.0f / 1080.0f : 1080.0f / 1140.0f);
    }
    synth.Noise(0.0f, 1.0f, 0.5f, held, 0x5C1Du, 5000.0f, 1500.0f);
    synth.Normalize(0.45f);
    return synth.Make(name);
}

// Half a second of two brassy notes a third apart (both whole cycles of the half second).
std::shared_ptr<const engine::AudioClip> WorldSounds::Horn(const char* name) {
    Synth synth(kSampleRate, 0.5f, true);
    const Synth::Envelope held{0.0f, 0.0f, 0.0f};
    const Synth::Table brass = Synth::Harmonics({1.0f, 0.3f, 0.45f, 0.15f, 0.25f, 0.08f, 0.12f});
    synth.Tone(brass, 0.0f, 0.5f, 370.0f, 1.0f, held);
    synth.Tone(brass, 0.0f, 0.5f, 466.0f, 0.85f, held);
    synth.LowPass(3000.0f);
    synth.Normalize(0.5f);
    return synth.Make(name);
}

// A soft scuff and thud, a little brighter for the right foot so that steps alternate.
std::shared_ptr<const engine::AudioClip> WorldSounds::Footstep(const char* name, bool right) {
    Synth synth(kSampleRate, 0.14f, false);
    synth.Noise(0.0f, 0.14f, 1.0f, {0.002f, 0.03f, 0.02f}, right ? 0xF007u : 0xF00Du,
                right ? 1400.0f : 1000.0f, 150.0f);
    synth.Thump(0.0f, 0.12f, right ? 110.0f : 95.0f, 60.0f, 0.6f, {0.002f, 0.025f, 0.02f});
    synth.Normalize(0.45f);
    return synth.Make(name);
}

// A bark is a short buzz that drops in pitch, shaped by the mouth (a band round three times
// the note) with a breath of noise at its start.
std::shared_ptr<const engine::AudioClip> WorldSounds::Bark(const char* name, float pitch) {
    Synth synth(kSampleRate, 0.55f, false);
    const Synth::Table throat = Buzz(14, 0.6f, 1.0f);
    const float woof = 0.17f;
    for (int i = 0; i < 2; ++i) {
        const float at = 0.27f * static_cast<float>(i);
        const float note = pitch * (i == 0 ? 1.0f : 0.88f);
        synth.Tone(throat, at, woof, note, 1.0f, {0.01f, 0.07f, 0.03f}, 0.72f);
        synth.Noise(at, 0.06f, 0.35f, {0.003f, 0.02f, 0.02f}, 0xBA4Cu + i, note * 6.0f, note);
    }
    synth.LowPass(pitch * 4.0f);
    synth.HighPass(pitch * 0.6f);
    synth.Normalize(0.6f);
    return synth.Make(name);
}

std::shared_ptr<const engine::AudioClip> WorldSounds::Click(const char* name) {
    Synth synth(kSampleRate, 0.05f, false);
    synth.Thump(0.0f, 0.04f, 2400.0f, 1200.0f, 1.0f, {0.001f, 0.008f, 0.01f});
    synth.Noise(0.0f, 0.02f, 0.3f, {0.001f, 0.004f, 0.01f}, 0xC11Cu, 6000.0f, 2000.0f);
    synth.Normalize(0.3f);
    return synth.Make(name);
}
