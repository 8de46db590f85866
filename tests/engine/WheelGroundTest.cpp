// Wheel rays: the exact ground test against static boxes and meshes, moving bodies still seen
// where they are, and static colliders followed when they (or a parent) move.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelGroundProbe.h"

namespace engine {
namespace {

using Method = WheelGroundProbe::Method;

class WheelGroundTest : public ::testing::Test {
  protected:
    // Moves on 0.02 s a frame. The tests call this after placing or moving colliders and before
    // casting, so the physics side has had a frame to take up the change.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(20000);
            world_->Step();
        }
    }
    // The position is in world space even with a parent, while the size is local and gets
    // multiplied by the scale of the object and its parents.
    GameObject& Box(const char* name, Vector3 position, Vector3 size,
                    GameObject* parent = nullptr) {
        GameObject& o = world_->CreateObject(name, parent);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    // The contact height of a wheel ray straight down through (x, z), from 1 m up to 1 m down;
    // NaN when it finds nothing.
    float GroundAt(float x, float z, Method method = Method::Exact) {
        // The ray is 2 m long, from y = 1 to y = -1, so surfaces under test must lie between those
        // heights. NaN marks a miss because 0 is a valid height; it compares unequal to itself, so
        // callers have to use isnan.
        WheelGroundProbe::Contact contact;
        if (!WheelGroundProbe::Cast(*world_, {x, 1, z}, {x, -1, z}, method, contact))
            return std::nanf("");
        return contact.point.y;
    }

    ManualClock clock_;
    std::unique_ptr<World> world_ = std::make_unique<World>(clock_);
};

TEST_F(WheelGroundTest, ExactGroundOnSlabsTiltedScaledBoxesAndMeshesSkippingTriggers) {
    Box("Road", {0, 0, 0}, {12, 0.1f, 40});  // a thin slab, top at 0.05
    GameObject& scaled = world_->CreateObject("Scaled");
    scaled.transform().SetLocalScale({2, 2, 2});
    scaled.transform().SetPosition({30, 0, 0});
    // Half a metre thick once scaled, tilted 10 degrees about z: the top face rises with x.
    GameObject& ramp = Box("Ramp", {30, 0, 0}, {4, 0.25f, 4}, &scaled);
    ramp.transform().SetRotation(Quaternion::Euler({0, 0, 10}));
    // Its top is at 0.6, so a cast that counted triggers would report 0.6 here instead of the
    // road's 0.05.
    GameObject& pad = Box("Pad", {0, 0.5f, 10}, {2, 0.2f, 2});  // a trigger above the road
    pad.GetComponent<BoxCollider>()->isTrigger = true;
    GameObject& mesh = world_->CreateObject("Deck");
    mesh.transform().SetPosition({60, 0.3f, 0});
    // Two triangles form a 4 by 4 m square. In the first, the edges 0 to 2 and 0 to 1 have the
    // cross product (0, 16, 0), so the wound side faces up towards the ray.
    mesh.AddComponent<MeshCollider>().SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
                                              {0, 2, 1, 0, 3, 2});
    Frames(1);

    // The ramp's top face: a quarter metre out from its centre along its up axis.
    const Vector3 up = ramp.transform().up();
    // Solves up · (p - centre) = 0.25 for the height at a given x. With a 10 degree tilt up is
    // about (-0.174, 0.985), giving 0.254 at x = 30 and 0.430 at x = 31.
    auto rampTop = [&](float x) { return (0.25f - up.x * (x - 30.0f)) / up.y; };
    struct Case {
        const char* where;
        float x, z;
        float height;  // NaN: nothing below
    };
    // The road reaches 6 m to either side and 20 m along, so 5.99 and 6.01 straddle its edge. The
    // deck sample lies away from the shared diagonal of its two triangles.
    const Case cases[] = {
        {"road centre", 0, 0, 0.05f},
        {"road edge", 5.99f, -19.99f, 0.05f},
        {"off the road", 6.01f, 0, std::nanf("")},
        {"below the trigger", 0, 10, 0.05f},
        {"ramp middle", 30, 0, rampTop(30)},
        {"ramp east", 31, 0, rampTop(31)},
        {"mesh deck", 61, -1.5f, 0.3f},
    };
    for (const Case& c : cases) {
        const float found = GroundAt(c.x, c.z);
        if (std::isnan(c.height))
            EXPECT_TRUE(std::isnan(found)) << c.where << ": found " << found;
        else
            EXPECT_NEAR(found, c.height, 1e-4f) << c.where;
    }
    WheelGroundProbe::Contact contact;
    ASSERT_TRUE(WheelGroundProbe::Cast(*world_, {31, 1, 0}, {31, -1, 0}, Method::Exact, contact));
    // On a flat ramp the normal checks would pass without proving anything; here up.x is about
    // -0.174.
    EXPECT_GT(std::fabs(up.x), 0.1f);  // really tilted
    EXPECT_NEAR(contact.normal.x, up.x, 1e-4f);
    EXPECT_NEAR(contact.normal.y, up.y, 1e-4f);
    // The fraction runs from 0 at the start to 1 at the end of the 2 m ray: a hit at 0.430 gives
    // (1 - 0.430) / 2 = 0.285.
    EXPECT_NEAR(contact.fraction, (1.0f - contact.point.y) / 2.0f, 1e-5f);
}

TEST_F(WheelGroundTest, MovingBodiesAreHitWhereTheyAreNow) {
    Box("Road", {0, 0, 0}, {40, 0.1f, 40});
    GameObject& crate = Box("Crate", {0, 0.35f, 0}, {1, 0.6f, 1});  // top at 0.65
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    // Kinematic, so gravity and contact with the road leave the crate where the test puts it.
    body.isKinematic = true;
    Frames(1);
    EXPECT_NEAR(GroundAt(0, 0), 0.65f, 1e-3f);
    EXPECT_NEAR(GroundAt(5, 0), 0.05f, 1e-4f);

    // Both places are checked again after the move: the crate must be found at x = 5, and the road
    // must show again at x = 0, where a stale shape would still give 0.65.
    crate.transform().SetPosition({5, 0.35f, 0});
    Frames(1);
    EXPECT_NEAR(GroundAt(0, 0), 0.05f, 1e-4f);
    EXPECT_NEAR(GroundAt(5, 0), 0.65f, 1e-3f);
}

TEST_F(WheelGroundTest, StaticCollidersFollowTheirTransformAndEveryParent) {
    GameObject& town = world_->CreateObject("Town");
    GameObject& block = world_->CreateObject("Block", &town);
    GameObject& slab = Box("Slab", {0, 0, 0}, {2, 0.1f, 2}, &block);
    GameObject& elsewhere = world_->CreateObject("Elsewhere");
    elsewhere.transform().SetPosition({50, 0, 0});
    Frames(1);
    ASSERT_NEAR(GroundAt(0, 0), 0.05f, 1e-4f);

    struct Move {
        const char* what;
        // Plain function pointers cannot hold captures, so the objects come in as arguments.
        void (*apply)(GameObject& town, GameObject& block, GameObject& slab, GameObject& other);
        float x, height;  // where the slab's top is found afterwards
    };
    // The moves add up, so their order is part of the expected values. The slab's top starts at
    // 0.05 and rises by 0.2 to 0.25; the parent carries it to x = 10; doubling the root's y scale
    // gives 2 × 0.25 = 0.5. The last move keeps the local pose, so the slab lands at x = 50
    // without the doubled scale, back at 0.25.
    const Move moves[] = {
        {"the slab itself rises",
         [](GameObject&, GameObject&, GameObject& s, GameObject&) {
             s.transform().SetLocalPosition({0, 0.2f, 0});
         },
         0, 0.25f},
        {"its parent moves east",
         [](GameObject&, GameObject& b, GameObject&, GameObject&) {
             b.transform().SetLocalPosition({10, 0, 0});
         },
         10, 0.25f},
        {"the root is scaled up",
         [](GameObject& t, GameObject&, GameObject&, GameObject&) {
             t.transform().SetLocalScale({1, 2, 1});
         },
         10, 0.5f},
        {"it is moved to another parent",
         [](GameObject&, GameObject&, GameObject& s, GameObject& o) { s.SetParent(&o, false); }, 50,
         0.25f},
    };
    for (const Move& m : moves) {
        m.apply(town, block, slab, elsewhere);
        Frames(1);
        EXPECT_NEAR(GroundAt(m.x, 0), m.height, 1e-4f) << m.what;
        // The general ray cast is asked as well, from y = 2 down to y = -2, so the two ways of
        // finding the ground must agree after each move.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({m.x, 2, 0}, Vector3::Down(), hit, 4.0f)) << m.what;
        EXPECT_NEAR(hit.point.y, m.height, 1e-4f) << m.what << " (scene query)";
    }
}

}  // namespace
}  // namespace engine
