// Ray casts, sphere casts and overlaps against the physics scene.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Along +z from the origin: a trigger at 2, a default-layer wall at 5, a layer-8 wall at 10.
class PhysicsQueryTest : public ::testing::Test {
  protected:
    // The boxes keep the collider's default size, whose near face lies half a unit before the
    // centre, so a ray along z meets them at 1.5, 4.5 and 9.5. The offset box spans x from 0.4 to
    // 1.4.
    PhysicsQueryTest() {
        trigger_ = &Box("Trigger", {0, 0, 2}, 0);
        trigger_->isTrigger = true;
        near_ = &Box("Near", {0, 0, 5}, 0);
        far_ = &Box("Far", {0, 0, 10}, 8);
        offset_ = &Box("Offset", {0.9f, 0, 20}, 9);  // a ray along z misses it by 0.4
    }
    BoxCollider& Box(const char* name, Vector3 position, int layer) {
        GameObject& o = world_->CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        return o.AddComponent<BoxCollider>();
    }

    ManualClock clock_;
    std::unique_ptr<World> world_ = std::make_unique<World>(clock_);
    BoxCollider* trigger_;
    BoxCollider* near_;
    BoxCollider* far_;
    BoxCollider* offset_;
};

TEST_F(PhysicsQueryTest, RaycastRespectsTriggersAndLayerMasks) {
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        BoxCollider* expected;
        float distance;
    };
    // With triggers left out, the ray passes the box at 2 and stops at the wall behind it. A mask
    // of 1 << 8 holds layer 8 alone, so both layer-0 boxes are skipped. The UseGlobal row counts
    // on the global setting letting triggers in.
    const Case cases[] = {
        {~0, QueryTriggerInteraction::Collide, trigger_, 1.5f},
        {~0, QueryTriggerInteraction::UseGlobal, trigger_, 1.5f},
        {~0, QueryTriggerInteraction::Ignore, near_, 4.5f},
        {1 << 8, QueryTriggerInteraction::Collide, far_, 9.5f},
        {LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Ignore, near_, 4.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, c.mask, c.triggers));
        EXPECT_EQ(hit.collider, c.expected) << "mask " << c.mask;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        // These boxes have no body, so the hit carries the collider's own transform; under a body
        // it would be the body's.
        EXPECT_EQ(hit.transform, &c.expected->transform());
    }
    RaycastHit hit;
    // The wall's face is at 4.5, half a unit past the end of this ray, and the trigger before it
    // is ignored.
    EXPECT_FALSE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f, ~0, QueryTriggerInteraction::Ignore))
        << "beyond the distance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1 << 3));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));

    // Casts without a trigger argument follow this switch. It is set through a static call, not on
    // the fixture, so the test turns it back on at the end.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_);
    Physics::SetQueriesHitTriggers(true);
}

TEST_F(PhysicsQueryTest, RaycastAllListsEveryHitNearestFirst) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, trigger_);
    EXPECT_EQ(hits[1].collider, near_);
    EXPECT_EQ(hits[2].collider, far_);
    // Clearing bit 0 drops layer 0, and with it trigger_ and near_, which leaves far_.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, ~0 & ~1).size(), 1u);
}

TEST_F(PhysicsQueryTest, SphereCastHitsWhatTheRayMissesWithinItsMask) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 15}, {0, 0, 1}, hit));
    // The sphere touches the box's edge at x 0.4, z 19.5 when its centre is 0.5 away from it,
    // which is sqrt(0.25 - 0.16) = 0.3 before the face: z 19.2, a distance of 4.2. A radius of 0.3
    // cannot bridge the 0.4 gap.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 15}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, offset_);
    EXPECT_NEAR(hit.point.x, 0.4f, 0.02f);
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.6f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 15}, 0.5f, {0, 0, 1}, hit, 100.0f, ~(1 << 9)));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 15}, 0.3f, {0, 0, 1}, hit));
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsTouchingColliders) {
    // The sphere reaches from z 2.3 to 4.7, past the facing sides at 2.5 and 4.5. Both are 1.0
    // from its centre, so the expected order cannot come from distance. A radius of 0.5 fits
    // between them.
    auto found = Physics::OverlapSphere({0, 0, 3.5f}, 1.2f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], trigger_);
    EXPECT_EQ(found[1], near_);
    found = Physics::OverlapSphere({0, 0, 3.5f}, 1.2f, ~0, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], near_);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3.5f}, 0.5f).empty());
}

TEST_F(PhysicsQueryTest, HitsReportTheBodyOfChildColliders) {
    GameObject& car = world_->CreateObject("Car");
    car.transform().SetPosition({0, 10, 0});
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.isKinematic = true;
    GameObject& hull = world_->CreateObject("Hull", &car);
    hull.SetLayer(12);
    auto& hullBox = hull.AddComponent<BoxCollider>();
    RaycastHit hit;
    // The hull sits at its parent's position, so its top is at 10.5 and the ray from 20 travels
    // 9.5. The collider is the child's, while body and transform are the car's.
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 100.0f, 1 << 12));
    EXPECT_EQ(hit.collider, &hullBox);
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.transform, &car.transform());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, MeshCollidersTakeTriangleListsAndReportBadOnes) {
    GameObject& floor = world_->CreateObject("Floor");
    floor.transform().SetPosition({0, -5, 0});
    auto& mesh = floor.AddComponent<MeshCollider>();
    // Two triangles share the diagonal from corner 0 to corner 2, and the ray at x = z = 3 comes
    // down on that diagonal.
    mesh.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    mesh.SetMesh({{0, 0, 0}}, {0, 1, 2});  // indices past the vertices: logged, not built
    // The step lets the scene take up the changed mesh; afterwards the old floor must be gone too,
    // so the same ray finds nothing.
    clock_.AdvanceMicros(20000);
    world_->Step();
    EXPECT_FALSE(mesh.inSimulation());
    EXPECT_FALSE(Physics::Raycast({3, 0, 3}, {0, -1, 0}, hit));
}

}  // namespace
}  // namespace engine
