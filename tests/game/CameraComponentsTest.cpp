// The on-foot camera, the hand-held noise, the shake, the underwater camera, the map's pinch
// and drag, and the cars' chase camera: the numbers each gives, on a manual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraMove.h"
#include "game/cameras/CameraNoise.h"
#include "game/cameras/CameraShake.h"
#include "game/cameras/PinchToZoomAndFreeDrag.h"
#include "game/cameras/PlayerCamera_New.h"
#include "game/cameras/WaterCamera.h"

using namespace engine;

namespace {

// A layer number, not a mask: the camera's mask needs it as a bit, 1 << 9.
constexpr int kBuildingLayer = 9;

// Holds one world on a hand-driven clock. Nothing in it moves until Frames is called, so a test
// sets its objects and input first and then steps.
class CameraComponentsTest : public ::testing::Test {
  protected:
    // The default of 20000 microseconds is 0.02 s, so 50 frames make one second, and the counts in
    // the tests can be read as times. The clock goes forward before the step, so that the step
    // finds the time already passed.
    void Frames(int count, int micros = 20000) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(micros);
            world_.Step();
        }
    }
    // The size is the full extent around the position: centre z = -6.2 with a depth of 10 puts the
    // near face at -1.2. The default layer is the one the on-foot camera treats as blocking.
    GameObject& Wall(Vector3 position, Vector3 size, int layer = kBuildingLayer) {
        GameObject& wall = world_.CreateObject("Wall");
        wall.SetLayer(layer);
        wall.transform().SetPosition(position);
        wall.AddComponent<BoxCollider>().size = size;
        return wall;
    }
    InputState& input() { return world_.Service<InputState>(); }

    // Must stay declared before the world, which is built from it: members are constructed in this
    // order and destroyed in reverse.
    ManualClock clock_;
    World world_{clock_};
};

// --- the on-foot camera ---

class PlayerCameraTest : public CameraComponentsTest {
  protected:
    PlayerCameraTest() {
        target_ = &world_.CreateObject("Walker");
        GameObject& lens = world_.CreateObject("Camera");
        lens.AddComponent<Camera>();
        camera_ = &lens.AddComponent<PlayerCamera_New>();
        camera_->target = &target_->transform();
        camera_->targetOffset = {0, 1.5f, 0};
        // Only colliders on the building layer count as being in the way.
        camera_->lineOfSightMask = 1 << kBuildingLayer;
    }
    // Repeats the targetOffset set in the constructor; change both together or the distances
    // measured from here are wrong.
    Vector3 Head() const { return target_->transform().position() + Vector3{0, 1.5f, 0}; }
    float DistanceFromHead() const {
        return Vector3::Distance(camera_->transform().position(), Head());
    }

    GameObject* target_ = nullptr;
    PlayerCamera_New* camera_ = nullptr;
};

TEST_F(PlayerCameraTest, PitchIsHeldWithinItsLimitsAndLookingUpBringsItCloser) {
    struct Case {
        float look;          // axis units of look input per frame, for a second
        float pitch;         // where the pitch ends
        float distanceLess;  // how much closer than cameraDistance it settles
    };
    const Case cases[] = {
        {-5.0f, 60.0f, 0.0f},       // looking down hard: stops at 60, full distance
        {5.0f, -40.0f, 40 / 30.f},  // looking up hard: stops at -40, 1.33 closer
        {0.0f, 0.0f, 0.0f},         // level: full distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        // Every case starts level, otherwise the second would begin at the 60 degrees where the
        // first ended.
        camera_->y = 0.0f;
        for (int i = 0; i < 50; ++i) {
            // Look input is given again before every frame of the second, as a held stick would
            // do.
            camera_->LookInput({0, c.look});
            Frames(1);
        }
        // Another 1.2 s without input, so that the eased distance can settle before it is
        // compared.
        Frames(60);
        EXPECT_FLOAT_EQ(camera_->y, c.pitch);
        // Looking up shortens the distance in proportion to the pitch: at -40 degrees it is 40 /
        // 30 = 1.33 less, while looking down takes nothing off.
        EXPECT_NEAR(camera_->distance, camera_->cameraDistance - c.distanceLess, 0.01f);
        EXPECT_NEAR(camera_->sightDistance(), camera_->distance, 1e-4f);  // nothing in the way
    }
}

TEST_F(PlayerCameraTest, YawIsNotLimitedAndTheCameraOrbitsBehindTheTarget) {
    for (int i = 0; i < 100; ++i) {  // 3 degrees a frame at full look
        camera_->LookInput({1, 0});
        Frames(1);
    }
    EXPECT_NEAR(camera_->x, 300.0f, 1e-3f);
    // More than a full turn, set directly: the camera has to accept it and end up where 450 - 360
    // = 90 degrees would put it.
    camera_->x = 450.0f;
    Frames(100);
    // Yaw 450 is 90: the camera stands west of the walker and looks east.
    const Vector3 from = Head() - camera_->transform().position();
    // The vector runs from the camera to the head, so a positive x means the camera is on the west
    // side.
    EXPECT_NEAR(from.normalized().x, 1.0f, 1e-2f);
    EXPECT_NEAR(camera_->transform().forward().x, 1.0f, 1e-2f);
}

TEST_F(PlayerCameraTest, ABuildingBehindTheWalkerPullsTheCameraInFrontOfItsWall) {
    Frames(30);
    // The camera stands 0.1 short of the free sight distance, here and in front of the wall below,
    // where 1.2 becomes 1.1.
    EXPECT_NEAR(DistanceFromHead(), camera_->cameraDistance - 0.1f, 0.02f);
    // A building whose face is 1.2 m behind the walker's head.
    Wall({0, 3, -1.2f - 5.0f}, {20, 6, 10});
    Frames(2);
    EXPECT_NEAR(camera_->sightDistance(), 1.2f, 0.01f);
    EXPECT_GT(camera_->transform().position().z, -1.2f);  // on the walker's side of the wall
    EXPECT_NEAR(DistanceFromHead(), 1.2f - 0.1f, 0.02f);

    // Layers outside the mask (a lamp post) do not block the view.
    GameObject& lamp = Wall({0, 1.5f, -0.6f}, {0.3f, 3, 0.3f}, 0);
    Frames(2);
    EXPECT_NEAR(camera_->sightDistance(), 1.2f, 0.01f);
    world_.Destroy(lamp);
}

TEST_F(PlayerCameraTest, ANewTargetIsFollowedFromBehindAtOnce) {
    Frames(30);
    GameObject& other = world_.CreateObject("Other");
    // Turned by 180 degrees, the target faces -z, so "behind" is on the +z side.
    other.transform().SetPositionAndRotation({20, 0, 5}, Quaternion::Euler(0, 180, 0));
    camera_->SetTarget(&other.transform());
    // A single frame is allowed: the camera has to jump the 20 m, and easing over from the old
    // target would miss the 0.05 tolerance.
    Frames(1);
    const Vector3 at = camera_->transform().position();
    EXPECT_NEAR(at.x, 20.0f, 0.05f);
    EXPECT_GT(at.z, 5.0f);  // behind a target that faces south
}

// --- noise and shake ---

TEST_F(CameraComponentsTest, HandHeldNoiseStaysWithinTheAmplitudesOfItsStrength) {
    for (float strength : {0.0001f, 1.0f}) {
        SCOPED_TRACE(strength);
        // The noise state is static and shared by every CameraNoise, so whatever an earlier pass
        // or test left behind must be cleared first.
        CameraNoise::ResetNoise();
        GameObject& lens = world_.CreateObject("Lens");
        lens.AddComponent<CameraNoise>().steadyCamEffect = strength;
        float biggestMove = 0.0f;
        float biggestTurn = 0.0f;
        int newTargets = 0;
        Vector3 lastTarget = CameraNoise::noiseTargetPosOffset;
        for (int i = 0; i < 500; ++i) {  // 10 s
            Frames(1);
            // The lens starts at its local origin, so the length of its local position is how far
            // the noise has moved it.
            biggestMove = Mathf::Max(biggestMove, lens.transform().localPosition().magnitude());
            biggestTurn = Mathf::Max(biggestTurn, CameraNoise::noiseRotOffset.magnitude());
            // The target offset changes only when a new aim is picked, so counting the changes
            // counts the aims.
            if (CameraNoise::noiseTargetPosOffset != lastTarget) ++newTargets;
            lastTarget = CameraNoise::noiseTargetPosOffset;
        }
        EXPECT_LE(biggestMove, CameraNoise::PositionAmplitude(strength));
        EXPECT_LE(biggestTurn, CameraNoise::RotationAmplitude(strength));
        // Without a lower bound, a component that did nothing would pass the two limits above.
        EXPECT_GT(biggestMove, 0.01f);
        // In 10 s, aims 0.3 s apart give about 33 and aims 0.2 s apart give 50; one more either
        // way allows for the ends of the run.
        EXPECT_GE(newTargets, 10 / 0.3 - 1);  // a new aim every 0.2 to 0.3 s
        EXPECT_LE(newTargets, 10 / 0.2 + 1);
        world_.Destroy(lens);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(CameraNoise::PositionAmplitude(0.5f), 0.3f);
    EXPECT_FLOAT_EQ(CameraNoise::RotationAmplitude(0.5f), 7.5f);
    EXPECT_FLOAT_EQ(CameraNoise::DampingTime(0.5f), 2.0f);
}

TEST_F(CameraComponentsTest, NoiseOffLeavesTheCameraWhereItIs) {
    CameraNoise::ResetNoise();
    GameObject& lens = world_.CreateObject("Lens");
    lens.transform().SetLocalPosition({0, 1, 0});
    // The strength is left at its default, which has to mean no noise; the position must match
    // exactly, not nearly.
    lens.AddComponent<CameraNoise>();
    Frames(20);
    EXPECT_EQ(lens.transform().localPosition(), Vector3(0, 1, 0));
}

TEST_F(CameraComponentsTest, ShakeRunsOutOnlyWhileItHasACar) {
    GameObject& car = world_.CreateObject("Car");
    for (bool withCar : {true, false}) {
        SCOPED_TRACE(withCar);
        GameObject& lens = world_.CreateObject("Lens");
        // The resting place is away from the origin, so that returning to it can be told from
        // being reset to zero.
        lens.transform().SetLocalPosition({0, 2, -5});
        CameraShake& shake = lens.AddComponent<CameraShake>();
        shake.car = withCar ? &car : nullptr;
        shake.shakeDuration = 0.5f;
        float biggest = 0.0f;
        bool moved = false;
        // These 0.4 s lie inside the 0.5 s shake. The ten frames after the loop bring the total to
        // 0.6 s, past its end.
        for (int i = 0; i < 20; ++i) {  // 0.4 s
            Frames(1);
            const float off = (lens.transform().localPosition() - Vector3(0, 2, -5)).magnitude();
            biggest = Mathf::Max(biggest, off);
            moved = moved || off > 0.0f;
        }
        EXPECT_TRUE(moved);
        // The small allowance covers float rounding when the resting place is subtracted again.
        EXPECT_LE(biggest, shake.shakeAmount + 1e-5f);
        Frames(10);
        if (withCar) {
            EXPECT_FLOAT_EQ(shake.shakeDuration, 0.0f);
            EXPECT_EQ(lens.transform().localPosition(), Vector3(0, 2, -5));
        } else {
            // Without a car the time left is not counted down, so the lens is still off its
            // resting place.
            EXPECT_FLOAT_EQ(shake.shakeDuration, 0.5f);
            EXPECT_NE(lens.transform().localPosition(), Vector3(0, 2, -5));
        }
        world_.Destroy(lens);
    }
}

TEST_F(CameraComponentsTest, UnderwaterCameraRisesWithTheArrowAndTheWaterLookFollowsItsHeight) {
    GameObject& lens = world_.CreateObject("Lens");
    // Starts under the surface and at 6 m/s ends near 23, above it, so the water look has to
    // change on the way. The 0.15 tolerance is a little over one frame's rise of 0.12 m.
    lens.transform().SetPosition({0, 17, 0});
    Camera& camera = lens.AddComponent<Camera>();
    GameObject& tint = world_.CreateObject("Tint");
    // Hidden to begin with, so that finding it active after one frame shows the water camera
    // switched it on.
    tint.SetActive(false);
    WaterCamera& water = lens.AddComponent<WaterCamera>();
    water.tint = &tint.AddComponent<engine::Image>();
    auto& controller = lens.AddComponent<CameraController>();
    controller.waterCamera = &water;
    Frames(1);
    EXPECT_TRUE(water.effectActive);
    EXPECT_TRUE(tint.activeSelf());
    EXPECT_EQ(camera.clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera.backgroundColor, water.murkColor);
    input().PressKey(KeyCode::UpArrow);
    Frames(50);  // 1 s at 6 m/s
    input().ReleaseKey(KeyCode::UpArrow);
    Frames(1);
    EXPECT_NEAR(lens.transform().position().y, 23.0f, 0.15f);
    EXPECT_FALSE(water.effectActive);
    EXPECT_FALSE(tint.activeSelf()) << "above the water the sky comes back";
    EXPECT_EQ(camera.clearFlags, engine::CameraClearFlags::Skybox);

    lens.transform().SetPosition({0, 2, 0});
    Frames(1);
    // An ASSERT, because the checks that follow prove nothing unless the effect is on at this
    // point.
    ASSERT_TRUE(tint.activeSelf());
    // No frame is stepped after this: disabling has to put the tint and the sky back by itself.
    water.SetEnabled(false);  // the restart switches the effect off
    controller.SetEnabled(false);
    EXPECT_FALSE(tint.activeSelf());
    EXPECT_EQ(camera.clearFlags, engine::CameraClearFlags::Skybox);
}

// --- the map ---

class MapCameraTest : public CameraComponentsTest {
  protected:
    MapCameraTest() {
        GameObject& home = world_.CreateObject("Home");
        home.transform().SetPosition({0, 300, 0});
        GameObject& lens = world_.CreateObject("MapCamera");
        map_ = &lens.AddComponent<Camera>();
        map_->orthographic = true;
        GameObject& panel = world_.CreateObject("BigMap");
        // The panel stays inactive while the fields below are filled in, so that activating it
        // acts as opening the map with its cameras and limits already set.
        panel.SetActive(false);
        drag_ = &panel.AddComponent<PinchToZoomAndFreeDrag>();
        drag_->CameraPosition = &home.transform();
        drag_->mainCamera = map_;
        drag_->minCameraSize = 60.0f;
        drag_->maxCameraSize = 220.0f;
        drag_->zoomSpeed = 0.3f;
        drag_->dragSpeed = 0.5f;
        // Well away from home, so that the jump back on opening can be seen.
        map_->transform().SetPosition({50, 300, 50});
        panel.SetActive(true);
        Frames(1);
    }
    // Two fingers from `spread` apart to `to` apart over `frames` frames.
    void Pinch(float spread, float to, int frames) {
        // The fingers move evenly to both sides of this point. Their middle stays still, and a
        // pinch has no drag mixed into it.
        const Vector2 centre{640, 360};
        auto finger = [&](int id, TouchPhase phase, float s) {
            input().Touch(id, phase, centre + Vector2{(id == 0 ? -0.5f : 0.5f) * s, 0});
        };
        finger(0, TouchPhase::Began, spread);
        finger(1, TouchPhase::Began, spread);
        // The touches need a frame of their own as Began; the first Moved then has an earlier
        // spread to be compared with.
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // Equal steps: from 400 to 100 in 10 frames gives 370, 340 and so on, with the last
            // frame exactly at 100.
            const float s = spread + (to - spread) * static_cast<float>(i) / frames;
            finger(0, TouchPhase::Moved, s);
            finger(1, TouchPhase::Moved, s);
            Frames(1);
        }
        finger(0, TouchPhase::Ended, to);
        finger(1, TouchPhase::Ended, to);
        Frames(2);
    }

    Camera* map_ = nullptr;
    PinchToZoomAndFreeDrag* drag_ = nullptr;
};

TEST_F(MapCameraTest, OpeningStartsAtHomeZoomedOutAndPinchesStayWithinTheLimits) {
    EXPECT_EQ(map_->transform().position(), Vector3(0, 300, 0));
    EXPECT_FLOAT_EQ(map_->orthographicSize, 220.0f);
    Pinch(400, 100, 10);  // closing the fingers zooms out: already at the widest
    EXPECT_FLOAT_EQ(map_->orthographicSize, 220.0f);
    Pinch(100, 160, 10);  // spreading zooms in
    const float zoomed = map_->orthographicSize;
    EXPECT_LT(zoomed, 220.0f);
    EXPECT_GT(zoomed, 60.0f);
    // Repeated far beyond what is needed, so that the result depends on the limit and not on the
    // zoom speed.
    for (int i = 0; i < 10; ++i) Pinch(100, 700, 5);
    EXPECT_FLOAT_EQ(map_->orthographicSize, 60.0f);  // the nearest it goes
    Pinch(100, 700, 5);
    EXPECT_FLOAT_EQ(map_->orthographicSize, 60.0f);
}

TEST_F(MapCameraTest, TheWheelZoomsWithinTheSameLimits) {
    input().ScrollMouse(1);
    Frames(1);
    // One notch multiplies the size by 0.9, from 220 to 198.
    EXPECT_NEAR(map_->orthographicSize, 220.0f * 0.9f, 1e-3f);
    // Thirty more notches without a limit would end below 10, so stopping at 60 is the clamp at
    // work.
    for (int i = 0; i < 30; ++i) {
        input().ScrollMouse(1);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(map_->orthographicSize, 60.0f);
    for (int i = 0; i < 30; ++i) {
        input().ScrollMouse(-2);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(map_->orthographicSize, 220.0f);
}

TEST_F(MapCameraTest, OneFingerOrTheMouseDragsTheMapAlongAtItsHeight) {
    input().Touch(0, TouchPhase::Began, {600, 300});
    Frames(1);
    input().Touch(0, TouchPhase::Moved, {640, 280});
    Frames(1);
    input().Touch(0, TouchPhase::Ended, {640, 280});
    Frames(2);
    // The finger moved by (40, -20). At a drag speed of 0.5 the camera goes the opposite way, by
    // (-20, 10), with screen y turned into world z and the height kept.
    EXPECT_EQ(map_->transform().position(), Vector3(-20, 300, 10));  // the map follows the finger

    input().MoveMouse({100, 100});
    input().PressMouseButton(0);
    // The press gets its own frame, so that the drag is measured from (100, 100) and not from
    // where the mouse was before.
    Frames(1);
    input().MoveMouse({90, 120});
    Frames(1);
    input().ReleaseMouseButton(0);
    Frames(1);
    // The mouse moved by (-10, 20), which adds (5, -10) to where the finger left the camera: -20 +
    // 5 = -15 and 10 - 10 = 0.
    EXPECT_EQ(map_->transform().position(), Vector3(-15, 300, 0));
    drag_->restPosiotn();
    EXPECT_EQ(map_->transform().position(), Vector3(0, 300, 0));
}

// --- the cars' chase camera ---

class ChaseCameraTest : public CameraComponentsTest {
  protected:
    ChaseCameraTest() {
        // The name matters: no target is assigned anywhere in this fixture, and the camera finds
        // the car by it during the first frame.
        car_ = &world_.CreateObject("Player");
        GameObject& lens = world_.CreateObject("VehicleCamera");
        lens.AddComponent<Camera>();
        chase_ = &lens.AddComponent<CameraMove>();
        Frames(1);
    }
    // Measured from the point the camera itself aims at, not from the car's origin.
    float DistanceFromLookPoint() const {
        return Vector3::Distance(chase_->transform().position(), chase_->targetPosition);
    }

    GameObject* car_ = nullptr;
    CameraMove* chase_ = nullptr;
};

TEST_F(ChaseCameraTest, FollowsTheObjectNamedPlayerAndSwingsInBehindIt) {
    EXPECT_EQ(chase_->target, &car_->transform());
    EXPECT_NEAR(chase_->rotateView.y, -110.0f, 0.5f);  // the view starts round the side
    Frames(250);                                       // 5 s
    EXPECT_EQ(chase_->rotateView, Vector3::Zero());
    EXPECT_FALSE(chase_->isRotation);
    const Vector3 at = chase_->transform().position();
    EXPECT_NEAR(at.x, 0.0f, 0.05f);
    // Less than the full 9, because part of the distance is height.
    EXPECT_LT(at.z, -8.0f);  // behind the car, which faces north
    EXPECT_NEAR(DistanceFromLookPoint(), 9.0f, 0.05f);
    // A dot product of 1 means the camera looks straight at its look point.
    EXPECT_NEAR(
        Vector3::Dot(chase_->transform().forward(), (chase_->targetPosition - at).normalized()),
        1.0f, 1e-4f);
}

TEST_F(ChaseCameraTest, AnObstacleSnapsItInAtOnceAndItEasesBackOutAtTwoAndAHalfMetresASecond) {
    // Lets the opening swing finish, so that the wall is the one thing changing the distance.
    Frames(250);
    GameObject& wall = Wall({0, 3, -5}, {20, 20, 1});
    Frames(1);
    const float snapped = chase_->currentDistance;
    EXPECT_LT(snapped, 5.0f);
    EXPECT_NEAR(DistanceFromLookPoint(), snapped, 0.01f);
    world_.Destroy(wall);
    Frames(1);
    // The baseline is read one frame after the wall has gone, so the 50 frames that follow hold
    // nothing but the easing.
    const float before = chase_->currentDistance;
    Frames(50);  // one second
    EXPECT_NEAR(chase_->currentDistance - before, 2.5f, 0.06f);
    // Three more seconds allow 7.5 m, more than can be missing: after one second of easing at most
    // 6.5 of the 9 are left.
    Frames(150);
    EXPECT_NEAR(DistanceFromLookPoint(), 9.0f, 0.05f);
}

TEST_F(ChaseCameraTest, TurningTheViewIsHeldAboveTheLowestPitchInClassicMode) {
    chase_->setRotate({-30, 0, 0});
    EXPECT_FLOAT_EQ(chase_->rotateView.x, -22.0f);
    chase_->ModeAngle = 2;
    // Back to zero, so that the same turn starts from the same view in both modes.
    chase_->rotateView = Vector3::Zero();
    chase_->setRotate({-30, 0, 0});
    EXPECT_FLOAT_EQ(chase_->rotateView.x, -30.0f);
}

TEST_F(ChaseCameraTest, DetachedFlightStopsAfterTwentyFiveSecondsAndKeepsLooking) {
    // The camera leaves the car at (0, 10, 0), keeps its eyes on (0, 0, 50) and drifts north.
    chase_->DecrocheAndGo({0, 10, 0}, {0, 0, 50}, {0, 0, 2});
    EXPECT_FLOAT_EQ(chase_->fadeOpacity(), 1.0f);
    // 55 frames are 1.10 s, just before the fade ends at 1.12 s, and two more make 1.14 s, just
    // after it.
    Frames(55);
    EXPECT_GT(chase_->fadeOpacity(), 0.0f);
    Frames(2);  // the fade clears in (pi / 2) / 1.4 = 1.12 s
    EXPECT_FLOAT_EQ(chase_->fadeOpacity(), 0.0f);
    // 1250 frames are the 25 s of flight; 57 have already run, and 50 extra go past the stop.
    Frames(1250 - 57 + 50);
    const Vector3 stopped = chase_->transform().position();
    EXPECT_NEAR(stopped.z, 25.0f, 0.05f);  // 25 s at half of 2 m/s
    // Moving the car shows that a detached camera neither follows it nor turns towards it.
    car_->transform().SetPosition({30, 0, 0});
    Frames(50);
    EXPECT_EQ(chase_->transform().position(), stopped);
    EXPECT_NEAR(
        Vector3::Dot(chase_->transform().forward(), (Vector3(0, 0, 50) - stopped).normalized()),
        1.0f, 1e-4f);
}

TEST_F(ChaseCameraTest, OtherModesLeaveTheCameraWhereItIs) {
    Frames(10);
    chase_->ChangeAngleCam(1);
    EXPECT_FLOAT_EQ(chase_->GetComponent<Camera>()->nearClipPlane, 0.1f);
    const Vector3 at = chase_->transform().position();
    // In chase mode this would pull the camera along; here its position must stay exactly the
    // same.
    car_->transform().SetPosition({10, 0, 10});
    Frames(20);
    EXPECT_EQ(chase_->transform().position(), at);
    chase_->ChangeAngleCam(0);
    EXPECT_FLOAT_EQ(chase_->GetComponent<Camera>()->nearClipPlane, 0.65f);
}

// Builds its own world because the fixture above creates a "Player", and this test needs there to
// be none.
TEST(ChaseCameraWithoutPlayer, HasNoTarget) {
    ManualClock clock;
    World world{clock};
    CameraMove& chase = world.CreateObject("VehicleCamera").AddComponent<CameraMove>();
    clock.AdvanceMicros(20000);
    world.Step();
    EXPECT_EQ(chase.target, nullptr);
    clock.AdvanceMicros(20000);
    world.Step();  // and does not move
    EXPECT_EQ(chase.transform().position(), Vector3::Zero());
}

}  // namespace
