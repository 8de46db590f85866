/*
 * Checks four small vehicle parts on their own: brake lights, the jump announcer, an object that
 * keeps its world rotation, and the horn button. A shared fixture supplies a fresh world and a
 * manual clock, and two derived fixtures add a car with the part under test. The tests set an
 * input, run a number of frames and read back the label, material, rotation or sound. Log capture
 * is used where a message is part of the result. Parts that read their settings on activation are
 * configured while their object is inactive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/ui/Text.h"
#include "game/vehicles/BrakeEmissionController.h"
#include "game/vehicles/CarJumpChecker.h"
#include "game/vehicles/KeepUpright.h"
#include "game/vehicles/hornbtn.h"
#include "packages/vehicle/CarController.h"
#include "support/StepClock.h"

using engine::GameObject;
using engine::MaterialGlobalIlluminationFlags;
using engine::Quaternion;

namespace {

constexpr int kFps = 50;  // 0.02 s frames

class VehiclePartsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(clock);
        frames = std::make_unique<testing_support::StepClock>(clock, *world, kFps);
    }
    void Frames(int n) { frames->Frames(n); }

    // The world and the stepper refer to this clock, so it is declared first and destroyed last.
    engine::ManualClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<testing_support::StepClock> frames;
};

// A parked-style car (no body) whose brake lights use the shared "BrakeLight" material.
class BrakeEmissionTest : public VehiclePartsTest {
  protected:
    // The car stays inactive until the controller and material name are set, because activation is
    // when the material is looked up by name. The material is created first so that the lookup
    // finds it.
    void SetUp() override {
        VehiclePartsTest::SetUp();
        light = &world->Service<engine::MaterialLibrary>().GetOrCreate("BrakeLight");
        GameObject& car = world->CreateObject("Car");
        car.SetActive(false);
        controller = &car.AddComponent<CarController>();
        brakes = &car.AddComponent<BrakeEmissionController>();
        brakes->carController = controller;
        brakes->emissionMaterialName = "BrakeLight";
        car.SetActive(true);
    }
    // Both the keyword and the illumination flag must agree. A material with just one of them
    // changed is neither lit() nor dark(), so a half-done switch fails either check.
    bool lit() const {
        return light->IsKeywordEnabled("_EMISSION") &&
               light->globalIlluminationFlags == MaterialGlobalIlluminationFlags::RealtimeEmissive;
    }
    bool dark() const {
        return !light->IsKeywordEnabled("_EMISSION") &&
               light->globalIlluminationFlags == MaterialGlobalIlluminationFlags::EmissiveIsBlack;
    }

    engine::Material* light = nullptr;
    CarController* controller = nullptr;
    BrakeEmissionController* brakes = nullptr;
};

TEST_F(BrakeEmissionTest, LightsWhileBrakingAndGoesDarkAfter) {
    ASSERT_EQ(brakes->emissionMaterial, light);
    controller->brakeInput = 0.4f;
    Frames(1);
    EXPECT_TRUE(brakes->isBraking);
    EXPECT_TRUE(lit());

    controller->brakeInput = 0.0f;
    Frames(1);
    EXPECT_FALSE(brakes->isBraking);
    EXPECT_TRUE(dark());
}

TEST_F(BrakeEmissionTest, ParkedCarKeepsItsLightsAsTheyAre) {
    // With the controller disabled the brake input is ignored in both directions: full braking
    // does not light the lamps here, and releasing the brake further down does not darken lit
    // ones.
    controller->SetEnabled(false);
    controller->brakeInput = 1.0f;
    Frames(1);
    EXPECT_TRUE(dark());

    controller->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(lit());
    controller->SetEnabled(false);
    controller->brakeInput = 0.0f;
    Frames(1);
    EXPECT_TRUE(lit());
}

TEST_F(BrakeEmissionTest, WithoutAMaterialOnlyTheStateChanges) {
    // Cleared after activation has already found it. The braking state must still follow the
    // input, while the material is left untouched.
    brakes->emissionMaterial = nullptr;
    controller->brakeInput = 1.0f;
    Frames(1);
    EXPECT_TRUE(brakes->isBraking);
    EXPECT_TRUE(dark());
}

TEST_F(VehiclePartsTest, UnknownBrakeMaterialIsReported) {
    // Capture has to begin before the car is activated, since the warning is logged during
    // activation. It must give both the object's name and the quoted material name.
    engine::LogCapture log;
    GameObject& car = world->CreateObject("Van");
    car.SetActive(false);
    auto& brakes = car.AddComponent<BrakeEmissionController>();
    brakes.emissionMaterialName = "Nope";
    car.SetActive(true);
    EXPECT_EQ(brakes.emissionMaterial, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Van"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Nope\""));
    Frames(1);  // no controller: nothing to do
}

// A car carrying the jump checker with its two labels.
class JumpCheckerTest : public VehiclePartsTest {
  protected:
    void SetUp() override {
        VehiclePartsTest::SetUp();
        car = &world->CreateObject("Car");
        checker = &car->AddComponent<CarJumpChecker>();
        checker->Jump = &world->CreateObject("Jump").AddComponent<engine::Text>();
        checker->Jump->text = "Jump!";
        checker->hightCounter = &world->CreateObject("Height").AddComponent<engine::Text>();
    }
    // The checker reads the height during a frame, so each move is followed by exactly one.
    void At(float height) {
        car->transform().SetPosition({0, height, 0});
        Frames(1);
    }
    // Keeps just the messages containing "Jump!", in the order logged, so unrelated log lines
    // cannot upset the counts.
    std::vector<std::string> jumpLines() const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : log.Lines())
            if (line.message.find("Jump!") != std::string::npos) out.push_back(line.message);
        return out;
    }

    // As a member, the capture exists before SetUp builds the car, so it covers the checker's
    // whole life.
    engine::LogCapture log;
    GameObject* car = nullptr;
    CarJumpChecker* checker = nullptr;
};

TEST_F(JumpCheckerTest, EachThresholdSpeaksOnceAsTheCarClimbs) {
    struct Step {
        float height;
        const char* jumpText;
        const char* counter;
    };
    // The thresholds are 100, 200 and 500, and reaching one exactly counts. At 150 nothing new is
    // said, and dropping to 10 leaves the last text alone. The 500 step writes "Great Jump!"
    // again, so the label looks the same and just the log shows the third message.
    const Step steps[] = {
        {-2.5f, "Jump!", "-2.5"},  // below ground: the label keeps its text
        {0.0f, "", "0"},
        {99.5f, "", "99.5"},
        {100.0f, "Little Jump!", "100"},
        {150.0f, "Little Jump!", "150"},
        {200.0f, "Great Jump!", "200"},
        {10.0f, "Great Jump!", "10"},
        {500.0f, "Great Jump!", "500"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("height " + std::to_string(step.height));
        At(step.height);
        EXPECT_EQ(checker->currentHeight, step.height);
        EXPECT_EQ(checker->Jump->text, step.jumpText);
        EXPECT_EQ(checker->hightCounter->text, step.counter);
    }
    EXPECT_EQ(jumpLines(),
              (std::vector<std::string>{"Little Jump!", "Great Jump!", "Great Jump!"}));

    // With the label emptied by hand, a second climb to 600 would write to it if any threshold
    // could fire twice.
    checker->Jump->text = "";
    At(0.0f);
    At(600.0f);
    EXPECT_EQ(checker->Jump->text, "") << "nothing is said twice";
    EXPECT_EQ(jumpLines().size(), 3u);
}

TEST_F(JumpCheckerTest, OneFrameFromNinetyToSixHundredSaysEverything) {
    At(90.0f);
    EXPECT_TRUE(jumpLines().empty());
    // A single frame from 90 to 600 crosses 100, 200 and 500 together. Each must still be
    // announced, in rising order, and the label ends with the last one.
    At(600.0f);
    EXPECT_EQ(jumpLines(),
              (std::vector<std::string>{"Little Jump!", "Great Jump!", "Great Jump!"}));
    EXPECT_EQ(checker->Jump->text, "Great Jump!");
    EXPECT_TRUE(checker->hasJumped100m && checker->hasJumped200m && checker->hasJumped500m);
}

TEST_F(VehiclePartsTest, KeepUprightHoldsItsWorldRotationUnderATurningParent) {
    GameObject& car = world->CreateObject("Car");
    GameObject& marker = world->CreateObject("Marker", &car);
    auto& upright = marker.AddComponent<KeepUpright>();
    GameObject& custom = world->CreateObject("Custom", &car);
    // Held inactive while KeepRot is changed, so the new value is in place by the time the
    // component is activated.
    custom.SetActive(false);
    custom.AddComponent<KeepUpright>().KeepRot = {0, 90, 0};
    custom.SetActive(true);

    for (int i = 1; i <= 5; ++i) {
        // The parent turns on all three axes, reaching (50, 185, 25) at i = 5, so a child that
        // merely kept its local rotation would fail.
        car.transform().SetRotation(Quaternion::Euler(10.0f * i, 37.0f * i, 5.0f * i));
        Frames(1);
        EXPECT_LT(Quaternion::Angle(marker.transform().rotation(), Quaternion::Euler(0, 180, 90)),
                  0.01f);
        EXPECT_LT(Quaternion::Angle(custom.transform().rotation(), Quaternion::Euler(0, 90, 0)),
                  0.01f);
    }
    EXPECT_LT(Quaternion::Angle(upright.WantedRot, Quaternion::Euler(0, 180, 90)), 0.01f);
}

TEST_F(VehiclePartsTest, HornSoundsWhileTheButtonIsHeld) {
    GameObject& button = world->CreateObject("HornButton");
    auto& source = world->CreateObject("Horn").AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.loop = true;
    source.clip = engine::AudioClip::Synthesize("horn", engine::AudioClip::Wave::Square, 0.5f, 440);
    auto& horn = button.AddComponent<hornbtn>();

    horn.playhorn();  // no source set: nothing happens
    horn.horn = &source;
    // Called by name through reflection, which also checks that the method is registered under
    // that name.
    button.GetComponent<hornbtn>()->Type().FindMethod("playhorn")->invoke(horn, engine::Value());
    // 50 frames are 1 s, twice the length of the 0.5 s clip, so a source still playing must have
    // looped.
    Frames(50);
    EXPECT_TRUE(source.isPlaying()) << "the horn loops while held";

    horn.Type().FindMethod("stophorn")->invoke(horn, engine::Value());
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
