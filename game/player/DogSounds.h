#pragma once

// The dogs' barks, generated at start-up like the game's other sounds and registered in the
// shared clip library under the names below (one per dog, higher for a smaller dog).
class DogSounds {
  public:
    static constexpr const char* kBarkSmall = "dog_bark_small";
    static constexpr const char* kBarkMedium = "dog_bark_medium";
    static constexpr const char* kBarkLarge = "dog_bark_large";

    // (Re)registers every bark; safe to call again.
    static void Register();
};
