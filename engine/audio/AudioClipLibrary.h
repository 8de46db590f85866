#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

// The clips the game can name. Scene data refers to clips by name; the content loader (or a
// test) registers them here first. One library serves the process, like the asset database.
// A clip made in code may be registered as its recipe: it is made on first use, so a process
// that never plays it (a test, a headless script) never pays for it. Main thread only.
class AudioClipLibrary {
  public:
    using Recipe = std::function<std::shared_ptr<const AudioClip>()>;

    static AudioClipLibrary& Shared();

    // Replaces a clip of the same name (later content wins).
    void Register(std::shared_ptr<const AudioClip> clip);
    // The clip `name`, made by `recipe` when first found; replaces a clip of that name.
    void RegisterRecipe(std::string name, Recipe recipe);
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const;
    bool Remove(std::string_view name);
    std::vector<std::string> Names() const;  // sorted
    void Clear() {
        clips_.clear();
        recipes_.clear();
    }

  private:
    mutable std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    mutable std::unordered_map<std::string, Recipe> recipes_;
};

}  // namespace engine
