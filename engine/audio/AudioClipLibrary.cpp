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
    clips_[std::move(name)] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : it->second;
}

bool AudioClipLibrary::Remove(std::string_view name) {
    return clips_.erase(std::string(name)) > 0;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
