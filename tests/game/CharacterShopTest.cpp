/*
 * Drives the character shop scene through a headless session and checks what the player would see
 * against what is stored in the preferences. A test usually seeds the store first, then opens the
 * shop, because the selection and coins are picked up when the scene starts; after that it selects
 * cards or presses buttons and lets time run. Shop methods are called by name and buttons are
 * tapped by path, so the scene's wiring is exercised too. Adverts go to a recording component
 * whose call counts show when each load and show happens. Delayed effects are tested by stopping
 * just before and just after they are due.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/CharacterCard.h"
#include "game/frontend/CharacterSelectionManager.h"
#include "game/frontend/LoadingScreen.h"
#include "packages/sceneloader/AsyncSceneLoader.h"
#include "support/RecordingAds.h"

using engine::GameObject;

namespace {

constexpr const char* kShop = "ShopCanvas";
// Ordered by card index, not by character id: index 3 is Zoe, whose id is 7.
constexpr const char* kModelNames[] = {"Sam", "Mia", "Leo", "Zoe", "Kai"};
constexpr const char* kManager = "CharacterSelectionManager";

// Takes a card index from 0 to 4; 1 gives "CharacterStage/All_Chracter_Parent/Mia". The index is
// not checked, so a stray one would read past the array.
std::string ModelPath(int card) {
    return std::string("CharacterStage/All_Chracter_Parent/") + kModelNames[card];
}

// The shop scene as shipped: cards 0..4 sell the characters with ids 0, 3, 4, 7 and 9
// (Sam free, Mia 500, Leo 1000, Zoe 1500 after 3 adverts, Kai 2500 after 4).
class CharacterShopTest : public ::testing::Test {
  protected:
    // Loads the shop and runs its first frame (Start).
    void OpenShop() {
        ASSERT_TRUE(session.LoadScene("ZVK_Chracter_Slection"));
        session.RunFrames(1);
    }
    // An ads component that outlives scene loads, as the real one does.
    RecordingAds& AddAds() {
        // Call this before OpenShop when the opening calls matter, since the shop contacts the
        // adverts during its first frame. The returned reference stays usable across several
        // OpenShop calls because the object is kept through scene loads.
        GameObject& object = session.world().CreateObject("Ads");
        session.world().DontDestroyOnLoad(object);
        return object.AddComponent<RecordingAds>();
    }

    // Looked up afresh on each call, because loading the scene again replaces the shop's objects
    // and a kept reference would dangle. The shop has to be open.
    CharacterSelectionManager& manager() {
        return *session.FindObject(kShop)->GetComponent<CharacterSelectionManager>();
    }
    GameObject& Object(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Asks for activity in the hierarchy, so an object under a hidden parent counts as inactive
    // even if its own switch is on.
    bool Active(const std::string& path) { return Object(path).activeInHierarchy(); }
    std::string TextAt(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->text;
    }
    // Calls by component and method name, the way scene wiring does. An empty string means the
    // call went through; other text is reported as the failure.
    void Select(int index) {
        ASSERT_EQ(session.Call(kShop, std::string(kManager) + ".SelectCharacter", index), "");
    }
    void Press(const std::string& method) {
        ASSERT_EQ(session.Call(kShop, std::string(kManager) + "." + method), "");
    }
    // Marks something unsaved, so that a later HasUnsavedChanges() == false proves a flush.
    void DirtyStore() {
        // The probe key is used by nothing else in these tests, so it dirties the store without
        // changing the shop's state.
        session.prefs().SetInt("ShopTestProbe", 1);
        ASSERT_TRUE(session.prefs().HasUnsavedChanges());
    }

    app::HeadlessSession session;
};

TEST_F(CharacterShopTest, FreshStoreOwnsSelectsAndShowsTheFirstCard) {
    RecordingAds& ads = AddAds();
    OpenShop();

    EXPECT_EQ(PrefsManager::GetCharacter(0), 1);
    EXPECT_EQ(manager().selectedCharacterIndex, 0);
    EXPECT_TRUE(Active("CharacterStage/All_Chracter_Parent/Sam"));
    for (const char* other : {"Mia", "Leo", "Zoe", "Kai"})
        EXPECT_FALSE(Active(std::string("CharacterStage/All_Chracter_Parent/") + other));
    EXPECT_TRUE(Active("ShopCanvas/StatsPanel"));

    EXPECT_TRUE(Active("ShopCanvas/Actions/SelectButton"));
    EXPECT_FALSE(Active("ShopCanvas/Actions/BuyButton"));
    EXPECT_FALSE(Active("ShopCanvas/Actions/FreeTryButton"));
    EXPECT_FALSE(Active("ShopCanvas/Cards/Card0/Lock"));
    EXPECT_TRUE(Active("ShopCanvas/Cards/Card0/Highlight"));
    for (int i = 1; i < 5; ++i) {
        const std::string card = "ShopCanvas/Cards/Card" + std::to_string(i);
        EXPECT_TRUE(Active(card + "/Lock")) << card;
        EXPECT_FALSE(Active(card + "/Highlight")) << card;
    }
    EXPECT_EQ(TextAt("ShopCanvas/CoinBadge/CoinText"), "0");

    EXPECT_EQ(ads.Count("showBanner1"), 1);
    EXPECT_EQ(ads.Count("showBanner2"), 1);
    EXPECT_EQ(ads.Count("hideBigBanner"), 1);
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 1);  // the flag is 1 on a fresh store

    // The free character is written, and flushed, on every load of the states.
    DirtyStore();
    Press("LoadCharacterStates");
    EXPECT_FALSE(session.prefs().HasUnsavedChanges());
}

// Stored id 7 belongs to the card at index 3. Were the id taken as a position, it would point past
// the five cards.
TEST_F(CharacterShopTest, StoredSelectionIsFoundByIdNotPosition) {
    // Both values must be stored before the shop opens, since they are read while it starts.
    PrefsManager::SetSelectedCharacter(7);
    PrefsManager::SetCoinsValue(40);
    OpenShop();

    EXPECT_EQ(manager().selectedCharacterIndex, 3);
    EXPECT_TRUE(Active("CharacterStage/All_Chracter_Parent/Zoe"));
    EXPECT_FALSE(Active("CharacterStage/All_Chracter_Parent/Sam"));
    EXPECT_TRUE(Active("ShopCanvas/Actions/BuyButton"));
    EXPECT_TRUE(Active("ShopCanvas/Actions/FreeTryButton"));
    EXPECT_FALSE(Active("ShopCanvas/Actions/SelectButton"));
    EXPECT_EQ(TextAt("ShopCanvas/Actions/BuyButton/Label"), "BUY: 1500");
    EXPECT_EQ(TextAt("ShopCanvas/Actions/FreeTryButton/Progress"), "0/3");
    EXPECT_EQ(TextAt("ShopCanvas/CoinBadge/CoinText"), "40");
    EXPECT_TRUE(Active("ShopCanvas/Cards/Card3/Highlight"));
    EXPECT_FALSE(Active("ShopCanvas/Cards/Card0/Highlight"));
}

TEST_F(CharacterShopTest, SelectedIdWithoutACardShowsNothingUntilACardIsPicked) {
    PrefsManager::SetSelectedCharacter(5);  // no card sells character 5
    PrefsManager::SetCoinsValue(75);
    OpenShop();

    EXPECT_EQ(manager().selectedCharacterIndex, -1);
    for (const char* model : {"Sam", "Mia", "Leo", "Zoe", "Kai"})
        EXPECT_FALSE(Active(std::string("CharacterStage/All_Chracter_Parent/") + model));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Active("ShopCanvas/Cards/Card" + std::to_string(i) + "/Highlight"));
    EXPECT_EQ(TextAt("ShopCanvas/CoinBadge/CoinText"), "75");
    // Opening with an unknown id must leave it stored, not replace it with a default.
    EXPECT_EQ(PrefsManager::GetSelectedCharacter(), 5);

    // Nothing is shown, so the shop's buttons have nothing to act on.
    Press("BuyCharacter");
    // With index -1 there is no price to charge, so the balance of 75 has to stay whole.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 75);
    Press("buyWithAd");
    session.RunRealSeconds(2.5);
    EXPECT_FALSE(Active("ShopCanvas/AdBrakepanel"));

    Select(2);
    EXPECT_EQ(PrefsManager::GetSelectedCharacter(), 4);
    EXPECT_TRUE(Active("CharacterStage/All_Chracter_Parent/Leo"));
}

TEST_F(CharacterShopTest, SelectingStoresTheIdFlushesAndIgnoresRepeatsAndStrayIndices) {
    OpenShop();
    // Dirtied after opening, because the opening itself flushes the store and would hide whether
    // Select does.
    DirtyStore();
    Select(2);
    EXPECT_EQ(PrefsManager::GetSelectedCharacter(), 4);
    EXPECT_FALSE(session.prefs().HasUnsavedChanges());
    EXPECT_TRUE(session.log().Contains("Character Selected: 4"));
    EXPECT_TRUE(Active("CharacterStage/All_Chracter_Parent/Leo"));
    EXPECT_FALSE(Active("CharacterStage/All_Chracter_Parent/Sam"));
    EXPECT_TRUE(Active("ShopCanvas/Cards/Card2/Highlight"));
    EXPECT_FALSE(Active("ShopCanvas/Cards/Card0/Highlight"));
    EXPECT_TRUE(Active("ShopCanvas/Cards/Card2/Lock"));  // a locked character can be shown

    // The card already shown: no write.
    PrefsManager::SetSelectedCharacter(99);
    // The planted 99 matches no card, so it survives only if the repeated selection returns before
    // writing.
    Select(2);
    EXPECT_EQ(PrefsManager::GetSelectedCharacter(), 99);

    // Indices from scene wiring that name no card change nothing.
    for (int stray : {5, 12, -3}) {
        Select(stray);
        EXPECT_EQ(manager().selectedCharacterIndex, 2) << stray;
    }
    // The 99 planted earlier is still there, so the stray indices wrote nothing either.
    EXPECT_EQ(PrefsManager::GetSelectedCharacter(), 99);
}

TEST_F(CharacterShopTest, BuyingWithCoins) {
    // One purchase: the card index to select, the character id it sells, the coins beforehand,
    // whether the purchase succeeds, and the coins left.
    struct Case {
        int card, id, coins;
        bool bought;
        int coinsAfter;
    };
    // The rows cover an exact price (500 - 500 = 0), change left over (1700 - 1000 = 700), one
    // coin short (499 against 500), and an empty purse.
    for (const Case& c : {Case{1, 3, 500, true, 0}, Case{2, 4, 1700, true, 700},
                          Case{1, 3, 499, false, 499}, Case{4, 9, 0, false, 0}}) {
        SCOPED_TRACE("card " + std::to_string(c.card) + " with " + std::to_string(c.coins));
        // The passes share one session, so the store is wiped each time. Otherwise Mia, bought in
        // the first pass, would already be owned in the third, which expects a refusal.
        session.prefs().DeleteAll();
        PrefsManager::SetCoinsValue(c.coins);
        OpenShop();
        Select(c.card);
        GameObject& model = Object(ModelPath(c.card));
        // A bare controller with just the trigger and one state replaces the model's own. It is
        // given no transition that uses the trigger, so GetBool can still read it as set after the
        // purchase.
        auto controller = std::make_shared<engine::AnimatorController>("ShopTestUnlock");
        controller->AddTrigger("Unlock");
        controller->AddState("Idle");
        model.GetComponent<engine::Animator>()->SetController(controller);

        // Must follow Select, which flushes the store; otherwise the check after the purchase
        // would prove nothing about buying.
        DirtyStore();
        Press("BuyCharacter");
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.coinsAfter);
        EXPECT_EQ(TextAt("ShopCanvas/CoinBadge/CoinText"), std::to_string(c.coinsAfter));
        if (c.bought) {
            EXPECT_EQ(PrefsManager::GetCharacter(c.id), 1);
            EXPECT_FALSE(session.prefs().HasUnsavedChanges());
            EXPECT_TRUE(model.GetComponent<engine::Animator>()->GetBool("Unlock"));
            EXPECT_TRUE(Active("ShopCanvas/Actions/SelectButton"));
            EXPECT_FALSE(Active("ShopCanvas/Actions/BuyButton"));
            EXPECT_FALSE(Active("ShopCanvas/Cards/Card" + std::to_string(c.card) + "/Lock"));
            EXPECT_FALSE(Active("ShopCanvas/NoCaash"));
            // The celebration starts 2 s later and lasts 3 s of real time.
            session.RunGameSeconds(1.9);
            EXPECT_FALSE(Active("ShopCanvas/CongratesPanel"));
            // Brings the total to 2.1 s, just past the 2 s delay; the extra frame lets the due
            // step take effect.
            session.RunGameSeconds(0.2);
            session.RunFrames(1);
            EXPECT_TRUE(Active("ShopCanvas/CongratesPanel"));
            EXPECT_TRUE(Active("CharacterStage/UnlockEffect"));
            session.RunRealSeconds(3.1);
            EXPECT_FALSE(Active("ShopCanvas/CongratesPanel"));
            EXPECT_FALSE(Active("CharacterStage/UnlockEffect"));
        } else {
            // Checks for the key rather than its value: a refused purchase must not write even a
            // 0.
            EXPECT_FALSE(session.prefs().HasKey("Character_" + std::to_string(c.id)));
            EXPECT_TRUE(session.log().Contains("Not enough currency!"));
            EXPECT_TRUE(Active("ShopCanvas/NoCaash"));
            EXPECT_TRUE(Active("ShopCanvas/Actions/BuyButton"));
            EXPECT_EQ(session.Tap("ShopCanvas/NoCaash/Box/OkButton"), "");
            EXPECT_FALSE(Active("ShopCanvas/NoCaash"));
        }
    }
}

TEST_F(CharacterShopTest, AdvertUnlockAfterTargetPressesKeepsTheBalance) {
    RecordingAds& ads = AddAds();
    PrefsManager::SetCoinsValue(123);
    OpenShop();
    Select(1);  // Mia, id 3: 2 adverts
    // Opening the shop already requested an advert, so the record is emptied to make the counts
    // below start at zero.
    ads.calls.clear();

    ASSERT_EQ(session.Tap("ShopCanvas/Actions/FreeTryButton"), "");
    // The first request goes out with the tap itself, before time runs.
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 1);
    session.RunRealSeconds(0.1);
    EXPECT_TRUE(Active("ShopCanvas/AdBrakepanel"));
    // At 0.1 s the break panel is up but the advert has not been shown; it follows about a second
    // after the tap.
    EXPECT_EQ(ads.Count("showInterstitialAD"), 0);
    PrefsManager::SetInterInt(5);  // proves the show writes the flag
    session.RunRealSeconds(1.0);
    EXPECT_FALSE(Active("ShopCanvas/AdBrakepanel"));
    EXPECT_EQ(ads.Count("showInterstitialAD"), 1);
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    // At 1.1 s the press has been counted: one of the two adverts Mia needs, so she is still
    // locked.
    EXPECT_EQ(TextAt("ShopCanvas/Actions/FreeTryButton/Progress"), "1/2");
    EXPECT_EQ(PrefsManager::GetCharacter(3), 0);
    session.RunRealSeconds(1.1);
    // At 2.2 s in total another advert has been requested, ready for the next press.
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 2);

    ASSERT_EQ(session.Tap("ShopCanvas/Actions/FreeTryButton"), "");
    session.RunRealSeconds(1.2);
    EXPECT_EQ(ads.Count("showInterstitialAD"), 2);
    EXPECT_EQ(PrefsManager::GetCharacter(3), 1);
    // The unlock is paid for with adverts, so the 123 coins stay untouched.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 123);
    EXPECT_EQ(TextAt("ShopCanvas/Actions/FreeTryButton/Progress"), "2/2");
    EXPECT_TRUE(Active("ShopCanvas/Actions/SelectButton"));
    EXPECT_FALSE(Active("ShopCanvas/Actions/FreeTryButton"));
    // The card's own count goes back to 0 on unlocking, although the label still reads "2/2".
    EXPECT_EQ(
        session.FindObject("ShopCanvas/Cards/Card1")->GetComponent<CharacterCard>()->currentAd, 0);
}

TEST_F(CharacterShopTest, AdvertPressesCountWithoutAnAdsComponent) {
    OpenShop();
    Select(3);  // Zoe: 3 adverts
    for (int press = 1; press <= 2; ++press) {
        Press("buyWithAd");
        // Runs long enough for the whole advert sequence, about 2.1 s, to finish before the next
        // press.
        session.RunRealSeconds(2.2);
    }
    // Two presses are counted although no component is there to show an advert; one short of
    // three, so Zoe stays locked.
    EXPECT_EQ(TextAt("ShopCanvas/Actions/FreeTryButton/Progress"), "2/3");
    EXPECT_EQ(PrefsManager::GetCharacter(7), 0);
}

TEST_F(CharacterShopTest, AdvertProgressStartsAgainOnTheNextVisit) {
    OpenShop();
    Select(1);
    Press("buyWithAd");
    session.RunRealSeconds(1.2);
    EXPECT_EQ(TextAt("ShopCanvas/Actions/FreeTryButton/Progress"), "1/2");

    // Progress lives on the card in the scene, not in the store, so the reload drops it while the
    // selected id persists: 1/2 becomes 0/2.
    OpenShop();  // the stored selection brings Mia back
    EXPECT_EQ(manager().selectedCharacterIndex, 1);
    EXPECT_EQ(TextAt("ShopCanvas/Actions/FreeTryButton/Progress"), "0/2");
    EXPECT_EQ(PrefsManager::GetCharacter(3), 0);
}

TEST_F(CharacterShopTest, LeavingForTheMenuOrTheModes) {
    // Each way out is paired with the value it stores for the next screen: 1 for going back, 2 for
    // both routes to the modes.
    struct Case {
        const char* button;
        float entryValue;
    };
    RecordingAds& ads = AddAds();
    for (const Case& c :
         {Case{"ShopCanvas/BackButton", 1.0f}, Case{"ShopCanvas/Actions/ModeButton", 2.0f},
          Case{"ShopCanvas/Actions/SelectButton", 2.0f}}) {
        SCOPED_TRACE(c.button);
        // On a wiped store the free first card is owned and selected, which is what makes
        // SelectButton active and tappable in the last pass.
        session.prefs().DeleteAll();
        OpenShop();
        // Keep the shop loaded long enough to see its delayed advert, and keep the loading
        // panel's own advert break out of the counts.
        GameObject& loading = Object("LoadingCanvas/Loading");
        loading.GetComponent<LoadingScreen>()->SetEnabled(false);
        auto* loader = loading.GetComponentInChildren<AsyncSceneLoader>(true);
        ASSERT_NE(loader, nullptr);
        // Thirty seconds far outlasts the roughly 5.1 s each pass runs, so the shop is not
        // unloaded before its advert appears.
        loader->loadSeconds = 30.0f;
        // The same recorder serves the three passes, so earlier calls are dropped after opening
        // and before the tap.
        ads.calls.clear();

        ASSERT_EQ(session.Tap(c.button), "");
        EXPECT_FLOAT_EQ(PrefsManager::GetMoveFromChracterSlection(), c.entryValue);
        EXPECT_TRUE(Active("LoadingCanvas/Loading"));
        EXPECT_TRUE(loader->loading());
        EXPECT_EQ(ads.Count("loadInterstitialAD"), 1);
        session.RunRealSeconds(1.05);
        // One request comes at the tap and another about a second later, both before the break
        // panel opens.
        EXPECT_EQ(ads.Count("loadInterstitialAD"), 2);

        session.RunGameSeconds(1.9);  // 2.95 s after the tap
        EXPECT_FALSE(Active("ShopCanvas/AdBrakepanel"));
        // Brings the total to 3.05 s after the tap, just past the 3 s delay.
        session.RunGameSeconds(0.1);
        session.RunFrames(1);
        EXPECT_TRUE(Active("ShopCanvas/AdBrakepanel"));
        // As with the free try, the panel comes first and the advert is shown about a second
        // later.
        EXPECT_EQ(ads.Count("showInterstitialAD"), 0);
        session.RunRealSeconds(1.0);
        EXPECT_EQ(ads.Count("showInterstitialAD"), 1);
        EXPECT_EQ(PrefsManager::GetInterInt(), 1);
        EXPECT_FALSE(Active("ShopCanvas/AdBrakepanel"));
        session.RunRealSeconds(1.05);
        // The third request follows the show by about a second, again preparing the next advert.
        EXPECT_EQ(ads.Count("loadInterstitialAD"), 3);
    }
}

}  // namespace
