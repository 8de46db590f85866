// The orbit camera rig: following at its distance, orbiting within its pitch limits, and
// coming in in front of walls.
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "packages/camerarig/OrbitCameraRig.h"

using namespace engine;

namespace {

// Sets the rig up on a target with a head, level and with one frame already run, so each test
// starts with the camera in place. Tests feed look input or move objects, step with Frames and
// then read the camera's position.
class CameraRigTest : public ::testing::Test {
  protected:
    CameraRigTest() {
        target_ = &world_.CreateObject("Player");
        // A child of the target, so the look point moves with it and only the target has to be
        // placed.
        GameObject& head = world_.CreateObject("Head", target_);
        head.transform().SetLocalPosition({0, 1.5f, 0});
        GameObject& camera = world_.CreateObject("Camera");
        camera.AddComponent<Camera>();
        rig_ = &camera.AddComponent<OrbitCameraRig>();
        rig_->followTarget = &target_->transform();
        rig_->lookAtTarget = &head.transform();
        rig_->pitch = 0.0f;
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(20000);
            world_.Step();
        }
    }
    Vector3 CameraPosition() const { return rig_->transform().position(); }
    Vector3 Head() const { return rig_->lookAtTarget->position(); }
    // Compares directions by their dot product, 1 when the view runs straight through the head, so
    // the distance plays no part.
    void ExpectLookingAtTheHead() const {
        Vector3 toHead = (Head() - CameraPosition()).normalized();
        EXPECT_NEAR(Vector3::Dot(rig_->transform().forward(), toHead), 1.0f, 1e-3f);
    }
    GameObject& Wall(Vector3 position, Vector3 size) {
        GameObject& wall = world_.CreateObject("Wall");
        wall.transform().SetPosition(position);
        wall.AddComponent<BoxCollider>().size = size;
        return wall;
    }

    ManualClock clock_;
    World world_{clock_};
    GameObject* target_ = nullptr;
    OrbitCameraRig* rig_ = nullptr;
};

TEST_F(CameraRigTest, StartsBehindTheTargetAndFollowsItAtItsDistance) {
    // Four units behind the head and at its height, since the pitch was set to 0.
    EXPECT_NEAR(Vector3::Distance(CameraPosition(), {0, 1.5f, -4}), 0.0f, 1e-3f);
    ExpectLookingAtTheHead();

    target_->transform().SetPosition({6, 0, 2});
    Frames(5);
    // After 0.1 s the camera must still be on its way; the 50 frames after that let it arrive.
    EXPECT_GT(Vector3::Distance(CameraPosition(), {6, 1.5f, -2}), 0.05f);  // smoothed
    Frames(50);
    EXPECT_NEAR(Vector3::Distance(CameraPosition(), {6, 1.5f, -2}), 0.0f, 0.01f);
    EXPECT_NEAR(Vector3::Distance(CameraPosition(), rig_->pivot()), rig_->distance, 0.01f);
    ExpectLookingAtTheHead();
}

TEST_F(CameraRigTest, LookInputOrbitsAndPitchStaysWithinItsLimits) {
    for (int i = 0; i < 30; ++i) {  // 0.6 s turning right at full rate
        rig_->LookInput({1, 0});
        Frames(1);
    }
    // The yaw follows the input directly, at yawSpeed for 30 x 0.02 = 0.6 s; the camera's place
    // catches up during the frames below.
    EXPECT_NEAR(rig_->yaw, rig_->yawSpeed * 0.6f, 0.5f);
    Frames(50);
    Vector3 fromPivot = CameraPosition() - rig_->pivot();
    // Turns the camera's place back into a yaw. Both signs are flipped because the camera stands
    // behind: an offset of (0, -4) gives 0 degrees and (-4, 0) gives 90.
    float side = Mathf::Atan2(-fromPivot.x, -fromPivot.z) * Mathf::Rad2Deg;
    EXPECT_NEAR(Mathf::DeltaAngle(side, rig_->yaw), 0.0f, 0.5f);
    ExpectLookingAtTheHead();

    struct Case {
        float lookY;
        float expectedPitch;
        bool cameraAbove;
    };
    // Pushing the look input down raises the camera, so -1 ends at maxPitch and 1 at minPitch.
    for (Case c : {Case{-1.0f, rig_->maxPitch, true}, Case{1.0f, rig_->minPitch, false}}) {
        for (int i = 0; i < 150; ++i) {  // long past either limit
            rig_->LookInput({0, c.lookY});
            Frames(1);
        }
        Frames(50);
        EXPECT_FLOAT_EQ(rig_->pitch, c.expectedPitch);
        Vector3 offset = CameraPosition() - rig_->pivot();
        // The angle above the pivot, worked out from where the camera stands, so that the pitch
        // value and the real orbit are checked separately.
        float elevation = Mathf::Asin(offset.y / offset.magnitude()) * Mathf::Rad2Deg;
        EXPECT_NEAR(elevation, c.expectedPitch, 0.5f);
        EXPECT_EQ(offset.y > 0.0f, c.cameraAbove);
    }
}

TEST_F(CameraRigTest, NamedLookAxesTurnItToo) {
    // Unlike LookInput, the axis is set once and holds for all 25 frames, 0.5 s. It is put back to
    // zero because it is set through a static call and not on this rig.
    Input::SetVirtualAxis("Camera X", -1.0f);
    Frames(25);
    Input::SetVirtualAxis("Camera X", 0.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, rig_->yaw), -rig_->yawSpeed * 0.5f, 0.5f);
}

TEST_F(CameraRigTest, ComesInFrontOfAWallAndEasesBackWhenItGoes) {
    // The followed body's own capsule surrounds the pivot; it must not pull the camera in.
    target_->AddComponent<CapsuleCollider>().center = {0, 0.9f, 0};
    target_->GetComponent<CapsuleCollider>()->height = 1.8f;
    target_->AddComponent<Rigidbody>().isKinematic = true;
    Frames(5);
    EXPECT_NEAR(rig_->currentDistance(), rig_->distance, 1e-3f);

    GameObject& wall = Wall({0, 1.5f, -2.1f}, {10, 5, 0.2f});  // its near face at z = -2
    Frames(1);
    // The camera keeps its collision radius off the wall's face, not just its centre out of the
    // wall; 0.02 is the tolerance.
    EXPECT_GT(CameraPosition().z, -2.0f + rig_->collisionRadius - 0.02f);
    EXPECT_LT(rig_->currentDistance(), 2.0f);
    ExpectLookingAtTheHead();

    // The wall is switched off rather than destroyed, and an inactive collider must no longer hold
    // the camera in.
    wall.SetActive(false);
    Frames(2);
    EXPECT_LT(rig_->currentDistance(), rig_->distance - 0.5f);  // eases, no jump
    Frames(100);
    EXPECT_NEAR(rig_->currentDistance(), rig_->distance, 0.01f);
}

}  // namespace
