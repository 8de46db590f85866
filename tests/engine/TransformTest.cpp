// World poses are cached: every change above an object (its own local values, an ancestor's, a
// new parent) must reach it, and its pose version must say so.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"

using namespace engine;

namespace {

// The world matrix from the local values alone, walking up the parents: no cache involved.
Matrix4x4 ChainMatrix(const GameObject& o) {
    Matrix4x4 m;
    for (const GameObject* p = &o; p; p = p->parent()) {
        const Transform& t = p->transform();
        // Each parent goes on the left, so the result for the leaf is Top * Middle * Leaf and a
        // point passes through the leaf's own values first.
        m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale()) * m;
    }
    return m;
}

// Compares each component with an absolute tolerance of 0.001, which leaves room for rounding
// through several matrices.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class TransformTest : public ::testing::Test {
  protected:
    ManualClock clock;
    World world{clock};
    // The world owns these objects and the fixture only refers to them. They form the chain Top,
    // Middle, Leaf, with Other as a separate root. The order of declaration matters, since each
    // initialiser uses the members above it.
    GameObject& top = world.CreateObject("Top");
    GameObject& middle = world.CreateObject("Middle", &top);
    GameObject& leaf = world.CreateObject("Leaf", &middle);
    GameObject& other = world.CreateObject("Other");
};

}  // namespace

TEST_F(TransformTest, ChangesAboveAnObjectReachItsCachedPoseAndVersion) {
    // The offsets keep the leaf away from the origins of its parents; otherwise turning or scaling
    // a parent would leave its position unchanged.
    leaf.transform().SetLocalPosition({0, 0, 2});
    middle.transform().SetLocalPosition({1, 0, 0});
    struct Change {
        const char* what;
        std::function<void()> apply;
        // Whether the leaf's pose version must change. Reparenting counts even when the pose is
        // kept, while setting a position to its current value does not.
        bool movesLeaf;
    };
    // The steps build on each other, so their order matters: moving Other leaves the leaf alone at
    // first, but reaches it once Middle has been put under Other.
    const std::vector<Change> changes = {
        {"top moves",
         [&] {
             top.transform().SetPosition({5, 1, -3});
         },
         true},
        {"top turns",
         [&] {
             top.transform().SetEulerAngles({0, 90, 0});
         },
         true},
        {"top scales evenly",
         [&] {
             top.transform().SetLocalScale({2, 2, 2});
         },
         true},
        {"middle turns",
         [&] {
             middle.transform().Rotate({30, 0, 0});
         },
         true},
        {"top scales unevenly (shear below)",
         [&] {
             top.transform().SetLocalScale({1, 3, 0.5f});
         },
         true},
        {"leaf moves itself",
         [&] {
             leaf.transform().Translate({0, 1, 0});
         },
         true},
        {"another object moves",
         [&] {
             other.transform().SetPosition({9, 9, 9});
         },
         false},
        {"top is set where it is", [&] { top.transform().SetPosition(top.transform().position()); },
         false},
        {"middle goes under other", [&] { middle.SetParent(&other, false); }, true},
        {"other moves",
         [&] {
             other.transform().SetPosition({-4, 0, 0});
         },
         true},
        {"middle back to top, pose kept", [&] { middle.SetParent(&top); }, true},
        {"top moves again",
         [&] {
             top.transform().SetPosition({0, 0, 0});
         },
         true},
    };
    for (const Change& c : changes) {
        // Reading the version and position here brings the cache up to date, so the change that
        // follows has to invalidate it to pass.
        const uint64_t before = leaf.transform().poseVersion();
        const Vector3 was = leaf.transform().position();
        c.apply();
        EXPECT_EQ(leaf.transform().poseVersion() != before, c.movesLeaf) << c.what;
        const Matrix4x4 expected = ChainMatrix(leaf);
        ExpectNear(leaf.transform().position(), expected.MultiplyPoint({0, 0, 0}), c.what);
        // A point away from the origin also picks up errors in rotation and scale, which the
        // position alone would miss.
        ExpectNear(leaf.transform().TransformPoint({1, 2, 3}), expected.MultiplyPoint({1, 2, 3}),
                   c.what);
        // Starts from the independently computed world point, so the inverse is not merely tested
        // against its own forward transform.
        const Vector3 back =
            leaf.transform().InverseTransformPoint(expected.MultiplyPoint({1, 2, 3}));
        ExpectNear(back, {1, 2, 3}, c.what);
        ExpectNear(leaf.transform().localToWorldMatrix().GetPosition(), expected.GetPosition(),
                   c.what);
        // Guards the other direction: an unchanged version must also mean an unmoved object.
        if (!c.movesLeaf) ExpectNear(leaf.transform().position(), was, c.what);
    }
}

TEST_F(TransformTest, ASubtreeMovedManyTimesIsRecomputedOnlyWhenRead) {
    // Versions count changes seen by a reader, not writes: unread moves show up as one.
    const uint64_t start = leaf.transform().poseVersion();
    // Nothing reads the leaf during these 50 writes, so they add up to a single change.
    for (int i = 1; i <= 50; ++i) top.transform().SetPosition({static_cast<float>(i), 0, 0});
    // Asking for the version is itself a read, which is why the one further move below counts
    // separately and gives start + 2.
    EXPECT_EQ(leaf.transform().poseVersion(), start + 1);
    EXPECT_FLOAT_EQ(leaf.transform().position().x, 50.0f);
    top.transform().SetPosition({0, 0, 0});
    EXPECT_EQ(leaf.transform().poseVersion(), start + 2);
}
