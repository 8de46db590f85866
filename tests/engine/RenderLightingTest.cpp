// The renderer's sums that need no GL: the scene's light and fog, the sun's shadow view, the
// sky's colours and how draw items are batched into instanced calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/platform/DrawBatcher.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SceneLighting.h"
#include "engine/platform/ShadowReach.h"
#include "engine/platform/SkyGradient.h"
#include "engine/platform/SunShadow.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

class RenderLightingTest : public ::testing::Test {
  protected:
    // Each light sits on an object of its own. The returned reference lets a test switch the light
    // off or change its flags after it has joined the world.
    Light& AddLight(const char* name, LightType type, float intensity) {
        Light& light = world_.CreateObject(name).AddComponent<Light>();
        light.type = type;
        light.intensity = intensity;
        return light;
    }
    // The world is built from this clock, so the clock has to be declared first: members are
    // constructed in the order of their declaration.
    ManualClock clock_;
    World world_{clock_};
};

TEST_F(RenderLightingTest, SceneFilesSetTheSunAndTheSkyLight) {
    std::vector<std::string> errors;
    ASSERT_TRUE(SceneLoader::LoadText(world_, R"({"objects": [
        {"name": "Lighting", "components": [{"type": "LightingSettings", "fields": {
            "ambientSkyColor": "#336699", "ambientGroundColor": "#442200", "fog": true,
            "fogColor": "#CCDDEE", "fogMode": 1, "fogStartDistance": 10, "fogEndDistance": 50}}],
         "children": [{"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light",
            "fields": {"type": 1, "color": "#FF8000", "intensity": 0.5, "shadowStrength": 0.6}}]}]}
    ]})",
                                      "lighting.json", errors))
        << (errors.empty() ? "" : errors.front());
    const SceneLighting lighting = SceneLighting::From(world_);
    EXPECT_NEAR(lighting.sunDirection.y, -1.0f, 1e-4f) << "pitched 90 degrees: straight down";
    // The sun's colour is the light's colour times its intensity: red 255/255 * 0.5 = 0.5, green
    // 128/255 * 0.5 = about 0.251.
    EXPECT_NEAR(lighting.sunColor.r, 0.5f, 1e-4f);
    EXPECT_NEAR(lighting.sunColor.g, 0.5f * 128.0f / 255.0f, 1e-3f);
    // The scene gives only a shadow strength, so this relies on a directional light casting
    // shadows by default.
    EXPECT_TRUE(lighting.shadows);
    EXPECT_FLOAT_EQ(lighting.shadowStrength, 0.6f);
    EXPECT_EQ(lighting.ambientSky, Color::FromBytes(0x33, 0x66, 0x99, 0xFF));
    EXPECT_EQ(lighting.ambientGround, Color::FromBytes(0x44, 0x22, 0x00, 0xFF));
    EXPECT_TRUE(lighting.fog);
    EXPECT_EQ(lighting.fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(lighting.fogStart, 10.0f);
}

TEST_F(RenderLightingTest, TheBrightestEnabledDirectionalLightIsTheSun) {
    EXPECT_FALSE(SceneLighting::From(world_).shadows) << "the default sun casts no shadow";
    // A point light of intensity 5 outshines every other light here, so the null sun shows that
    // the type counts before the brightness.
    AddLight("Lamp", LightType::Point, 5.0f);
    EXPECT_EQ(Light::Sun(world_), nullptr);
    AddLight("Dim", LightType::Directional, 0.3f);
    Light& bright = AddLight("Bright", LightType::Directional, 0.9f);
    // At 2.0 this would beat the 0.9 of "Bright", so only the check for enabled lights keeps it
    // from becoming the sun.
    Light& off = AddLight("Off", LightType::Directional, 2.0f);
    off.SetEnabled(false);
    EXPECT_EQ(Light::Sun(world_), &bright);
    bright.shadows = false;
    EXPECT_FALSE(SceneLighting::From(world_).shadows);
}

TEST(SceneLightingFogTest, ThickensWithDistanceByItsMode) {
    struct Case {
        FogMode mode;
        float distance, amount;
    };
    // With the settings below, linear fog at 30 gives (30 - 10) / (50 - 10) = 0.5 and is clamped
    // to 0 before the start and to 1 past the end. The exponential modes work on density *
    // distance: 0.02 * 50 = 1 gives 1 - e^-1, and at 25 the squared mode gives 1 - e^-(0.5 * 0.5).
    const Case cases[] = {
        {FogMode::Linear, 0.0f, 0.0f},
        {FogMode::Linear, 10.0f, 0.0f},
        {FogMode::Linear, 30.0f, 0.5f},
        {FogMode::Linear, 80.0f, 1.0f},
        {FogMode::Exponential, 50.0f, 1.0f - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 50.0f, 1.0f - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 25.0f, 1.0f - std::exp(-0.25f)},
    };
    SceneLighting lighting;
    lighting.fog = true;
    lighting.fogDensity = 0.02f;
    lighting.fogStart = 10.0f;
    lighting.fogEnd = 50.0f;
    for (const Case& c : cases) {
        lighting.fogMode = c.mode;
        EXPECT_NEAR(lighting.FogAmount(c.distance), c.amount, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
    }
    for (FogMode mode : {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared}) {
        lighting.fogMode = mode;
        // The distance has to be far enough for the fog to cover about 99.5%, yet not needlessly
        // far: at 80% of it something must still show through. For linear fog an answer of 50
        // passes, since 0.8 * 50 = 40 gives only 0.75. The first bound is slightly under 0.995 to
        // allow for rounding.
        const float hidden = lighting.HiddenBeyond();
        EXPECT_GE(lighting.FogAmount(hidden), 0.9949f) << "mode " << static_cast<int>(mode);
        EXPECT_LT(lighting.FogAmount(hidden * 0.8f), 0.995f) << "mode " << static_cast<int>(mode);
    }
    // Without fog no distance hides anything, so the limit is infinite rather than some large
    // number that a far object could exceed.
    lighting.fog = false;
    EXPECT_EQ(lighting.FogAmount(1000.0f), 0.0f);
    EXPECT_TRUE(std::isinf(lighting.HiddenBeyond()));
}

Vector3 ToMap(const Matrix4x4& sun, Vector3 world) {
    return sun.MultiplyPoint(world);
}

TEST(SunShadowTest, HoldsTheSphereRoundTheFocusWithDepthAlongTheLight) {
    const Vector3 sunDirection = Vector3{0.4f, -0.8f, 0.45f}.normalized();
    const Vector3 focus{100.0f, 0.0f, -40.0f};
    const Matrix4x4 sun = SunShadow::ViewProjection(sunDirection, focus, 40.0f, 2048);
    // The offsets are 39, 39, about 36.1 and about 36.4 long, all inside the radius of 40, and
    // they point in different directions so that each axis of the map is tried.
    for (Vector3 offset : {Vector3{39.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, -39.0f},
                           Vector3{0.0f, 30.0f, 20.0f}, Vector3{-20.0f, -5.0f, 30.0f}}) {
        const Vector3 p = ToMap(sun, focus + offset);
        for (float v : {p.x, p.y, p.z}) EXPECT_LT(std::fabs(v), 1.0f) << offset;
    }
    // Going against the sun's direction leads towards the light, so this point must get the
    // smaller depth.
    const float near = ToMap(sun, focus - sunDirection * 10.0f).z;
    const float far = ToMap(sun, focus + sunDirection * 10.0f).z;
    EXPECT_LT(near, far) << "what the light meets first is nearer in the map";
    // The map's axes are turned with the light, so an offset along world x is spread over both of
    // them. It is enough that one of the two leaves the -1 to 1 range.
    const Vector3 beyond = ToMap(sun, focus + Vector3{60.0f, 0.0f, 0.0f});
    EXPECT_GT(std::max(std::fabs(beyond.x), std::fabs(beyond.y)), 1.0f) << "beyond the radius";
}

TEST(SunShadowTest, MovesInWholeTexelsSoShadowEdgesKeepStill) {
    const Vector3 sunDirection = Vector3{0.3f, -0.7f, 0.6f}.normalized();
    const Vector3 post{3.0f, 2.0f, 5.0f};
    // The calls below leave the radius and map size to their defaults, so the 2048 here stands for
    // the map size they are expected to use.
    const float texelsPerUnit = 2048.0f / 2.0f;  // clip space spans 2
    // The post never moves, so a difference between its map positions comes only from the view
    // following the focus.
    const Vector3 start = ToMap(SunShadow::ViewProjection(sunDirection, {0, 0, 0}), post);
    for (float step : {0.013f, 0.37f, 1.9f, 7.25f}) {
        const Vector3 moved =
            ToMap(SunShadow::ViewProjection(sunDirection, {step, 0.0f, step * 0.5f}), post);
        // A shift of 3.01 texels passes and one of 3.4 fails. If the view moved by part of a
        // texel, the post would fall differently on the texel grid and its shadow edge would
        // flicker as the focus moves.
        for (float shift :
             {(moved.x - start.x) * texelsPerUnit, (moved.y - start.y) * texelsPerUnit})
            EXPECT_NEAR(shift, std::round(shift), 0.02f) << "focus moved by " << step;
    }
}

TEST(SunShadowTest, FocusesAheadOnTheGroundPlaneAndReachesTallCasters) {
    // The heading flattened to the ground is (0, 0, 1), and the focus lies 20 along it, half the
    // radius of 40. The height stays at the eye's 10 even though the view points downwards.
    const Vector3 focus = SunShadow::FocusFor({0, 10, 0}, Vector3{0, -0.6f, 0.8f}, 40.0f);
    EXPECT_NEAR(focus.z, 20.0f, 1e-4f);
    EXPECT_NEAR(focus.y, 10.0f, 1e-4f);
    // Looking straight down leaves no heading on the ground to follow, so the focus has to stay at
    // the eye instead of coming from a zero-length vector.
    EXPECT_EQ(SunShadow::FocusFor({1, 2, 3}, Vector3::Down(), 40.0f), (Vector3{1, 2, 3}))
        << "looking straight down";
    // The first box starts at 45 - 6 = 39, inside the radius of 40, and the second at 60 - 1 = 59,
    // outside it. The third also starts at 59 but rises to 20 + 20 = 40, and that height lets its
    // shadow fall inside.
    EXPECT_TRUE(SunShadow::Reaches({0, 0, 0}, 40.0f, {45, 1, 0}, {6, 1, 1}));
    EXPECT_FALSE(SunShadow::Reaches({0, 0, 0}, 40.0f, {60, 1, 0}, {1, 1, 1}));
    EXPECT_TRUE(SunShadow::Reaches({0, 0, 0}, 40.0f, {60, 20, 0}, {1, 20, 1})) << "a tower";
}

// Only what lies in the sun's box can reach its map: a tall tower far down the light passes
// the generous reach test but not the box.
TEST(SunShadowTest, CastersOutsideTheSunsBoxAreLeftOut) {
    const Vector3 sunDirection = Vector3{0.3f, -0.8f, 0.5f}.normalized();
    const Vector3 focus{0.0f, 1.5f, 0.0f};
    const ShadowReach reach{ViewFrustum(SunShadow::ViewProjection(sunDirection, focus)), focus,
                            SunShadow::kRadius};
    EXPECT_TRUE(reach.Casts({{5, 3, 5}, {1, 3, 1}})) << "a pillar near the focus";
    // The slab is centred over the same spot as the pillar, so distance cannot be what drops it.
    // It rises only 0.05 above the ground.
    EXPECT_FALSE(reach.Casts({{5, 0, 5}, {4, 0.05f, 4}})) << "a slab on the ground";
    const Bounds tower{{0, 50, 120}, {2, 50, 2}};
    EXPECT_TRUE(SunShadow::Reaches(focus, SunShadow::kRadius, tower.center, tower.extents));
    EXPECT_FALSE(reach.Casts(tower)) << "down the light, outside the box";
}

TEST(SkyGradientTest, PalerAtTheHorizonWhereItMeetsTheFog) {
    SceneLighting lighting;
    const Color sky{0.4f, 0.6f, 0.9f, 0.0f};
    const SkyGradient clear = SkyGradient::For(sky, lighting);
    EXPECT_GT(clear.horizon.r + clear.horizon.g, clear.zenith.r + clear.zenith.g);
    EXPECT_EQ(clear.horizon.a, 1.0f);
    lighting.fog = true;
    lighting.fogColor = Color{1.0f, 0.5f, 0.0f, 1.0f};
    const SkyGradient foggy = SkyGradient::For(sky, lighting);
    // The fog's red is 1 and its blue is 0, so blending towards it cannot lower the red but must
    // lower the blue. The zenith has to stay as it was, since only the horizon meets the fog.
    EXPECT_GT(foggy.horizon.r, clear.horizon.r - 1e-4f);
    EXPECT_LT(foggy.horizon.b, clear.horizon.b);
    EXPECT_EQ(foggy.zenith, clear.zenith);
}

TEST(GlRendererNameTest, TellsSoftwareRasterisersFromHardware) {
    EXPECT_TRUE(GlRenderBackend::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(GlRenderBackend::IsSoftwareRenderer("softpipe"));
    EXPECT_FALSE(GlRenderBackend::IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23)"));
    EXPECT_FALSE(GlRenderBackend::IsSoftwareRenderer(""));
}

// Stand-ins for meshes: the batcher only compares their addresses.
const GlMesh* FakeMesh(int which) {
    // The array is static so that the same number gives the same address on every call, and
    // different elements give different ones. The pointers may be compared but never followed, as
    // no mesh lies behind them.
    static const int meshes[3] = {};
    return reinterpret_cast<const GlMesh*>(&meshes[which]);
}

// The red value serves as a label by which a test can recognise an item after sorting. It must not
// split batches: items of different red are expected to share one.
DrawItem Item(int mesh, unsigned texture, float red, bool unlit = false) {
    DrawItem item;
    item.mesh = FakeMesh(mesh);
    item.texture = texture;
    item.color = {red, 0.0f, 0.0f, 1.0f};
    item.unlit = unlit;
    return item;
}

TEST(DrawBatcherTest, OneCallPerMeshTextureAndLightingNearestFirst) {
    std::vector<DrawItem> items = {Item(0, 0, 0.1f), Item(1, 7, 0.2f), Item(0, 0, 0.3f),
                                   Item(0, 7, 0.4f), Item(1, 7, 0.5f), Item(0, 0, 0.6f, true),
                                   Item(0, 0, 0.7f)};
    // The groups are mesh 0 untextured and lit (30, 12, 12), mesh 1 with texture 7 (8, 2), mesh 0
    // with texture 7 (50) and the unlit item (1). Sorted by their nearest items they come out as
    // 1, 2, 12, 50.
    const float distances[] = {30.0f, 8.0f, 12.0f, 50.0f, 2.0f, 1.0f, 12.0f};
    for (size_t i = 0; i < items.size(); ++i) items[i].distance = distances[i];
    // The items are reordered in place and a batch is just a first index and a count into them, so
    // batches must be read against the list in this order.
    const std::vector<DrawBatch> batches = DrawBatcher::ByMaterial(items);
    ASSERT_EQ(batches.size(), 4u);
    size_t covered = 0;
    float lastBatchNearest = -1.0f;
    for (const DrawBatch& batch : batches) {
        const DrawItem& first = items[batch.first];
        EXPECT_GE(first.distance, lastBatchNearest) << "batches by their nearest item";
        lastBatchNearest = first.distance;
        float lastDistance = -1.0f;
        for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
            EXPECT_EQ(items[i].mesh, first.mesh);
            EXPECT_EQ(items[i].texture, first.texture);
            EXPECT_EQ(items[i].unlit, first.unlit);
            EXPECT_GE(items[i].distance, lastDistance) << "near to far within a batch";
            lastDistance = items[i].distance;
        }
        covered += batch.count;
    }
    EXPECT_EQ(covered, items.size());
    EXPECT_EQ(items[batches[0].first].color.r, 0.6f) << "the nearest, unlit, goes first";

    // Texture and lighting no longer separate the items, which leaves five for mesh 0 and two for
    // mesh 1.
    const std::vector<DrawBatch> shapes = DrawBatcher::ByMesh(items);
    ASSERT_EQ(shapes.size(), 2u) << "the shadow pass only cares for the shape";
    EXPECT_EQ(shapes[0].count + shapes[1].count, items.size());
}

TEST(DrawBatcherTest, SeeThroughItemsGoOneByOneFarToNear) {
    // These share mesh, texture and lighting and would fit one instanced call, but blending needs
    // the farther surface drawn first, so each gets its own batch in the order 20, 10, 5.
    std::vector<DrawItem> items = {Item(0, 0, 0.1f), Item(0, 0, 0.2f), Item(0, 0, 0.3f)};
    items[0].distance = 5.0f;
    items[1].distance = 20.0f;
    items[2].distance = 10.0f;
    const std::vector<DrawBatch> batches = DrawBatcher::FarToNear(items);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_FLOAT_EQ(items[batches[0].first].distance, 20.0f);
    EXPECT_FLOAT_EQ(items[batches[2].first].distance, 5.0f);
    std::vector<DrawItem> none;
    EXPECT_TRUE(DrawBatcher::ByMaterial(none).empty());
}

}  // namespace
