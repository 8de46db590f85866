/*
 * Loads the promotion list from JSON and paints tiles for entries that carry no addresses. Loading
 * is all or nothing: the first bad entry drops the whole list, and the error names the file and
 * the index. The colours checked during loading are the ones DrawPicture later paints with.
 */
#include "packages/crosspromo/PromotionFeed.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

constexpr int kPictureWidth = 256;
constexpr int kPictureHeight = 160;

// "#E65100" splits into 230, 81 and 0, giving about (0.90, 0.32, 0). On failure `out` keeps its
// old value.
bool ReadColor(const std::string& hex, engine::Color& out) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    try {
        const unsigned long rgb = std::stoul(hex.substr(1), nullptr, 16);
        out = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A value of another type reads as missing, so it also counts as empty when bundled() is asked.
std::string Text(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::vector<PromotionFeed::Entry> PromotionFeed::Load(const std::filesystem::path& file,
                                                      std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return {};
    }
    // The false turns parse exceptions off: broken JSON yields a value that is no object and fails
    // the next test.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    // The key is checked before it is indexed, since operator[] on a const object requires it to
    // exist.
    if (!document.is_object() || !document.contains("games") || !document["games"].is_array()) {
        error = file.string() + ": not a JSON object with a \"games\" array";
        return {};
    }
    std::vector<Entry> entries;
    for (size_t i = 0; i < document["games"].size(); ++i) {
        const nlohmann::json& game = document["games"][i];
        const std::string where = file.string() + ": games[" + std::to_string(i) + "]";
        if (!game.is_object()) {
            error = where + " is not an object";
            return {};
        }
        Entry entry{.name = Text(game, "name"),
                    .TextUrl = Text(game, "TextUrl"),
                    .ImageUrl = Text(game, "ImageUrl"),
                    .bundledLink = Text(game, "link"),
                    .bundledTitle = Text(game, "title")};
        // One address is enough to make an entry remote, and then its colours are not read.
        if (entry.bundled()) {
            const auto colors = game.value("colors", nlohmann::json::array());
            // The order matters: the size is tested before indexing, and the types before the
            // conversion to string.
            if (!colors.is_array() || colors.size() != 2 || !colors[0].is_string() ||
                !colors[1].is_string() || !ReadColor(colors[0], entry.ground) ||
                !ReadColor(colors[1], entry.stripe)) {
                error = where + ": \"colors\" must be two \"#RRGGBB\" strings";
                return {};
            }
        }
        entries.push_back(std::move(entry));
    }
    // An empty "games" array also gives an empty list, but leaves `error` untouched.
    return entries;
}

std::shared_ptr<engine::Texture2D> PromotionFeed::DrawPicture(const Entry& entry) {
    auto picture = std::make_shared<engine::Texture2D>(kPictureWidth, kPictureHeight, entry.ground);
    picture->name = entry.name;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            // x + y is constant along a diagonal, so the bands slant and repeat every 96 pixels.
            // In row 0, x from 0 to 27 is stripe and 28 to 95 keeps the ground the texture was
            // filled with; each next row shifts by one.
            const int band = (x + y) % 96;
            if (band < 28) picture->SetPixel(x, y, entry.stripe);
        }
    }
    picture->Apply();
    return picture;
}
