// The sounds the game makes in code, as a mixer will play them: loops that meet themselves
// (no click each time round), one-off sounds that start and end in silence, and levels that
// leave room for the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "game/gameplay/GameSounds.h"
#include "game/gameplay/WorldSounds.h"
#include "game/player/DogSounds.h"

namespace {

std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
    GameSounds::Register();
    WorldSounds::Register();
    DogSounds::Register();
    return engine::AudioClipLibrary::Shared().Find(name);
}

float Peak(const engine::AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
    return peak;
}

// The steepest step between neighbouring samples anywhere in the clip.
float Steepest(const engine::AudioClip& clip) {
    float steepest = 0.0f;
    const auto& s = clip.samples();
    for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
    return steepest;
}

}  // namespace

TEST(SynthesisedSoundsTest, LoopsMeetThemselvesAtTheirEnds) {
    for (const char* name :
         {WorldSounds::kEngine, WorldSounds::kEngineLoad, WorldSounds::kTyreSqueal,
          GameSounds::kHorn, GameSounds::kMenuMusic, GameSounds::kGameplayMusic}) {
        auto clip = Clip(name);
        ASSERT_TRUE(clip) << name;
        const auto& s = clip->samples();
        ASSERT_GT(s.size(), 1000u) << name;
        // The step from the last sample round to the first is one the sound takes anyway.
        EXPECT_LE(std::abs(s.front() - s.back()), Steepest(*clip)) << name;
        EXPECT_GT(Peak(*clip), 0.2f) << name;
        EXPECT_LE(Peak(*clip), 0.6f) << name;  // room for the rest of the mix
    }
}

TEST(SynthesisedSoundsTest, OneOffSoundsStartAndEndInSilence) {
    for (const char* name :
         {WorldSounds::kFootstepLeft, WorldSounds::kFootstepRight, DogSounds::kBarkSmall,
          DogSounds::kBarkMedium, DogSounds::kBarkLarge, GameSounds::kClick}) {
        auto clip = Clip(name);
        ASSERT_TRUE(clip) << name;
        const auto& s = clip->samples();
        EXPECT_LT(std::abs(s.front()), 0.05f) << name;
        EXPECT_LT(std::abs(s.back()), 0.01f) << name;
        EXPECT_GT(Peak(*clip), 0.2f) << name;
        EXPECT_LE(Peak(*clip), 0.6f) << name;
    }
}
