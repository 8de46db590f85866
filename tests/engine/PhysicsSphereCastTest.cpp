// Sphere casts that leave triggers out find their candidates in the scene's wheel indices; those
// that take triggers in go through Bullet's broadphase. Both must find the same thing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/ManualClock.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Checks sphere casts by running the same cast along two search paths and comparing what they
// report. The trigger setting passed to the cast picks the path, and since the scene holds no
// triggers, both settings ought to give equal results. One test compares the paths over many
// random casts; the others use the indexed path alone on casts whose outcome can be worked out by
// hand. The scene is queried without a step being run, so objects must be found as soon as they
// are created or changed.
constexpr auto kSolidOnly = QueryTriggerInteraction::Ignore;
constexpr auto kThroughBullet = QueryTriggerInteraction::Collide;  // there are no triggers

// Round a lane along +z: an axis-aligned crate, a turned crate, a road slab on layer 13, a
// post (sphere), a walker (capsule on a kinematic body) and a car of two boxes on a body.
class PhysicsSphereCastTest : public ::testing::Test {
  protected:
    PhysicsSphereCastTest() {
        crate_ = &Box("Crate", {0, 0, 10}, {2, 2, 2});
        Box("Turned", {-4, 0.5f, 14}, {2, 1, 3})
            .transform()
            .SetRotation(Quaternion::Euler({0, 35, 10}));
        // The slab's top is at -2.0 + 0.1 = -1.9 and it runs from z 0 to 40, under the whole lane.
        Box("Road", {0, -2.0f, 20}, {8, 0.2f, 40}).SetLayer(13);
        GameObject& post = world_->CreateObject("Post");
        post.transform().SetPosition({4, 0, 16});
        post.AddComponent<SphereCollider>().radius = 0.6f;
        GameObject& walker = world_->CreateObject("Walker");
        walker.transform().SetPosition({2, 0.4f, 22});
        auto& capsule = walker.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        walker.AddComponent<Rigidbody>().isKinematic = true;
        GameObject& car = world_->CreateObject("Car");
        car.transform().SetPositionAndRotation({-1, 0, 28}, Quaternion::Euler({0, 20, 0}));
        car.AddComponent<Rigidbody>().isKinematic = true;
        // Positions are given in world space even under a parent: the chassis lies at the car's
        // own position and the cabin 0.6 above it.
        Box("Chassis", {-1, 0, 28}, {1.8f, 0.7f, 4.2f}, &car);
        cabin_ = &Box("Cabin", {-1, 0.6f, 28}, {1.5f, 0.5f, 2.0f}, &car);
    }
    GameObject& Box(const char* name, Vector3 position, Vector3 size,
                    GameObject* parent = nullptr) {
        GameObject& o = world_->CreateObject(name, parent);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    ManualClock clock_;
    std::unique_ptr<World> world_ = std::make_unique<World>(clock_);
    GameObject* crate_;
    GameObject* cabin_;
};

TEST_F(PhysicsSphereCastTest, FindsWhatBulletsWholeWorldSweepFindsOnEveryShape) {
    // The fixed seed repeats the same casts on each run, so the cast number in a failure message
    // can be found again.
    Random random(7);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 origin(random.Range(-7.0f, 7.0f), random.Range(-1.0f, 1.5f),
                             random.Range(0.0f, 8.0f));
        // Aiming from z 0 to 8 at a point on z 32 sends the casts down the lane. The length of 40
        // exceeds the longest such path, about 35, so no cast stops short of its target.
        const Vector3 target(random.Range(-7.0f, 7.0f), random.Range(-2.5f, 1.5f), 32.0f);
        const float radius = random.Range(0.1f, 0.8f);
        // About half the casts leave out the road's layer, so the comparison covers masked and
        // unmasked searches.
        const int mask = random.Chance(0.5f) ? ~0 : ~(1 << 13);
        const Vector3 unit = (target - origin).normalized();
        RaycastHit indexed;
        RaycastHit bullet;
        const bool found =
            Physics::SphereCast(origin, radius, unit, indexed, 40.0f, mask, kSolidOnly);
        // Both paths must first agree on whether there is a hit; the hit's fields are worth
        // comparing just when both found one.
        ASSERT_EQ(found,
                  Physics::SphereCast(origin, radius, unit, bullet, 40.0f, mask, kThroughBullet))
            << "cast " << i;
        if (!found) continue;
        ++hits;
        EXPECT_EQ(indexed.collider, bullet.collider) << "cast " << i;
        EXPECT_EQ(indexed.rigidbody, bullet.rigidbody) << "cast " << i;
        EXPECT_NEAR(indexed.distance, bullet.distance, 1e-4f) << "cast " << i;
        EXPECT_LT(Vector3::Distance(indexed.point, bullet.point), 1e-3f) << "cast " << i;
    }
    // Guards against a comparison that passes because nearly every cast missed.
    EXPECT_GT(hits, 100);
}

TEST_F(PhysicsSphereCastTest, LeavesOutLayersOutsideItsMaskAndStopsAtItsLength) {
    RaycastHit hit;
    // The sphere's lowest point is at -2.0, 0.1 below the road's top, while its highest at -1.4
    // stays under the crate, whose bottom is at -1. With the road masked out nothing is left to
    // hit.
    ASSERT_TRUE(Physics::SphereCast({0, -1.7f, 0}, 0.3f, {0, 0, 1}, hit, 30.0f, ~0, kSolidOnly));
    EXPECT_EQ(hit.collider->gameObject().name(), "Road") << "grazing the road";
    EXPECT_FALSE(
        Physics::SphereCast({0, -1.7f, 0}, 0.3f, {0, 0, 1}, hit, 30.0f, ~(1 << 13), kSolidOnly));
    // The crate's face is at z 9, so a sphere of radius 0.5 touches it after 8.5: within a length
    // of 12, beyond one of 8.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 12.0f, ~0, kSolidOnly));
    EXPECT_EQ(&hit.collider->gameObject(), crate_);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 8.0f, ~0, kSolidOnly));
}

TEST_F(PhysicsSphereCastTest, ReportsTheChildColliderOfACarAndItsBody) {
    RaycastHit hit;
    // The sphere spans y 0.70 to 0.80. That clears the chassis, whose top is at 0.35, and meets
    // the cabin, which spans 0.35 to 0.85.
    ASSERT_TRUE(Physics::SphereCast({-1, 0.75f, 20}, 0.05f, {0, 0, 1}, hit, 20.0f, ~0, kSolidOnly));
    EXPECT_EQ(&hit.collider->gameObject(), cabin_);
    EXPECT_EQ(hit.rigidbody, world_->Find("Car")->GetComponent<Rigidbody>());
}

// The casts' index of bodies is kept between casts: a body that joins the scene afterwards is
// met, and one that leaves is not.
TEST_F(PhysicsSphereCastTest, MeetsABodyThatCameAfterwardsAndNotOneThatWent) {
    RaycastHit hit;
    // This first cast comes before the cart exists, so anything the scene keeps for later casts is
    // made without it.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 12.0f, ~0, kSolidOnly));
    EXPECT_EQ(&hit.collider->gameObject(), crate_);

    GameObject& cart = world_->CreateObject("Cart");
    cart.transform().SetPosition({0, 0, 5});
    cart.AddComponent<BoxCollider>().size = {1, 1, 1};
    cart.AddComponent<Rigidbody>().isKinematic = true;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 12.0f, ~0, kSolidOnly));
    EXPECT_EQ(&hit.collider->gameObject(), &cart);
    // The cart's face at 4.5 less the radius of 0.5.
    EXPECT_NEAR(hit.distance, 4.0f, 0.05f);

    // Deactivating the cart must take it out for the very next cast, with no step in between.
    cart.SetActive(false);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 12.0f, ~0, kSolidOnly));
    EXPECT_EQ(&hit.collider->gameObject(), crate_);
}

}  // namespace
}  // namespace engine
