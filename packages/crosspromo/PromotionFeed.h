#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

// The list of promoted games: a JSON file of entries with a name and the addresses of the
// link text and the tile picture. An entry without addresses carries its own link and a
// picture recipe (a title on a two-colour ground) instead: the bundled feed the game ships.
//
//   {"games": [{"name": "Snow Rally", "TextUrl": "https://...", "ImageUrl": "https://..."},
//              {"name": "Desert Run", "link": "https://...", "title": "DESERT RUN",
//               "colors": ["#E65100", "#FFE0B2"]}]}
class PromotionFeed {
  public:
    struct Entry {
        std::string name;
        std::string TextUrl;
        std::string ImageUrl;
        std::string bundledLink;
        std::string bundledTitle;
        engine::Color ground = engine::Color::Black();
        engine::Color stripe = engine::Color::White();
        bool bundled() const { return TextUrl.empty() && ImageUrl.empty(); }
    };

    // The entries, or none with the file and the reason in `error`.
    static std::vector<Entry> Load(const std::filesystem::path& file, std::string& error);
    // The bundled tile picture of an entry: its ground with a diagonal band of the stripe
    // colour (the tile's own label names the game).
    static std::shared_ptr<engine::Texture2D> DrawPicture(const Entry& entry);
};
