/*
 * Holds one table that pairs each texture name with a function that draws it, and serves both
 * registration and name listing from it. Seeded and Facade bind a drawing function's arguments in
 * advance, so the table holds calls that take no arguments. RegisterAll hands those calls to the
 * library and Names reads the same rows, so a new row shows up in both.
 */
#include "engine/render/ProceduralTextureCatalog.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/BuildingTextures.h"
#include "engine/render/GroundTextures.h"
#include "engine/render/PropTextures.h"
#include "engine/render/RoadTextures.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

namespace {

using Maker = std::shared_ptr<Texture2D> (*)(uint32_t);

struct Entry {
    const char* name;
    std::function<std::shared_ptr<Texture2D>()> make;
};

std::function<std::shared_ptr<Texture2D>()> Seeded(Maker maker, uint32_t seed) {
    // Captured by value, since the returned function outlives this call's parameters.
    return [maker, seed] { return maker(seed); };
}

std::function<std::shared_ptr<Texture2D>()> Facade(BuildingTextures::Facade style, uint32_t seed) {
    // The three facade rows share this one maker and differ by style and seed.
    return [style, seed] { return BuildingTextures::MakeFacade(style, seed); };
}

const std::vector<Entry>& Entries() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<Entry> entries = {
        {"tex:asphalt", [] { return RoadTextures::Asphalt(1101); }},
        {"tex:road", Seeded(&RoadTextures::Road, 1102)},
        {"tex:crossing", Seeded(&RoadTextures::Crossing, 1103)},
        {"tex:grass", Seeded(&GroundTextures::Grass, 1201)},
        {"tex:pavement", Seeded(&GroundTextures::Pavement, 1202)},
        {"tex:paving", Seeded(&GroundTextures::Paving, 1203)},
        {"tex:gravel", Seeded(&GroundTextures::Gravel, 1204)},
        {"tex:sand", Seeded(&GroundTextures::Sand, 1205)},
        {"tex:snow", Seeded(&GroundTextures::Snow, 1206)},
        {"tex:water", Seeded(&GroundTextures::Water, 1207)},
        {"tex:leaves", Seeded(&GroundTextures::Leaves, 1208)},
        {"tex:facade_flats", Facade(BuildingTextures::Facade::Flats, 1301)},
        {"tex:facade_office", Facade(BuildingTextures::Facade::Office, 1302)},
        {"tex:facade_brick", Facade(BuildingTextures::Facade::Brick, 1303)},
        {"tex:roof", Seeded(&BuildingTextures::Roof, 1304)},
        {"tex:wood", Seeded(&PropTextures::Wood, 1401)},
        {"tex:metal", Seeded(&PropTextures::Metal, 1402)},
        {"tex:concrete", Seeded(&PropTextures::Concrete, 1403)},
    };
    return entries;
}

}  // namespace

void ProceduralTextureCatalog::RegisterAll(TextureLibrary& library) {
    // The function is passed along, not called, which keeps registration free of drawing.
    for (const Entry& entry : Entries()) library.RegisterRecipe(entry.name, entry.make);
}

std::vector<std::string> ProceduralTextureCatalog::Names() {
    std::vector<std::string> names;
    // Names come out in table order.
    for (const Entry& entry : Entries()) names.emplace_back(entry.name);
    return names;
}

}  // namespace engine
