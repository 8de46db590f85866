/*
 * Plays out the town's hazards in a headless session and checks what the player would see: the
 * speed camera's photo and reward, falls into pond and canal, turning fans, scrolling water and a
 * knocked-over prop. The fixture loads the gameplay scene in free play, and its helpers find
 * objects by path. Tests place the car or the walker directly instead of steering them. Each test
 * advances time itself, in frames, game seconds or real seconds, and the choice matters because a
 * photo sets the time scale to 0. The prop test builds a small scene from text and does not use
 * the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Handheld.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/PlayerStatus.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/vehicles/ZVK_CarShadow.h"
#include "game/world/CarSS.h"
#include "game/world/ForWater.h"
#include "game/world/WaterMoving.h"
#include "game/world/ZVK_AddRigidbody.h"
#include "packages/vehicle/CarCamera.h"
#include "support/FreePlayScene.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr const char* kCar = "PlayerCars/PupRunner";

// Free play in the real gameplay scene, the player in the first car.
class TownHazardsTest : public ::testing::Test {
  protected:
    // The coins are fixed at 1000 because the speed camera test compares exact totals. If the load
    // fails, the fatal assertion makes GoogleTest skip the test body.
    void SetUp() override {
        PrefsManager::SetCoinsValue(1000);
        ASSERT_TRUE(testing_support::LoadFreePlay(session));
    }
    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    std::string Text(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->text;
    }
    // Names the car as CurrentCar before asking the manager to get in, then runs 0.2 s of real
    // time so that the status has changed by the time it is checked.
    void GetIn() {
        ZVK_GameManager::Instance->CurrentCar = &Object(kCar);
        ZVK_GameManager::Instance->GetInVehicle();
        session.RunRealSeconds(0.2);
        ASSERT_EQ(ZVK_GameManager::Instance->TpsStatus, PlayerStatus::CarDriving);
    }
    // The car passes the first speed camera's trigger at `kmh`.
    void PassSpeedCamera(float kmh) {
        auto* body = Object(kCar).GetComponent<engine::Rigidbody>();
        // Converts km/h to units a second: 80 / 3.6 is about 22.2 along the car's forward axis.
        body->SetVelocity(Object(kCar).transform().forward() * (kmh / 3.6f));
        auto* trigger = Object(kTrigger).GetComponent<engine::BoxCollider>();
        // The handler is called directly, so no frame runs between setting the speed and judging
        // it, and neither drag nor steering can shift a value as close to the limit as 79.9.
        Object(kCar).GetComponent<CarSS>()->OnTriggerEnter(*trigger);
    }
    CarCamera& VehicleCamera() {
        return *Object("Managers/VehicleCamera").GetComponent<CarCamera>();
    }

    static constexpr const char* kTrigger = "Props/SpeedCameras/SpeedCamera0/Trigger";
    static constexpr const char* kCapture = "Props/SpeedCameras/CaptureRig/CaptureCamera";
    app::HeadlessSession session;
};

TEST_F(TownHazardsTest, ASpeedCameraPhotographsAndPaysFrom80KmhOnly) {
    GetIn();
    PassSpeedCamera(79.9f);
    // 79.9 is displayed as 80 and still earns nothing, so the limit is judged on the unrounded
    // speed.
    EXPECT_EQ(Text("HUD/uiPanel/Window/Speed0"), "80");
    EXPECT_EQ(Text("HUD/uiPanel/Window/Speed1"), "80");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(kTrigger)) << "too slow: the camera stays armed";
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);

    // The limit itself counts as fast enough. The 500 shown as the reward takes the coins from
    // 1000 to 1500.
    PassSpeedCamera(80.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Shown(kTrigger));
    EXPECT_FALSE(Shown("HUD/controls"));
    EXPECT_EQ(Text("HUD/uiPanel/Window/Reward"), "500");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1500);
    GameObject& capture = Object(kCapture);
    EXPECT_TRUE(capture.activeSelf());
    const engine::Transform& car = Object(kCar).transform();
    // The capture camera belongs 7 units ahead of the car and 1.5 above its position. No frame has
    // run since the trigger, so the car is still where the shot was set up.
    const Vector3 expected = car.position() + car.forward() * 7.0f + Vector3::Up() * 1.5f;
    EXPECT_LT((capture.transform().position() - expected).magnitude(), 1e-3f);

    session.RunRealSeconds(0.05);  // the photo is taken at the next frame
    auto* ss = Object(kCar).GetComponent<CarSS>();
    ASSERT_NE(ss->capturedPhoto, nullptr);
    EXPECT_EQ(ss->capturedPhoto->width(), 1280);
    EXPECT_EQ(ss->capturedPhoto->height(), 720);
    EXPECT_TRUE(Shown("HUD/uiPanel"));
    EXPECT_EQ(Object("HUD/uiPanel/Window/CapturedImage").GetComponent<engine::Image>()->sprite,
              CarSS::kPhotoTextureName);

    auto* lens = capture.GetComponent<engine::Camera>();
    // CarSS keeps the field of view from before the easing, 50 here; the same value has to be back
    // on the lens after Resume.
    const float before = ss->originalFOV;
    EXPECT_FLOAT_EQ(before, 50.0f);
    // Real seconds are needed, as game time stands still at time scale 0. After 2 s the view must
    // be strictly between 55 and 65, that is, well on its way but not there yet.
    session.RunRealSeconds(2.0);
    EXPECT_GT(lens->fieldOfView, 55.0f) << "the view eases toward 65 degrees while frozen";
    EXPECT_LT(lens->fieldOfView, 65.0f);

    // Resume has to undo the whole freeze: time scale, panel, capture camera, field of view and
    // controls.
    EXPECT_EQ(session.Tap("HUD/uiPanel/Window/ResumeButton"), "");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("HUD/uiPanel"));
    EXPECT_FALSE(capture.activeSelf());
    EXPECT_FLOAT_EQ(lens->fieldOfView, before);
    EXPECT_TRUE(Shown("HUD/controls"));
}

TEST_F(TownHazardsTest, DrivingIntoThePondStopsTheCameraAtOnceAndTheDeadPanelComesLater) {
    GetIn();
    // Checked beforehand, or the later check that the camera is off would also pass for one that
    // had never been on.
    ASSERT_TRUE(VehicleCamera().enabled());
    // This spot lies in the pond. The car is set down there, and two frames are enough for the
    // water to react.
    Object(kCar).transform().SetPosition({13.0f, 0.5f, 13.0f});
    session.RunFrames(2);
    EXPECT_FALSE(VehicleCamera().enabled());
    EXPECT_FALSE(Shown("HUD/controls"));
    EXPECT_TRUE(Shown("HUD/wasted"));

    // Running 2.9 s and then 0.2 s more puts the two checks on either side of the 3 s delay.
    session.RunGameSeconds(2.9);
    EXPECT_FALSE(Shown("AdBreakCanvas/AdBrakepanel"));
    session.RunGameSeconds(0.2);  // "CallRestart", 3 s of game time after the fall
    EXPECT_TRUE(Shown("AdBreakCanvas/AdBrakepanel"));
    // About a second of real time later the ad-break panel has given way to the dead panel, and
    // the game runs at normal speed.
    session.RunRealSeconds(1.1);
    EXPECT_FALSE(Shown("AdBreakCanvas/AdBrakepanel"));
    EXPECT_FALSE(Shown("HUD/wasted"));
    EXPECT_TRUE(Shown("HUD/DeadPanel"));
    EXPECT_TRUE(Shown("HUD/DeadPanel/RestartButton"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// GetIn is not called, so the player is still on foot. The fall shows the same wasted screen as
// with the car, but the vehicle camera must stay enabled.
TEST_F(TownHazardsTest, WalkingIntoThePondLeavesTheVehicleCameraAlone) {
    GameObject* walker = ZVK_GameManager::Instance->TPSPlayer;
    ASSERT_NE(walker, nullptr);
    walker->transform().SetPosition({13.0f, 0.3f, 13.0f});
    session.RunFrames(3);
    EXPECT_TRUE(Shown("HUD/wasted"));
    EXPECT_TRUE(VehicleCamera().enabled());
}

TEST_F(TownHazardsTest, TheCanalRestartsOnceThreeSecondsAfterTheFall) {
    GetIn();
    auto* canal = Object("Props/Water/Canal").GetComponent<ForWater>();
    GameObject& shadow = Object("Traffic/ShadowPlane");
    // The plane is switched on and handed to the car before the fall, so that finding it inactive
    // afterwards means something.
    shadow.SetActive(true);
    Object(kCar).GetComponent<ZVK_CarShadow>()->ombrePlane = &shadow.transform();
    Object(kCar).transform().SetPosition({198.0f, 0.5f, 0.0f});
    session.RunFrames(2);
    EXPECT_TRUE(canal->isCheck);
    EXPECT_FALSE(Shown("HUD/controls"));
    EXPECT_FALSE(shadow.activeSelf()) << "the car's shadow goes";
    EXPECT_TRUE(canal->IsInvoking("Restart"));
    // 3.1 s is just past the 3 s delay, so the pending Restart is no longer scheduled.
    session.RunGameSeconds(3.1);
    EXPECT_FALSE(canal->IsInvoking("Restart"));

    Object(kCar).transform().SetPosition({198.0f, 0.5f, 40.0f});  // out and back in
    session.RunFrames(2);
    // Back at the spot of the first fall. Two frames are far shorter than the 3 s delay, so a
    // Restart scheduled a second time would still be pending at the check below.
    Object(kCar).transform().SetPosition({198.0f, 0.5f, 0.0f});
    session.RunFrames(2);
    EXPECT_FALSE(canal->IsInvoking("Restart")) << "the canal fires once";
}

TEST_F(TownHazardsTest, TheFansTurnAndThePondSurfaceScrolls) {
    GameObject& rotor = Object("Props/Fans/Fan0/Rotor");
    const engine::Quaternion start = rotor.transform().localRotation();
    // Half a second at 100 degrees a second gives 50 degrees. The short run also keeps the turn
    // well below 180, beyond which the angle between two orientations no longer tells how far
    // something has turned.
    session.RunGameSeconds(0.5);
    const float turned = engine::Quaternion::Angle(start, rotor.transform().localRotation());
    EXPECT_NEAR(turned, 50.0f, 2.0f);  // 100 degrees a second

    auto* water = Object("Props/Water/Pond").GetComponent<WaterMoving>();
    auto* surface = Object("Props/Water/Pond/Surface").GetComponent<engine::MeshRenderer>();
    const engine::Vector2 offset = surface->material()->GetTextureOffset("_MainTex");
    EXPECT_GT(offset.x, 0.0f);
    // The material has to carry the offset held by the component, so this covers the handover to
    // the renderer as well as the scrolling.
    EXPECT_FLOAT_EQ(offset.x, water->offSet.x);
    EXPECT_FLOAT_EQ(offset.y, water->offSet.y);
}

// A cone on the ground in view of a camera, and a box tagged as a car thrown at it.
const char* kPropScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 40],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Cone", "position": [0, 0.4, 0], "scale": [0.45, 0.8, 0.45], "components": [
     {"type": "MeshRenderer", "fields": {"mesh": 3}},
     {"type": "BoxCollider"},
     {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2.8, 1.2, 2.8]}},
     {"type": "ZVK_AddRigidbody"}]},
  {"name": "Watcher", "position": [0, 2, -10], "components": [{"type": "Camera"}]},
  {"name": "Car", "tag": "Vehicle", "position": [-6, 0.6, 0], "scale": [2, 1, 1.2], "components": [
     {"type": "Rigidbody", "fields": {"mass": 1200}}, {"type": "BoxCollider"}]}
]})";

TEST(KnockedPropTest, AHitPropFallsStaysDownWhileSeenAndIsPutBackUnseen) {
    app::HeadlessSession session;
    session.SetFps(50);
    ASSERT_TRUE(session.LoadSceneText(kPropScene, "prop.json"))
        << ::testing::PrintToString(session.loadErrors());
    session.RunFrames(2);
    GameObject& cone = *session.FindObject("Cone");
    const Vector3 standing = cone.transform().position();
    // The count is static and not tied to this session, so the test compares against a starting
    // value instead of zero.
    const int vibrations = engine::Handheld::vibrationCount();
    // The car starts 6 units from the cone, so at 12 units a second it arrives after about half a
    // second, within the 1 s run below.
    session.FindObject("Car")->GetComponent<engine::Rigidbody>()->SetVelocity({12, 0, 0});

    session.RunGameSeconds(1.0);
    auto* prop = cone.GetComponent<ZVK_AddRigidbody>();
    // The scene text gives the cone no Rigidbody, so one found here was added at run time.
    auto* body = cone.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr) << "the hit gives the prop a body";
    EXPECT_FLOAT_EQ(body->mass, 50.0f);
    EXPECT_TRUE(prop->trig);
    EXPECT_EQ(engine::Handheld::vibrationCount(), vibrations + 1);
    EXPECT_GT((cone.transform().position() - standing).magnitude(), 0.5f) << "knocked away";

    session.RunGameSeconds(4.5);  // the body goes after 5 s; the cone lies where it fell
    // Asks the cone again instead of using `body`, which was fetched before the component was
    // removed.
    EXPECT_EQ(cone.GetComponent<engine::Rigidbody>(), nullptr);
    const Vector3 lying = cone.transform().position();
    session.RunGameSeconds(3.0);  // still in view at the 6 s check
    EXPECT_LT((cone.transform().position() - lying).magnitude(), 1e-4f);
    EXPECT_TRUE(prop->trig);

    session.FindObject("Watcher")->SetActive(false);  // nobody looks: back at the next check
    // With the only camera inactive the cone counts as unseen: it returns to its starting position
    // and `trig` is cleared.
    session.RunGameSeconds(3.0);
    EXPECT_FALSE(prop->trig);
    EXPECT_LT((cone.transform().position() - standing).magnitude(), 1e-4f);
    EXPECT_EQ(engine::Handheld::vibrationCount(), vibrations + 1) << "one hit, one buzz";
}

}  // namespace
