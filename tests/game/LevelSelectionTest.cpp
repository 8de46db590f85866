/*
 * Drives the level-selection screen through a headless session and checks which tiles, panels and
 * locks show, what gets stored in the preferences and when the gameplay scene loads. The fixture
 * writes a small content folder, starts a session on it and deletes the folder afterwards. A test
 * usually stores unlock counters first, then opens the canvas, picks a mode and reads the looks
 * back, because tiles take their counter when their panel becomes active. Preferences are the
 * state shared between the test and the screen, so tests that loop over several counters wipe them
 * on each pass.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/ZVK_LevelSelection.h"
#include "game/frontend/ZVK_LvlLocking.h"
#include "game/gameplay/ZVK_Data.h"
#include "packages/sceneloader/AsyncSceneLoader.h"
#include "support/RecordingAds.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// The shipped level-selection and loading fragments, next to a stand-in for the showroom
// (whose vehicle selection owns the canvases and starts the levels), in a content folder of
// their own so that the rest of the main menu does not take part.
constexpr const char* kMenuScene = R"({
  "objects": [
    {"include": "mainmenu/levels.json"},
    {"include": "common/loading.json"},
    {"name": "Garage"},
    {"name": "Menu"},
    {
      "name": "SelectionCanvas",
      "components": [{"type": "ZVK_PlayerSelection", "fields": {
        "dogSelectionCanvas": {"ref": "Garage"},
        "menuCanvas": {"ref": "Menu"},
        "levelSelectionCanvas": {"ref": "LevelCanvas"},
        "LOADING": {"ref": "LoadingCanvas/Loading"}
      }}]
    }
  ]
})";

// These names are the ones the code loads by: the tests ask for ZVK_MainMenu, and free play ends
// up in ZVK_GamePlay. The files are those MakeContentDir writes, so both sides must change
// together.
constexpr const char* kBuildOrder = R"({"scenes": [
  {"name": "ZVK_MainMenu", "file": "scenes/menu.json"},
  {"name": "ZVK_GamePlay", "file": "scenes/gameplay.json"}
]})";

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete when the function returns.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The process id in the folder name keeps test processes running side by side apart. Tests within
// one process get the same path, one after the other, which is why the fixture removes the folder
// and the copies here accept existing files.
fs::path MakeContentDir() {
    const fs::path dir = fs::temp_directory_path() / ("ht-levels-" + std::to_string(getpid()));
    const fs::path shipped = HT_CONTENT_DIR;
    fs::create_directories(dir / "scenes/mainmenu/prefabs");
    fs::create_directories(dir / "scenes/common");
    // Without overwrite_existing, a folder left behind under the same process id would make the
    // copy throw before the test starts.
    fs::copy(shipped / "scenes/mainmenu/prefabs", dir / "scenes/mainmenu/prefabs",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    fs::copy_file(shipped / "scenes/mainmenu/levels.json", dir / "scenes/mainmenu/levels.json",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(shipped / "scenes/common/loading.json", dir / "scenes/common/loading.json",
                  fs::copy_options::overwrite_existing);
    WriteFile(dir / "build.json", kBuildOrder);
    WriteFile(dir / "scenes/menu.json", kMenuScene);
    // The single object World serves as a marker: finding it shows that the gameplay scene has
    // replaced the menu.
    WriteFile(dir / "scenes/gameplay.json", R"({"objects": [{"name": "World"}]})");
    return dir;
}

app::HeadlessSession::Options SessionOptions(const fs::path& contentDir) {
    app::HeadlessSession::Options options;
    options.contentDir = contentDir;
    return options;
}

// Modes count from 0 and levels from 1, so Tile(1, 3) gives "LevelCanvas/LevelPanel1/Grid/Level3".
std::string Tile(int mode, int level) {
    return "LevelCanvas/LevelPanel" + std::to_string(mode) + "/Grid/Level" + std::to_string(level);
}

class LevelSelectionTest : public ::testing::Test {
  protected:
    // The body runs before the members are destroyed, so the session still exists while its folder
    // is removed. The error_code overload reports a failed removal without throwing, since an
    // exception leaving a destructor would end the whole test run.
    ~LevelSelectionTest() override {
        std::error_code ignored;
        fs::remove_all(contentDir, ignored);
    }

    // Loads the menu and opens the level-selection canvas, as the vehicle selection does.
    void OpenLevelSelection() {
        // ASSERT macros return from the function they stand in, so the helpers using them must
        // return void.
        ASSERT_TRUE(session.LoadScene("ZVK_MainMenu"));
        session.RunFrames(1);
        Object("LevelCanvas").SetActive(true);
        session.RunFrames(1);
    }
    void ChooseMode(int mode) {
        ASSERT_EQ(session.Call("LevelCanvas", "ZVK_LevelSelection.ChallangeMode", mode), "");
    }
    // Uses EXPECT because ASSERT cannot return from a function with a result. The failure message
    // carries the path, which tells apart the many lookups a test makes.
    GameObject& Object(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    bool Active(const std::string& path) { return Object(path).activeInHierarchy(); }
    ZVK_LevelSelection& selection() {
        return *Object("LevelCanvas").GetComponent<ZVK_LevelSelection>();
    }

    // Which of the tile's looks show, and whether its button takes a tap.
    struct Look {
        // The defaulted comparison covers all four flags, so one EXPECT_EQ also catches a tile
        // that shows two looks at once.
        bool played, current, locked, tappable;
        bool operator==(const Look&) const = default;
    };
    // The three looks are read with activeInHierarchy, so the tile's panel must be open. On a
    // closed panel played, current and locked all come back false, whatever the tile's own state
    // is.
    Look LookOf(const std::string& tile) {
        const auto* button = Object(tile).GetComponent<engine::Button>();
        return {Active(tile + "/Played"), Active(tile + "/Current"), Active(tile + "/Lock"),
                button->IsInteractable()};
    }

    // Must stay declared before session: members are initialised in declaration order, and the
    // session is built from this path after the folder has been filled.
    fs::path contentDir = MakeContentDir();
    app::HeadlessSession session{SessionOptions(contentDir)};
};

// Levels below the counter are played, the one equal to it is current and the rest are locked.
// With counter 5, levels 1 to 4 are played, 5 is current and 6 to 20 are locked and refuse taps.
TEST_F(LevelSelectionTest, TilesShowTheFirstModesCounter) {
    const Look played{true, false, false, true};
    const Look current{false, true, false, true};
    const Look locked{false, false, true, false};
    for (int counter : {0, 1, 5, 20}) {
        SCOPED_TRACE("counter " + std::to_string(counter));
        // The passes share one session, so the previous pass's counter has to go, above all for a
        // pass that relies on an empty store.
        session.prefs().DeleteAll();
        if (counter != 0) PrefsManager::SetLevelLocking(counter);  // 0: a fresh store reads 1
        const int reached = counter == 0 ? 1 : counter;
        OpenLevelSelection();
        ChooseMode(0);
        ASSERT_TRUE(Active("LevelCanvas/LevelPanel0"));
        for (int level = 1; level <= 20; ++level) {
            const Look expected = level < reached ? played : level == reached ? current : locked;
            EXPECT_EQ(LookOf(Tile(0, level)), expected) << "level " << level;
            EXPECT_EQ(Object(Tile(0, level)).GetComponent<ZVK_LvlLocking>()->LockingValue, reached);
        }
    }
}

// The three counters differ so that reading the wrong one shows. Mode 1 uses the snow counter, 3,
// which locks level 4; with mode 0's counter of 15 that tile would be played. Mode 2 uses the
// desert counter in the same way.
TEST_F(LevelSelectionTest, EachModeReadsItsOwnCounter) {
    PrefsManager::SetLevelLocking(15);
    PrefsManager::SetSnowLevelLocking(3);
    PrefsManager::SetDesertLevelLocking(8);
    OpenLevelSelection();
    ChooseMode(1);
    EXPECT_TRUE(LookOf(Tile(1, 2)).played);
    EXPECT_TRUE(LookOf(Tile(1, 3)).current);
    EXPECT_TRUE(LookOf(Tile(1, 4)).locked);

    ChooseMode(2);
    EXPECT_TRUE(LookOf(Tile(2, 7)).played);
    EXPECT_TRUE(LookOf(Tile(2, 8)).current);
    EXPECT_TRUE(LookOf(Tile(2, 9)).locked);
}

// Opens the panel directly instead of through ChallangeMode, which ignores modes outside 0 to 2
// and would never let a tile see one. A tile that has read nothing yet holds 0, so level 3 is
// locked.
TEST_F(LevelSelectionTest, AnUnknownModeKeepsTheLastCounter) {
    PrefsManager::SetLevelLocking(6);
    OpenLevelSelection();
    GameObject& tile = Object(Tile(0, 3));
    PrefsManager::SetLevelMode(7);
    Object("LevelCanvas/LevelPanel0").SetActive(true);
    EXPECT_EQ(tile.GetComponent<ZVK_LvlLocking>()->LockingValue, 0);  // fresh tile
    EXPECT_TRUE(LookOf(Tile(0, 3)).locked);

    // A tile reads its counter again when its panel goes from inactive to active, so each new mode
    // is stored while the panel is off. The value 6 read under mode 0 then survives mode -1, and
    // level 3 stays played.
    Object("LevelCanvas/LevelPanel0").SetActive(false);
    PrefsManager::SetLevelMode(0);
    Object("LevelCanvas/LevelPanel0").SetActive(true);
    Object("LevelCanvas/LevelPanel0").SetActive(false);
    PrefsManager::SetLevelMode(-1);
    Object("LevelCanvas/LevelPanel0").SetActive(true);
    EXPECT_EQ(tile.GetComponent<ZVK_LvlLocking>()->LockingValue, 6);
    EXPECT_TRUE(LookOf(Tile(0, 3)).played);
}

TEST_F(LevelSelectionTest, TappingATileStartsThatLevel) {
    PrefsManager::SetLevelLocking(4);
    OpenLevelSelection();
    ChooseMode(0);
    // Tap returns an empty string on success and a message otherwise. The locked tile is tried
    // first, while the current level is still unset, so the checks below show that the refused tap
    // stored nothing.
    EXPECT_NE(session.Tap(Tile(0, 5)), "");  // locked
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 0);
    EXPECT_FALSE(Active("LoadingCanvas/Loading"));

    ASSERT_EQ(session.Tap(Tile(0, 4)), "");
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 4);
    EXPECT_TRUE(Active("LoadingCanvas/Loading"));
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
}

// The cases sit on both sides of each limit: 10 and 11 for desert, 20 and 21 for snow. Both locks
// depend on mode 0's counter, and desert opens first although its mode number is the higher one.
TEST_F(LevelSelectionTest, ModeLocksOpenAboveTenAndTwenty) {
    struct Case {
        int counter;
        bool desertLocked, snowLocked;
    };
    for (const Case& c : {Case{1, true, true}, Case{10, true, true}, Case{11, false, true},
                          Case{20, false, true}, Case{21, false, false}}) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        session.prefs().DeleteAll();
        PrefsManager::SetLevelLocking(c.counter);
        OpenLevelSelection();
        // No mode is chosen beforehand, because the locks lie under Modes and would read as
        // inactive once that panel was hidden.
        ASSERT_EQ(session.Call("LevelCanvas", "ZVK_LevelSelection.UnlockModes"), "");
        EXPECT_EQ(Active("LevelCanvas/Modes/DesertModeButton/Lock"), c.desertLocked);
        EXPECT_EQ(Active("LevelCanvas/Modes/SnowModeButton/Lock"), c.snowLocked);
    }
}

TEST_F(LevelSelectionTest, ChoosingModesSwitchesPanels) {
    OpenLevelSelection();
    EXPECT_TRUE(Active("LevelCanvas/Modes"));
    ASSERT_EQ(session.Tap("LevelCanvas/Modes/LevelModeButton"), "");
    EXPECT_FALSE(Active("LevelCanvas/Modes"));
    EXPECT_TRUE(Active("LevelCanvas/LevelPanel0"));
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_FALSE(PrefsManager::IsFreeMode());

    ChooseMode(2);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 2);
    EXPECT_FALSE(Active("LevelCanvas/LevelPanel0"));
    EXPECT_FALSE(Active("LevelCanvas/LevelPanel1"));
    EXPECT_TRUE(Active("LevelCanvas/LevelPanel2"));

    // Back to mode 0: only panels 0 and 1 are hidden first, so panel 2 stays.
    ChooseMode(0);
    EXPECT_TRUE(Active("LevelCanvas/LevelPanel0"));
    EXPECT_TRUE(Active("LevelCanvas/LevelPanel2"));

    // Values outside the three modes change nothing.
    for (int stray : {3, -1}) {
        // ChooseMode also asserts that the call itself succeeds, so a stray value is accepted
        // quietly and mode 0 stays stored.
        ChooseMode(stray);
        EXPECT_EQ(PrefsManager::GetLevelMode(), 0) << stray;
    }

    // Opening the canvas again starts on the mode panel.
    Object("LevelCanvas").SetActive(false);
    Object("LevelCanvas").SetActive(true);
    EXPECT_TRUE(Active("LevelCanvas/Modes"));
    EXPECT_FALSE(Active("LevelCanvas/LevelPanel0"));
}

TEST_F(LevelSelectionTest, BackButtonsReturnToTheVehicleSelection) {
    for (const std::string back :
         {"LevelCanvas/Modes/BackButton", "LevelCanvas/LevelPanel0/BackButton",
          "LevelCanvas/LevelPanel1/BackButton", "LevelCanvas/LevelPanel2/BackButton"}) {
        SCOPED_TRACE(back);
        OpenLevelSelection();
        // Switched off first, so that finding it active afterwards can only come from the back
        // button.
        Object("Garage").SetActive(false);
        // Opening the canvas shows the mode panel alone, so the panel holding this button has to
        // be switched on before the tap.
        Object(back).parent()->SetActive(true);
        ASSERT_EQ(session.Tap(back), "");
        EXPECT_FALSE(Active("LevelCanvas"));
        EXPECT_TRUE(Active("Garage"));
    }
}

TEST_F(LevelSelectionTest, FreePlayStoresLowerCaseFreeAndLoadsTheOpenWorld) {
    PrefsManager::SetGameMode("Free");  // what the main menu stores: a level game
    EXPECT_FALSE(PrefsManager::IsFreeMode());
    engine::GameObject& adsObject = session.world().CreateObject("Ads");
    // OpenLevelSelection loads a scene after this point. Without this call the object would go
    // with the old scene and the ads reference would dangle.
    session.world().DontDestroyOnLoad(adsObject);
    RecordingAds& ads = adsObject.AddComponent<RecordingAds>();
    OpenLevelSelection();
    GameObject& loading = Object("LoadingCanvas/Loading");
    // Only this component's advert break is counted below.
    loading.GetComponent<LoadingScreen>()->SetEnabled(false);
    // The argument true includes inactive children, needed because the loading screen is still
    // hidden here.
    auto* loader = loading.GetComponentInChildren<AsyncSceneLoader>(true);
    // Six seconds leave room for the whole advert break before the scene changes. The runs below
    // add up to 2.95 + 0.1 + 1.0 + 2.0 = 6.05 s, just past the end of the load.
    loader->loadSeconds = 6.0f;
    // Drops whatever opening the menu recorded, so the counts start at the tap.
    ads.calls.clear();

    ASSERT_EQ(session.Tap("LevelCanvas/Modes/FreePlayButton"), "");
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_TRUE(PrefsManager::IsFreeMode());
    EXPECT_FALSE(Active("LevelCanvas"));
    EXPECT_FALSE(Active("Garage"));
    EXPECT_FALSE(Active("Menu"));
    EXPECT_TRUE(Active("LoadingCanvas/Loading"));
    EXPECT_TRUE(loader->loading());
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 1);

    const std::string overlay = "LoadingCanvas/Loading/AdBreakPanel";
    // The two runs bracket the three-second mark: at 2.95 s the overlay is still hidden, at 3.05 s
    // it is up. The advert itself follows within the next real second.
    session.RunGameSeconds(2.95);
    EXPECT_FALSE(Active(overlay));
    session.RunGameSeconds(0.1);
    EXPECT_TRUE(Active(overlay));
    EXPECT_EQ(ads.Count("showInterstitialAD"), 0);
    session.RunRealSeconds(1.0);
    EXPECT_FALSE(Active(overlay));
    EXPECT_EQ(ads.Count("showInterstitialAD"), 1);
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);

    session.RunRealSeconds(2.0);
    EXPECT_TRUE(session.log().Contains("scene \"ZVK_GamePlay\" loaded"));
    EXPECT_NE(session.FindObject("World"), nullptr);
}

// With an empty store the counter is 1, so level 2 starts locked. The panel is not reopened after
// the grant, so the open tiles must change by themselves. Level 20 must not be current either, as
// it would be after reading a counter of 20.
TEST_F(LevelSelectionTest, AllMissionsGrantOpensEveryTileAtOnce) {
    OpenLevelSelection();
    ChooseMode(0);
    ASSERT_TRUE(LookOf(Tile(0, 2)).locked);
    ASSERT_EQ(session.Call("LevelCanvas", "ZVK_LevelSelection.UnlockAllLevels"), "");
    for (int level = 1; level <= 20; ++level) {
        const Look look = LookOf(Tile(0, level));
        EXPECT_FALSE(look.locked) << level;
        EXPECT_FALSE(look.current) << level;
        EXPECT_TRUE(look.tappable) << level;
    }
    ASSERT_EQ(session.Tap(Tile(0, 17)), "");
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 17);
}

TEST_F(LevelSelectionTest, TheAllMissionsGrantReachesTheSelectionOnlyWhileItIsOpen) {
    OpenLevelSelection();
    ChooseMode(0);
    // Goes through the static event instead of calling the component, so the tiles change only if
    // the open selection is subscribed.
    ZVK_Data::UnlockAllMissiionsPurchased();
    EXPECT_FALSE(LookOf(Tile(0, 20)).locked);
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 20);

    Object("LevelCanvas").SetActive(false);
    // The event is static and outlives the canvas, so a listener left on it could be called after
    // its object is gone.
    EXPECT_EQ(ZVK_Data::OnUnlockAllMission.Count(), 0u) << "closed, it no longer listens";
}

// Scene data with fewer panels, tiles with fewer children and mode buttons without a lock.
TEST_F(LevelSelectionTest, ShortSceneDataIsSkipped) {
    // One panel stands for three modes, LevelContent holds a null, the tile has no Current or Lock
    // child, and Desert and Snow have no Lock.
    ASSERT_TRUE(session.LoadSceneText(R"({"objects": [
      {"name": "Panel0", "active": false,
       "children": [{"name": "Tile", "components": [
         {"type": "Button"}, {"type": "ZVK_LvlLocking", "fields": {"ID": 2}}],
         "children": [{"name": "Played"}]}]},
      {"name": "Desert"},
      {"name": "Snow"},
      {"name": "Levels", "components": [{"type": "ZVK_LevelSelection", "fields": {
        "Levels": [{"ref": "Panel0"}],
        "LevelContent": [{"ref": "Panel0/Tile"}, null],
        "Desertmode": {"ref": "Desert"},
        "snowmode": {"ref": "Snow"}
      }}]}
    ]})",
                                      "short.json"));
    session.RunFrames(1);
    // Above both mode limits, 10 and 20, so UnlockModes has to deal with both buttons that lack a
    // lock.
    PrefsManager::SetLevelLocking(30);
    for (int mode : {0, 1, 2}) {
        ASSERT_EQ(session.Call("Levels", "ZVK_LevelSelection.ChallangeMode", mode), "");
        EXPECT_EQ(PrefsManager::GetLevelMode(), mode);
    }
    ASSERT_EQ(session.Call("Levels", "ZVK_LevelSelection.UnlockModes"), "");
    ASSERT_EQ(session.Call("Levels", "ZVK_LevelSelection.UnlockAllLevels"), "");
    ASSERT_EQ(session.Call("Levels", "ZVK_LevelSelection.FreeMode"), "");
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");

    // The loop above left mode 2 stored, which would make the tile read the desert counter. Back
    // in mode 0, switching the panel off and on makes the tile with ID 2 read a counter well above
    // it and show Played.
    PrefsManager::SetLevelMode(0);
    Object("Panel0").SetActive(false);
    Object("Panel0").SetActive(true);
    EXPECT_TRUE(Active("Panel0/Tile/Played"));
}

}  // namespace
