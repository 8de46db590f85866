/*
 * Turns names from scene data into shared textures and sprites, making each on first request and
 * keeping it for later ones. Find looks among finished textures, then lets Make run a recipe or
 * load a file; FindSprite splits the name, gets its texture through Find and cuts the rectangle.
 * Failures are remembered in one set of names, which both limits the warnings and stops repeated
 * attempts. The Knows methods and the WarnIfUnknown methods answer from names and the file system
 * alone, without making anything.
 */
#include "engine/render/TextureLibrary.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/ProceduralTextureCatalog.h"

namespace engine {

namespace {

// Only `text` is lowered, so `tail` must be given in lower case. "ROAD.PNG" ends with ".png", but
// a tail of ".PNG" would match nothing.
bool EndsWith(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = text[text.size() - tail.size() + i];
        if (std::tolower(static_cast<unsigned char>(c)) != tail[i]) return false;
    }
    return true;
}

bool IsImageFile(std::string_view name) {
    return EndsWith(name, ".png") || EndsWith(name, ".jpg") || EndsWith(name, ".jpeg");
}

bool ReadNumber(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: "12" is read, while "12px", an empty text and one with a
    // leading space are refused.
    return error == std::errc() && stop == end;
}

}  // namespace

TextureLibrary& TextureLibrary::Shared() {
    // A function's static is built once, on the first call. Registering inside the initialiser
    // means callers get the library with its catalog already in place.
    static TextureLibrary library = [] {
        TextureLibrary made(std::filesystem::path(HT_CONTENT_DIR) / "textures");
        ProceduralTextureCatalog::RegisterAll(made);
        return made;
    }();
    return library;
}

TextureLibrary::TextureLibrary(std::filesystem::path fileFolder)
    : fileFolder_(std::move(fileFolder)) {}

void TextureLibrary::RegisterRecipe(std::string name, Recipe recipe) {
    if (!recipe) return;
    // Dropping the finished texture makes the next Find run the new recipe. It has to come before
    // the next line, which moves `name` away.
    made_.erase(name);
    recipes_[std::move(name)] = std::move(recipe);
}

void TextureLibrary::Register(std::string name, std::shared_ptr<Texture2D> texture) {
    if (!texture) return;
    texture->name = name;
    // A name has either a recipe or a given texture, so the older recipe goes. `name` is still
    // needed here and is moved from only below.
    recipes_.erase(name);
    made_[std::move(name)] = std::move(texture);
}

bool TextureLibrary::LooksLikeTextureName(std::string_view name) {
    return name.starts_with(kProceduralPrefix) || IsImageFile(name);
}

std::optional<std::filesystem::path> TextureLibrary::FileFor(std::string_view name,
                                                             std::string* why) const {
    auto fail = [&](const std::string& reason) -> std::optional<std::filesystem::path> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!IsImageFile(name)) return fail("is neither a \"tex:\" texture nor a .png or .jpg file");
    const std::filesystem::path relative(name);
    // Joining a folder with an absolute path would discard the folder, so such names are stopped
    // before the join.
    if (relative.is_absolute()) return fail("must be a path inside the textures folder");
    // Compares whole path parts, so "a..b.png" passes while "a/../b.png" is refused, even though
    // it would end up inside the folder.
    for (const auto& part : relative)
        if (part == "..") return fail("must be a path inside the textures folder");
    std::filesystem::path file = fileFolder_ / relative;
    std::error_code error;
    // The overload with an error code returns false where the other would throw, so an unreadable
    // path is reported as a missing file.
    if (!std::filesystem::is_regular_file(file, error))
        return fail("there is no file " + file.string());
    return file;
}

bool TextureLibrary::Knows(std::string_view name, std::string* why) const {
    // Registered names come first and may have any form; the prefix and extension rules apply only
    // to the rest.
    if (made_.contains(name) || recipes_.contains(name)) return true;
    if (name.starts_with(kProceduralPrefix)) {
        if (why) *why = "no texture of that name is drawn in code";
        return false;
    }
    return FileFor(name, why).has_value();
}

void TextureLibrary::WarnOnce(const std::string& name, const std::string& why) {
    // insert reports true only for a new name, so later failures under the same name stay silent.
    if (warned_.insert(name).second) Log::Warning("texture '" + name + "': " + why);
}

std::shared_ptr<Texture2D> TextureLibrary::Make(const std::string& name) {
    // A recipe takes precedence over a file of the same name, and when it gives null no file is
    // tried.
    if (auto recipe = recipes_.find(name); recipe != recipes_.end()) {
        std::shared_ptr<Texture2D> texture = recipe->second();
        if (texture)
            texture->name = name;
        else
            WarnOnce(name, "its recipe made nothing");
        return texture;
    }
    std::string why;
    auto file = FileFor(name, &why);
    if (!file) {
        // For a "tex:" name the reason from FileFor would speak of file extensions, so it is
        // replaced by one that fits.
        WarnOnce(name, name.starts_with(kProceduralPrefix)
                           ? std::string("no texture of that name is drawn in code")
                           : why);
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    // A file that cannot be opened yields no bytes, which LoadImage then reports as missing data.
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture2D>();
    texture->name = name;
    std::string error;
    if (!texture->LoadImage(bytes, &error)) {
        WarnOnce(name, error);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture2D> TextureLibrary::Find(std::string_view name) {
    if (auto found = made_.find(name); found != made_.end()) return found->second;
    // A name that failed once is not tried again, so a missing file costs one disk check rather
    // than one at every request. A file added later under that name is not picked up by this
    // library.
    if (warned_.contains(name)) return nullptr;
    const std::string key(name);
    std::shared_ptr<Texture2D> texture = Make(key);
    // Only successes are stored; a null from Make has already put the name in warned_.
    if (texture) made_[key] = texture;
    return texture;
}

bool TextureLibrary::ParseSpriteName(std::string_view name, std::string& texture,
                                     std::optional<Rect>& rect, std::string& error) {
    // Clears what the caller passed in, so a name without '#' reports no rectangle.
    rect.reset();
    const size_t hash = name.find('#');
    texture = std::string(name.substr(0, hash));
    if (texture.empty()) {
        error = "names no texture";
        return false;
    }
    if (hash == std::string_view::npos) return true;
    float values[4] = {};
    std::string_view rest = name.substr(hash + 1);
    for (int i = 0; i < 4; ++i) {
        const size_t comma = rest.find(',');
        // A comma must follow the first three numbers and must not follow the fourth. "0,0,64"
        // fails at the third for lack of one, and "0,0,64,32,5" fails at the fourth for having
        // one.
        if ((comma == std::string_view::npos) != (i == 3) ||
            !ReadNumber(rest.substr(0, comma), values[i])) {
            error = "the rectangle after '#' must be four numbers x,y,width,height";
            return false;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    rect = Rect{values[0], values[1], values[2], values[3]};
    return true;
}

bool TextureLibrary::KnowsSprite(std::string_view name, std::string* why) const {
    std::string texture, error;
    std::optional<Rect> rect;
    if (!ParseSpriteName(name, texture, rect, error)) {
        if (why) *why = error;
        return false;
    }
    return Knows(texture, why);
}

void TextureLibrary::WarnIfUnknownTexture(std::string_view name, const std::string& where) const {
    std::string why;
    // Nothing is added to warned_, so each call for an unknown name logs again with its own
    // `where`, and a later Find still gives its own warning.
    if (!Knows(name, &why))
        Log::Warning(where + ": texture \"" + std::string(name) + "\": " + why +
                     "; it is drawn in its colour");
}

void TextureLibrary::WarnIfUnknownSprite(std::string_view name, const std::string& where) const {
    std::string why;
    if (!KnowsSprite(name, &why))
        Log::Warning(where + ": sprite \"" + std::string(name) + "\": " + why +
                     "; it is drawn in its colour");
}

std::shared_ptr<Sprite> TextureLibrary::FindSprite(std::string_view name) {
    if (auto found = sprites_.find(name); found != sprites_.end()) return found->second;
    const std::string key(name);
    if (warned_.contains(key)) return nullptr;
    std::string textureName, error;
    std::optional<Rect> rect;
    if (!ParseSpriteName(name, textureName, rect, error)) {
        WarnOnce(key, "as a sprite: " + error);
        return nullptr;
    }
    std::shared_ptr<Texture2D> texture = Find(textureName);
    // Find has already warned under the texture's name. The sprite's name is not marked, so a
    // later call asks Find again.
    if (!texture) return nullptr;
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()),
                     static_cast<float>(texture->height())};
    // Sprites cut from one texture share it; the pivot is the rectangle's centre and the scale
    // Create's default of 100 pixels per unit.
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture, rect.value_or(whole), {0.5f, 0.5f});
    if (!sprite) {
        // Create has logged the reason, so the name is only marked here, without a second warning.
        warned_.insert(key);
        return nullptr;
    }
    sprites_[key] = sprite;
    return sprite;
}

}  // namespace engine
