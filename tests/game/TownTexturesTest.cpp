// The town's surfaces wear textures drawn in code: every material of the town names one that
// exists, loading the town draws none of them (a headless run never pays for them), and roads
// take whole periods of the lane texture so each segment starts and ends between dashes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextureCatalog.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/SceneLoader.h"

namespace {

using engine::Material;

TEST(TownTexturesTest, SurfacesNameKnownTexturesThatLoadingDoesNotDraw) {
    engine::ManualClock clock;
    engine::World world(clock);
    std::vector<std::string> errors;
    // The capture is set up before the load, so that a complaint about an unknown texture name
    // made while the scene is read ends up in it.
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneLoader::LoadFile(
        world, std::filesystem::path(HT_CONTENT_DIR) / "scenes/gameplay/town.json", errors));
    EXPECT_FALSE(log.Contains("texture \"")) << "every texture name is known";

    auto& materials = world.Service<engine::MaterialLibrary>();
    // Pairs one sample object for each kind of surface with the texture its material must name.
    // The paths follow the object tree of the scene, so renaming or moving an object in town.json
    // means changing its row here.
    struct Case {
        const char* path;
        const char* texture;
    } cases[] = {
        {"Town/Roads/Markings/EastWest2_1", "tex:road"},
        {"Town/Roads/Markings/NorthSouth0_4", "tex:road"},
        {"Town/Roads/Markings/Crossing3_3", "tex:crossing"},
        {"Town/Ground", "tex:grass"},
        {"Town/Blocks/Block1_1/Pavement", "tex:pavement"},
        {"Town/Plaza/Surface", "tex:paving"},
        {"Town/Park/Pond/Surface", "tex:water"},
        {"Town/Park/Benches/Bench0", "tex:wood"},
        {"Town/Lamps/Lamp0/Post", "tex:metal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* object = world.Find(c.path);
        // A failed assert leaves the test at once, since the next line goes through the pointer.
        ASSERT_TRUE(object);
        const auto* renderer = object->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->sharedMaterial);
        EXPECT_EQ(renderer->sharedMaterial->GetTextureName(Material::kMainTexture), c.texture);
    }
    const Material* road = materials.Find("Town/Road");
    ASSERT_TRUE(road);
    const float periods = road->mainTextureScale().x;
    EXPECT_GE(periods, 5.0f);
    // The comparison is exact on purpose: a scale of 6.0 equals its rounded value and passes,
    // while 5.5 rounds to 6 and fails, as a segment would then end partway through a dash.
    EXPECT_EQ(periods, std::round(periods));

    const engine::GameObject* building = world.Find("Town/Blocks/Block1_1/Building0");
    ASSERT_TRUE(building);
    const Material* walls = building->GetComponent<engine::MeshRenderer>()->sharedMaterial;
    ASSERT_TRUE(walls);
    EXPECT_TRUE(walls->GetTextureName(Material::kMainTexture).starts_with("tex:facade_"));
    EXPECT_GE(walls->mainTextureScale().y, 1.0f);

    // The check asks the shared library, not the world, and goes through every name in the
    // catalog, so drawing a texture the town does not use would fail it as well.
    for (const std::string& name : engine::ProceduralTextureCatalog::Names())
        EXPECT_FALSE(engine::TextureLibrary::Shared().IsMade(name)) << name;
}

}  // namespace
