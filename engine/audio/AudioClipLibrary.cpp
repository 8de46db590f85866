/*
 * Holds clips by name in two maps, one of finished clips and one of recipes still to be run.
 * Registering a name in one map erases it from the other, so a name has a single meaning, and the
 * first successful lookup moves it from recipe to clip.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioClipLibrary& AudioClipLibrary::Shared() {
    static AudioClipLibrary library;
    return library;
}

void AudioClipLibrary::Register(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    std::string name = clip->name();
    recipes_.erase(name);
    clips_[std::move(name)] = std::move(clip);
}

void AudioClipLibrary::RegisterRecipe(std::string name, Recipe recipe) {
    if (!recipe) return;
    clips_.erase(name);
    recipes_[std::move(name)] = std::move(recipe);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    const std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    auto recipe = recipes_.find(key);
    if (recipe == recipes_.end()) return nullptr;
    // A recipe gets one run: its entry goes even when it returns null, so later lookups of that
    // name find nothing instead of running it again.
    std::shared_ptr<const AudioClip> clip = recipe->second();
    recipes_.erase(recipe);
    if (clip) clips_[key] = clip;
    return clip;
}

bool AudioClipLibrary::Contains(std::string_view name) const {
    const std::string key(name);
    return clips_.count(key) > 0 || recipes_.count(key) > 0;
}

bool AudioClipLibrary::Remove(std::string_view name) {
    const std::string key(name);
    const bool had = clips_.erase(key) + recipes_.erase(key) > 0;
    return had;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size() + recipes_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    for (const auto& [name, recipe] : recipes_) names.push_back(name);
    // The maps have no fixed order, so sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
