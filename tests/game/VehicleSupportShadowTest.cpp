/*
 * Places a blob shadow under an owner and checks its height, tilt, yaw, opacity and activation.
 * ShadowScene builds an inactive owner with a separate quad. A test may add Ground or change
 * settings, then calls Start to position and activate the owner and run the first frame. Every
 * later change needs at least one more frame before the quad is read. Distances come from a
 * downward ray that starts 1 unit above the owner and reaches 20.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/ZVK_CarShadow.h"
#include "support/StepClock.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr int kFps = 50;  // 0.02 s frames
constexpr int kGroundLayer = 9;

// An owner with its shadow quad (a separate object, as for the walking character) above
// optional ground whose top face passes through the origin.
struct ShadowScene {
    // The quad is not a child of the owner, so it moves only when the shadow component moves it.
    // The owner stays inactive until Start, which leaves room to set options first. The shared
    // alpha of 0.5 matches none of the expected faded values, so a write to the shared material
    // would show.
    ShadowScene() {
        world = std::make_unique<engine::World>(clock);
        frames = std::make_unique<testing_support::StepClock>(clock, *world, kFps);
        shared = &world->Service<engine::MaterialLibrary>().GetOrCreate("Shadow");
        shared->SetColor({0, 0, 0, 0.5f});
        quad = &world->CreateObject("ShadowQuad");
        quad->AddComponent<engine::MeshRenderer>().sharedMaterial = shared;
        owner = &world->CreateObject("Car");
        owner->SetActive(false);
        shadow = &owner->AddComponent<ZVK_CarShadow>();
        shadow->ombrePlane = &quad->transform();
    }
    void Start(Vector3 ownerAt) {
        owner->transform().SetPosition(ownerAt);
        owner->SetActive(true);
        Frames(1);
    }
    void Frames(int n) { frames->Frames(n); }
    GameObject& Ground(int layer = kGroundLayer, float tiltDegrees = 0.0f) {
        GameObject& ground = world->CreateObject("Ground");
        ground.SetLayer(layer);
        ground.transform().SetRotation(Quaternion::Euler(0, 0, tiltDegrees));
        // Shifting the 1 unit thick slab by half its thickness along its own up axis keeps the top
        // face passing through the origin at any tilt.
        ground.transform().SetPosition(ground.transform().up() * -0.5f);
        ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
        return ground;
    }
    Vector3 quadUp() const { return quad->transform().up(); }

    engine::ManualClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<testing_support::StepClock> frames;
    engine::Material* shared = nullptr;
    GameObject* quad = nullptr;
    GameObject* owner = nullptr;
    ZVK_CarShadow* shadow = nullptr;
};

class CarShadowTest : public ::testing::Test, protected ShadowScene {};

TEST_F(CarShadowTest, SitsJustAboveTheGroundUnderItsOwner) {
    Ground();
    Start({3, 2, -4});
    // The owner is at y = 2 and the ray starts 1 higher, so it travels 3 to the ground. The quad
    // hangs distance - 1.07 below the owner: 2 - 1.93 = 0.07.
    EXPECT_NEAR(shadow->distance, 3.0f, 1e-3f);
    Vector3 at = quad->transform().position();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 0.07f, 1e-3f);
    EXPECT_NEAR(at.z, -4.0f, 1e-4f);

    // From y = 8 the ray travels 9, and 8 - 7.93 again gives 0.07.
    owner->transform().SetPosition({3, 8, -4});
    Frames(1);
    EXPECT_NEAR(quad->transform().position().y, 0.07f, 1e-3f);
}

TEST_F(CarShadowTest, WithNoGroundInReachHangsAFixedDepthBelowTheOwner) {
    // At y = -40 the slab is beyond the ray's 20 units. The distance then stays at 20 and the quad
    // hangs 20 - 1.07 = 18.93 below the owner, here at y = -13.93.
    Ground().transform().SetPosition({0, -40, 0});
    Start({0, 5, 0});
    EXPECT_EQ(shadow->distance, 20.0f);
    EXPECT_NEAR(quad->transform().position().y, 5.0f - 18.93f, 1e-4f);
}

TEST(CarShadowLayers, OnlyTheMaskedLayersCountAsGround) {
    struct Case {
        int layer;
        bool ground;
    };
    // The cases include direct neighbours of the accepted layers, such as 8, 10, 12 and 16, to
    // catch a mask shifted by one. Each gets its own scene, so no ground is left over from the
    // case before.
    for (Case c : {Case{0, false}, Case{8, false}, Case{9, true}, Case{10, false}, Case{12, false},
                   Case{13, true}, Case{14, true}, Case{15, true}, Case{16, false}}) {
        SCOPED_TRACE("layer " + std::to_string(c.layer));
        ShadowScene scene;
        scene.Ground(c.layer);
        scene.Start({0, 2, 0});
        EXPECT_NEAR(scene.quad->transform().position().y, c.ground ? 0.07f : 2.0f - 18.93f, 1e-3f);
    }
}

TEST_F(CarShadowTest, LeansTowardTheGroundNormalASixthAtATime) {
    Ground(kGroundLayer, 20.0f);
    Vector3 normal = Quaternion::Euler(0, 0, 20) * Vector3::Up();
    Start({0, 2, 0});
    EXPECT_NEAR(shadow->hit.normal.x, normal.x, 1e-3f);
    // A 20 degree tilt gives a normal with x of about -0.342, so the first frame moves the up
    // vector's x by a sixth of that, about -0.057, before normalizing.
    Vector3 firstStep = Vector3(normal.x / 6.0f, 1.0f, 0.0f).normalized();
    EXPECT_NEAR(quadUp().x, firstStep.x, 1e-4f);
    EXPECT_NEAR(quadUp().y, firstStep.y, 1e-4f);

    Frames(200);
    EXPECT_LT(Vector3::Angle(quadUp(), normal), 0.5f);
}

TEST_F(CarShadowTest, IgnoresSlopesBelowTheThreshold) {
    Ground(kGroundLayer, 0.03f);  // the normal leans about 0.0005 sideways
    Start({0, 2, 0});
    Frames(5);
    // Compared exactly with zero: a lean this small must be ignored altogether, not applied in
    // tiny steps.
    EXPECT_EQ(quadUp().x, 0.0f);
    EXPECT_EQ(quadUp().z, 0.0f);
}

TEST_F(CarShadowTest, LevelsOutWhenTheGroundIsLost) {
    GameObject& slope = Ground(kGroundLayer, 20.0f);
    Start({0, 2, 0});
    // The lean builds up over many frames, so it is first allowed to pass 15 degrees. Otherwise
    // levelling out would prove nothing.
    Frames(100);
    ASSERT_GT(Vector3::Angle(quadUp(), Vector3::Up()), 15.0f);
    world->Destroy(slope);
    Frames(200);
    EXPECT_LT(Vector3::Angle(quadUp(), Vector3::Up()), 0.5f);
}

TEST_F(CarShadowTest, TurnsWithTheOwnersYawWithoutWindingUp) {
    Ground();
    owner->transform().SetLocalEulerAngles({0, 30, 0});
    Start({0, 1, 0});
    // If the yaw were added anew each frame, the 11 frames run so far would have turned the quad
    // by 330 degrees instead of 30.
    Frames(10);
    Vector3 expected = Quaternion::Euler(0, 30, 0) * Vector3::Forward();
    Vector3 forward = quad->transform().forward();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
}

TEST(CarShadowFade, OpacityFallsLinearlyOverTheRay) {
    EXPECT_FLOAT_EQ(ZVK_CarShadow::AlphaAt(0.0f), 0.9f);
    EXPECT_FLOAT_EQ(ZVK_CarShadow::AlphaAt(10.0f), 0.6f);
    EXPECT_FLOAT_EQ(ZVK_CarShadow::AlphaAt(20.0f), 0.3f);
    // Alpha is 0.9 - 0.03 per unit of distance. At 25 that would give 0.15, but the value is held
    // at the 0.3 reached at 20.
    EXPECT_FLOAT_EQ(ZVK_CarShadow::AlphaAt(25.0f), 0.3f);
}

TEST_F(CarShadowTest, FadesItsOwnMaterialAsTheOwnerRises) {
    Ground();
    Start({0, 9, 0});  // the ray meets the ground 10 m down
    ASSERT_NE(shadow->material, nullptr);
    EXPECT_NE(shadow->material, shared) << "the quad fades alone";
    EXPECT_NEAR(shadow->material->color().a, 0.6f, 1e-4f);
    EXPECT_EQ(shadow->material->color().r, 0.0f);
    EXPECT_EQ(shared->color().a, 0.5f);

    // From here the ray finds no ground, so the distance is the full 20 and the alpha falls to
    // 0.3.
    owner->transform().SetPosition({0, 40, 0});
    Frames(1);
    EXPECT_NEAR(shadow->material->color().a, 0.3f, 1e-4f);
}

TEST_F(CarShadowTest, WalkingCharactersShadowFollowsItsActivation) {
    quad->SetActive(false);
    // Set before Start, because this mode acts on activation: it shows the hidden quad and scales
    // it to 2, and deactivating the owner hides the quad again.
    shadow->IsForTps = true;
    Ground();
    Start({0, 0, 0});
    EXPECT_TRUE(quad->activeSelf());
    Vector3 scale = quad->transform().localScale();
    EXPECT_EQ(scale.x, 2.0f);
    EXPECT_EQ(scale.y, 2.0f);
    EXPECT_EQ(scale.z, 2.0f);

    owner->SetActive(false);
    EXPECT_FALSE(quad->activeSelf());
}

TEST_F(CarShadowTest, CarShadowLeavesTheQuadsActivationAlone) {
    // Without IsForTps, neither activating nor deactivating the owner may touch the quad, so it is
    // tried once hidden and once shown.
    quad->SetActive(false);
    Start({0, 0, 0});
    EXPECT_FALSE(quad->activeSelf());
    EXPECT_EQ(quad->transform().localScale().x, 1.0f);
    quad->SetActive(true);
    owner->SetActive(false);
    EXPECT_TRUE(quad->activeSelf());
}

}  // namespace
