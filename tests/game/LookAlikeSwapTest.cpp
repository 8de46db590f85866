// The town's look-alikes in the shipped gameplay scene: stepping into one's zone offers the
// swap on the HUD, and the change-character button swaps to that look-alike's character.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "support/FreePlayScene.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Fixture that loads the gameplay scene once per test. The constructor keeps the load result in
// loaded instead of asserting, since a fatal gtest assertion cannot be used in a constructor. Each
// test therefore has to begin with ASSERT_TRUE(loaded).
class LookAlikeSwap : public ::testing::Test {
  protected:
    LookAlikeSwap() {
        // Stored before LoadScene so that the scene starts with these values. The spelling
        // matters: the menu stores "Free", and IsFreeMode is false for that.
        PrefsManager::SetGameMode("free");
        PrefsManager::SetRateUs(1.0f);
        loaded = session.LoadScene("ZVK_GamePlay");
        session.RunFrames(1);
        session.RunGameSeconds(3.5);  // past the start-up fade
    }

    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    // Follows TpsPlayer on every call, so after a swap it returns the new character. A reference
    // kept from before the swap still means the old one.
    GameObject& Walker() { return *ZVK_LevelManager::instace->TpsPlayer; }
    // Puts the walking character down at the zone and lets physics notice.
    void StepInto(const std::string& lookAlike) {
        // A teleport to 0.6 beside the target and slightly above it. The overlap is noticed during
        // the following 0.2 game seconds, so the HUD should not be checked before they have run.
        Walker().transform().SetPosition(Object(lookAlike).transform().position() +
                                         Vector3{0.6f, 0.05f, 0.0f});
        session.RunGameSeconds(0.2);
    }
    // Taps the way a finger would: the topmost UI element at the button's centre has to be the
    // button or something inside it. The assertion leaves only this helper, so after a failure the
    // calling test carries on without the tap.
    void Click(const std::string& path) {
        engine::UiInput& ui = session.world().Service<engine::UiInput>();
        const auto centre =
            Object(path).GetComponent<engine::RectTransform>()->ScreenRect().center();
        GameObject* hit = ui.Raycast(centre);
        const std::string on = hit ? hit->Path() : "nothing";
        // rfind from position 0 is a prefix test. The added slash lets a child such as
        // "ManChange/Icon" pass but not a sibling such as "ManChange2".
        ASSERT_TRUE(on == path || on.rfind(path + "/", 0) == 0) << path << " is covered by " << on;
        ui.TapAt(centre);
    }

    app::HeadlessSession session;
    bool loaded = false;
};

TEST_F(LookAlikeSwap, TheChangeButtonSwapsToTheLookAlikesCharacterWhereThePlayerStands) {
    ASSERT_TRUE(loaded) << ::testing::PrintToString(session.loadErrors());
    ASSERT_EQ(Walker().name(), "Sam");
    EXPECT_FALSE(Shown("Town/LookAlikes/Character0")) << "the played character's look-alike";
    EXPECT_FALSE(Shown("HUD/TpsControle/ManChange"));

    StepInto("Town/LookAlikes/Character3");
    ASSERT_TRUE(Shown("HUD/TpsControle/ManChange"));
    // A copy taken before the swap, because Walker() means another object afterwards.
    const Vector3 stood = Walker().transform().position();
    Click("HUD/TpsControle/ManChange");
    session.RunRealSeconds(1.2);  // the advert break

    GameObject& zoe = Object("Player/Characters/Zoe");
    EXPECT_EQ(&Walker(), &zoe);
    EXPECT_TRUE(zoe.activeInHierarchy());
    EXPECT_FALSE(Shown("Player/Characters/Sam"));
    // The 0.3 limit is below the 0.6 offset used by StepInto, so a Zoe left standing on the zone's
    // own spot would fail.
    EXPECT_LT((zoe.transform().position() - stood).magnitude(), 0.3f);
    // The game manager and the level manager each hold a pointer to the walking character, and
    // both have to move to Zoe.
    EXPECT_EQ(ZVK_GameManager::Instance->TPSPlayer, &zoe);
    EXPECT_FALSE(Shown("Town/LookAlikes/Character3")) << "Zoe left her spot";
    EXPECT_TRUE(Shown("Town/LookAlikes/Character0")) << "Sam's look-alike is back";
    EXPECT_FALSE(Shown("HUD/TpsControle/ManChange"));
    EXPECT_TRUE(Shown("HUD/TpsControle"));
}

TEST_F(LookAlikeSwap, EveryLookAlikeOffersItsButtonAndTakesItAwayAgain) {
    ASSERT_TRUE(loaded) << ::testing::PrintToString(session.loadErrors());
    struct Case {
        std::string lookAlike;
        const char* button;
    };
    // All rows share one session, so each has to end outside its zone. Character0 is left out
    // because it is hidden while Sam is played.
    const Case cases[] = {
        {"Town/LookAlikes/Character1", "HUD/TpsControle/ManChange"},
        {"Town/LookAlikes/Character4", "HUD/TpsControle/ManChange"},
        {"Town/LookAlikes/Dog1", "HUD/TpsControle/AnimalChange"},  // Dog0's follows the player
        {"Town/LookAlikes/Dog2", "HUD/TpsControle/AnimalChange"},
    };
    for (const Case& c : cases) {
        StepInto(c.lookAlike);
        EXPECT_TRUE(Shown(c.button)) << c.lookAlike;
        // The spawn point serves as a place away from the zones; the same helper is used to leave.
        StepInto("Town/SpawnPoints/Player");
        EXPECT_FALSE(Shown(c.button)) << c.lookAlike;
    }
    // Leaving a zone does not reset the number, and the two dog rows after Character4 do not
    // overwrite it. Moving the rows around can change the expected value.
    EXPECT_EQ(ZVK_LevelManager::instace->CureentChracter, 4) << "the last character zone";
}

// Each character's animator runs its IK pass, which pins the right hand and both feet to the
// character's own targets, so they go where the character goes.
TEST_F(LookAlikeSwap, TheWalkersHandAndFeetArePinnedToItsOwnTargets) {
    ASSERT_TRUE(loaded) << ::testing::PrintToString(session.loadErrors());
    auto* animator = Walker().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const struct {
        engine::AvatarIKGoal goal;
        const char* target;
    } pins[] = {{engine::AvatarIKGoal::RightHand, "RightHand"},
                {engine::AvatarIKGoal::RightFoot, "RightFoot"},
                {engine::AvatarIKGoal::LeftFoot, "LeftFoot"}};
    for (const auto& pin : pins) {
        const Vector3 target = Object("Player/Characters/Sam/IKTargets/" + std::string(pin.target))
                                   .transform()
                                   .position();
        // Both positions are compared in world space, with 0.05 allowed between the animator's
        // goal and the target object.
        EXPECT_LT((animator->GetIKPosition(pin.goal) - target).magnitude(), 0.05f) << pin.target;
        EXPECT_EQ(animator->GetIKPositionWeight(pin.goal), 1.0f) << pin.target;
    }
    // The left hand has no row in the table: its rotation weight is checked, but no position
    // target.
    EXPECT_EQ(animator->GetIKRotationWeight(engine::AvatarIKGoal::LeftHand), 1.0f);
}

}  // namespace
