#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

// The clips the game can name. Scene data refers to clips by name; the content loader (or a
// test) registers them here first. One library serves the process, like the asset database.
class AudioClipLibrary {
  public:
    static AudioClipLibrary& Shared();

    // Replaces a clip of the same name (later content wins).
    void Register(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    bool Remove(std::string_view name);
    std::vector<std::string> Names() const;  // sorted
    void Clear() { clips_.clear(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace engine
