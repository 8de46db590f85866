#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The textures and sprites scene data can name:
//  - "tex:NAME": a texture drawn in code (ProceduralTextureCatalog), made on first use, so a
//    run that never draws (headless) never makes one;
//  - "PATH.png" (or .jpg): an image file under the library's folder (content/textures/),
//    loaded on first use; the path may not leave that folder.
// A sprite is a texture's name, optionally followed by a rectangle in its pixels (from the
// bottom left): "tex:wood#0,0,64,32". Without one the sprite is the whole texture.
// One library serves the process, like the clip library. Main thread only.
class TextureLibrary {
  public:
    using Recipe = std::function<std::shared_ptr<Texture2D>()>;
    static constexpr std::string_view kProceduralPrefix = "tex:";

    // The process's library: the catalog's recipes, files from the content's textures folder.
    static TextureLibrary& Shared();

    explicit TextureLibrary(std::filesystem::path fileFolder);

    // `name` is made by `recipe` when first asked for; replaces a texture of that name.
    void RegisterRecipe(std::string name, Recipe recipe);
    void Register(std::string name, std::shared_ptr<Texture2D> texture);

    // Whether `name` can be had, without making or loading it; the reason in `why` if not.
    bool Knows(std::string_view name, std::string* why = nullptr) const;
    // The texture `name`, made or loaded on first use; null (with one warning per name) when
    // there is none or it cannot be read.
    std::shared_ptr<Texture2D> Find(std::string_view name);
    // Whether the texture has been made or loaded already.
    bool IsMade(std::string_view name) const { return made_.contains(name); }

    // Whether a sprite name reads well and names a known texture (the rectangle is checked
    // against the texture only when it is made).
    bool KnowsSprite(std::string_view name, std::string* why = nullptr) const;
    // The sprite `name`, made on first use; null (warned once) when its texture is missing or
    // its rectangle does not fit.
    std::shared_ptr<Sprite> FindSprite(std::string_view name);
    // Splits a sprite name into its texture's name and its rectangle, if it gives one.
    static bool ParseSpriteName(std::string_view name, std::string& texture,
                                std::optional<Rect>& rect, std::string& error);

    // Names that look like textures of this library rather than other assets (render textures
    // are named freely): the procedural prefix or an image file's extension.
    static bool LooksLikeTextureName(std::string_view name);

    // For scene fields: warns, naming `where` (object and field), when the name cannot be had;
    // the thing then draws in its colour.
    void WarnIfUnknownTexture(std::string_view name, const std::string& where) const;
    void WarnIfUnknownSprite(std::string_view name, const std::string& where) const;

  private:
    std::optional<std::filesystem::path> FileFor(std::string_view name, std::string* why) const;
    std::shared_ptr<Texture2D> Make(const std::string& name);
    void WarnOnce(const std::string& name, const std::string& why);

    std::filesystem::path fileFolder_;
    std::map<std::string, Recipe, std::less<>> recipes_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> made_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
