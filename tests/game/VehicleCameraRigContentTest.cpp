// The shipped gameplay scene's vehicle camera: the chase rig moves it, the lens below it wobbles
// by hand and shakes as the player first drives off.
#include <gtest/gtest.h>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Value.h"
#include "engine/render/Camera.h"
#include "game/core/PrefsManager.h"
#include "packages/vehicle/CarCamera.h"
#include "support/FreePlayScene.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Each path extends the one before it, so the lens inherits the motion of the rig, then the
// wobble, then the shake. Reading local positions lets the test tell these layers apart while the
// whole rig is moving.
constexpr const char* kRig = "Managers/VehicleCamera";
constexpr const char* kNoise = "Managers/VehicleCamera/Noise";
constexpr const char* kShake = "Managers/VehicleCamera/Noise/Shake";
constexpr const char* kLens = "Managers/VehicleCamera/Noise/Shake/Lens";

class VehicleCameraRigContentTest : public ::testing::Test {
  protected:
    // A fatal assertion here keeps the test body from running on a half-loaded scene. The car is
    // put into CurrentCar before GetInVehicle is called, so the manager already has a car when the
    // player gets in.
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadFreePlay(session));
        GameObject* car = session.FindObject("PlayerCars/PupRunner");
        ASSERT_NE(car, nullptr);
        session.SetField("Switching/GameManager", "ZVK_GameManager.CurrentCar",
                         engine::Value(engine::ObjectRef{car}));
        session.Call("Switching/GameManager", "ZVK_GameManager.GetInVehicle", engine::Value{});
    }
    GameObject& Object(const char* path) { return testing_support::ObjectAt(session, path); }

    app::HeadlessSession session;
};

TEST_F(VehicleCameraRigContentTest, TheLensShakesOnTheFirstDriveAndKeepsAHandHeldWobble) {
    // Few enough frames that the shake is still running when its offset is read.
    session.RunFrames(6);
    ASSERT_TRUE(Object(kRig).activeInHierarchy());
    EXPECT_NE(Object(kRig).GetComponent<CarCamera>(), nullptr);
    EXPECT_NE(Object(kLens).GetComponent<engine::Camera>(), nullptr);
    EXPECT_NE(Object(kShake).transform().localPosition(), Vector3::Zero()) << "shaking";

    session.RunFrames(60);  // the 0.7 s shake is over
    EXPECT_EQ(Object(kShake).transform().localPosition(), Vector3::Zero());
    const Vector3 wobble = Object(kNoise).transform().localPosition();
    // The wobble goes on after the shake has ended, so its offset must be above zero yet bounded.
    EXPECT_GT(wobble.magnitude(), 0.0f);
    EXPECT_LT(wobble.magnitude(), 0.22f) << "the noise stays within its amplitude";
}

}  // namespace
