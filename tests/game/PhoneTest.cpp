// The walking character's phone and its screens in a small gameplay scene: opening and closing
// on foot and in a car, the ringing call, the home and back buttons, the playlist, the map.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/player/Mobilemanger.h"
#include "game/player/PlayerPhone.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/ThirdPersonInput.h"
#include "support/StepClock.h"

using engine::GameObject;

namespace {

// Assembles the scene by hand on a manual clock, so time passes only when a test steps it. Most
// tests call the phone and its screens directly and check the HUD, walker, car and stored mission
// they affect.
class PhoneTest : public ::testing::Test {
  protected:
    // The order counts. Preferences come first so that later objects meet the in-memory store, the
    // HUD precedes every Panel() call that relies on it as parent, and the walker precedes the
    // screens, which are attached to its phone.
    void SetUp() override {
        engine::Prefs::SetCurrent(store.get());
        world.SetPreferenceStore(store.get());
        // Lower case is needed: PrefsManager::IsFreeMode() does not accept the default "Free".
        PrefsManager::SetGameMode("free");
        engine::Time::SetTimeScale(1.0f);
        MakeHud();
        MakeWalker();
        car = &world.CreateObject("Car");
        // Kinematic, so physics does not move the car while its drag values are being checked.
        car->AddComponent<engine::Rigidbody>().isKinematic = true;
        game = &world.CreateObject("GameManager").AddComponent<ZVK_GameManager>();
        game->TPSPlayer = walker;
        game->CurrentCar = car;
        game->CarPanelBase = Panel("CarPanelBase");
        MakeMissions();
        MakeScreens();
        frames.Frames(1);
    }
    // Time scale and current store are static and outlive the fixture. Without the reset, the 0.1
    // left by the call test would carry over, and Prefs would keep a pointer to a destroyed store.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Prefs::SetCurrent(nullptr);
    }

    // Without a parent given, the panel goes under the HUD, so hud must be set before. It starts
    // hidden so that a visible panel is the work of the code under test.
    GameObject* Panel(const char* name, GameObject* parent = nullptr) {
        GameObject& panel = world.CreateObject(name, parent ? parent : hud);
        panel.SetActive(false);
        return &panel;
    }
    void MakeHud() {
        hud = &world.CreateObject("HUD");
        ui = &hud->AddComponent<ZVK_UiManager>();
        // Created active, unlike the panels below, because opening the phone is expected to hide
        // it and closing to bring it back.
        ui->TpsControle = &world.CreateObject("TpsControle", hud);
        ui->controls = Panel("controls");
        ui->Pause = Panel("Pause");
        ui->CallPanel = Panel("CallPanel");
        ui->AdBrakepanel = Panel("AdBrakepanel");
        ui->LoadingMission = Panel("LoadingMission");
    }
    void MakeWalker() {
        walker = &world.CreateObject("Walker");
        auto controller = std::make_shared<engine::AnimatorController>("Walker");
        // Sitting() reads this parameter, so the controller must declare it under the same name.
        controller->AddBool("SitBike");
        walker->AddComponent<engine::Animator>().SetController(controller);
        input = &walker->AddComponent<ThirdPersonInput>();
        walking = &walker->AddComponent<ThirdPersonController>();
        phone = &walker->AddComponent<PlayerPhone>();
        phone->mobile = Panel("HandPhone", walker);
    }
    void MakeMissions() {
        GameObject& manager = world.CreateObject("Missions");
        missions = &manager.AddComponent<ZVK_OpenWorldManager>();
        for (const char* statement : {"Bring the van to the garage", "Race to the plaza"}) {
            GameObject& mission = world.CreateObject("Mission", &manager);
            mission.SetActive(false);
            auto& properties = mission.AddComponent<_LevelProperties_Old>();
            properties.LevelStatment = statement;
            missions->AllMission.push_back(&properties);
        }
        // Kept equal to the length of the list, which makes 0 and 1 the valid mission numbers.
        missions->TotalMisson = 2;
    }
    void MakeScreens() {
        GameObject& screens = world.CreateObject("PhoneScreens");
        // The screens start inactive, as with a phone that is put away. The phone and the screen
        // manager both point to this one object, so either can show or hide it.
        screens.SetActive(false);
        phone->uimobile = &screens;
        phones = &screens.AddComponent<Mobilemanger>();
        phones->Mainbar = &world.CreateObject("Mainbar", &screens);
        phones->mobile = &screens;
        // One row more than there are missions, to leave a spare that the list must hide. Each
        // label has a row of its own because hiding is checked on the label's parent.
        for (int i = 0; i < 3; ++i) {
            GameObject& row = world.CreateObject("Row", &screens);
            phones->missionStatements.push_back(
                &world.CreateObject("Label", &row).AddComponent<engine::Text>());
        }
        phones->songDetails = {"One", "Two", "Three"};
        // Three default entries to match the three titles; the playlist test needs only the count,
        // not real clips.
        phones->songs.resize(3);
    }
    bool Sitting() const { return walker->GetComponent<engine::Animator>()->GetBool("SitBike"); }
    void Drive() { game->TpsStatus = PlayerStatus::CarDriving; }

    // Members are built in this order and destroyed in reverse: the world needs the clock, and the
    // stepper needs both. The store comes first so that it outlives the world that uses it.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::ManualClock clock;
    engine::World world{clock};
    testing_support::StepClock frames{clock, world, 50};
    GameObject* hud = nullptr;
    ZVK_UiManager* ui = nullptr;
    GameObject* walker = nullptr;
    ThirdPersonInput* input = nullptr;
    ThirdPersonController* walking = nullptr;
    PlayerPhone* phone = nullptr;
    GameObject* car = nullptr;
    ZVK_GameManager* game = nullptr;
    ZVK_OpenWorldManager* missions = nullptr;
    Mobilemanger* phones = nullptr;
};

// Despite its name, the input flag opens the phone. The next frame consumes it, so one press opens
// the phone once.
TEST_F(PhoneTest, ThePhoneFlagOpensItOnFootAndClosingLeavesTheWalkerAtSpeedFour) {
    input->SitOnBikeInput(true);
    frames.Frames(1);
    EXPECT_FALSE(input->sitOnBike);  // used up
    EXPECT_TRUE(phone->IsOpen());
    EXPECT_TRUE(phone->mobile->activeSelf());
    EXPECT_TRUE(Sitting());
    // Speed zero holds the walker still while the phone is out.
    EXPECT_FLOAT_EQ(walking->MoveSpeed, 0.0f);
    EXPECT_FALSE(ui->TpsControle->activeSelf());  // the HUD is hidden

    phone->OffMobile();
    EXPECT_FALSE(phone->IsOpen());
    EXPECT_FALSE(phone->mobile->activeSelf());
    EXPECT_FALSE(Sitting());
    EXPECT_TRUE(ui->TpsControle->activeSelf());
    EXPECT_FLOAT_EQ(walking->MoveSpeed, 4.0f);
}

TEST_F(PhoneTest, InACarThePhoneBrakesItWithDragAndClosingLetsItGo) {
    Drive();
    auto* body = car->GetComponent<engine::Rigidbody>();
    phone->SitOnBike();
    EXPECT_TRUE(phone->IsOpen());
    EXPECT_FALSE(phone->mobile->activeSelf());  // no phone in the hand while driving
    // Drag is what holds the car while the phone is open, so both values have to return to 0 or
    // the car would stay slowed after closing.
    EXPECT_FLOAT_EQ(body->drag, 20.0f);
    EXPECT_FLOAT_EQ(body->angularDrag, 50.0f);
    phone->OffMobile();
    EXPECT_FLOAT_EQ(body->drag, 0.0f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.0f);

    // Through the map the screens go without closing; closing the map lets the car go too.
    phone->SitOnBike();
    phones->OnMap();
    EXPECT_FALSE(phone->IsOpen());
    // The release comes from the manager here, since OffMobile() is not called on this path.
    game->OffBigMap();
    EXPECT_FLOAT_EQ(body->drag, 0.0f);
}

TEST_F(PhoneTest, ACallDuringThePauseResumesAndThenRunsAtATenth) {
    // With two missions the valid numbers are 0 and 1, so the call has to turn 2 back into 0, as
    // the last check shows.
    PrefsManager::SetCurrentMission(2);  // past the last mission
    ui->Pause->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
    phone->SitOnBike();
    phone->CallMission();
    EXPECT_FALSE(ui->Pause->activeSelf());
    EXPECT_FALSE(phone->IsOpen());  // the phone screens made way for the call
    EXPECT_TRUE(ui->CallPanel->activeSelf());
    // Only the screens close. The walker keeps the phone pose and the phone in hand for the call.
    EXPECT_TRUE(Sitting());
    EXPECT_TRUE(phone->mobile->activeSelf());
    // Neither the pause's 0 nor the normal 1: the slowdown has to be what remains after resuming.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_FALSE(ui->TpsControle->activeSelf());
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 0);
}

// The same button has two meanings, decided by IsManBar: from any other screen shown here it
// returns home, and from home it closes the phone.
TEST_F(PhoneTest, BackGoesHomeFirstAndClosesThePhoneFromHome) {
    phone->SitOnBike();
    phones->OnMission();
    EXPECT_TRUE(phones->missionBar);
    // Opening a screen must clear the flags of the others, or the back button would misjudge where
    // it is.
    EXPECT_FALSE(phones->IsManBar || phones->Isprofilebar || phones->musicBar);
    EXPECT_FALSE(phones->Mainbar->activeSelf());
    phones->OnBack();
    EXPECT_TRUE(phones->IsManBar);
    EXPECT_TRUE(phones->Mainbar->activeSelf());
    EXPECT_TRUE(phone->IsOpen());
    phones->OnBack();
    EXPECT_FALSE(phone->IsOpen());
    EXPECT_TRUE(ui->TpsControle->activeSelf());
}

TEST_F(PhoneTest, TheMissionListShowsEachStatementAndHidesRowsPastTheLastMission) {
    phone->SitOnBike();
    phones->OnMission();
    EXPECT_EQ(phones->missionStatements[0]->text, "Bring the van to the garage");
    EXPECT_EQ(phones->missionStatements[1]->text, "Race to the plaza");
    // The third row has no mission behind it, and the whole row is hidden, not just its label.
    EXPECT_FALSE(phones->missionStatements[2]->transform().parent()->gameObject().activeSelf());
}

TEST_F(PhoneTest, AChosenMissionPutsThePhoneAwayAndLoadsItAfterTheAdvertBreak) {
    phone->SitOnBike();
    phones->OnMission();
    phones->ChooseMission(1);
    EXPECT_FALSE(phone->IsOpen());
    EXPECT_TRUE(ui->AdBrakepanel->activeSelf());
    // The advert panel appears at once, but the load is checked only after 1.1 seconds, when the
    // break is over. A fresh store reads mission 0, so the 1 below must come from the choice.
    frames.RealSeconds(1.1);
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 1);
    EXPECT_TRUE(ui->LoadingMission->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// With three songs the index runs from 0 to 2: back from 0 gives 2, forward from 2 gives 0, then
// 1.
TEST_F(PhoneTest, ThePlaylistWrapsBothWays) {
    phones->PlayPrevious();
    EXPECT_EQ(phones->currentSongIndex, 2);
    phones->PlayNext();
    EXPECT_EQ(phones->currentSongIndex, 0);
    phones->PlayNext();
    EXPECT_EQ(phones->currentSongIndex, 1);
}

}  // namespace
