/*
 * Tests an action map's defaults, rebinding, saving, loading and live reading of input. The
 * fixture gives each test a five-action map and an in-memory preference store of its own, so saved
 * bindings cannot leak between tests. Where saving matters, a second map is built from the same
 * defaults and loaded, which shows that the bindings travel through the preferences alone. The
 * last test needs a world advanced frame by frame, because presses and releases are judged per
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/input/ActionMap.h"
#include "engine/input/InputState.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "support/StepClock.h"

namespace engine {
namespace {

using Context = ActionMap::Context;

// The name doubles as the label, and the saved preferences are built from it: "Throw" is stored
// under Key_Throw.
ActionMap::Action MakeAction(const char* name, Context context, KeyCode key, GamepadButton pad) {
    ActionMap::Action a;
    a.name = name;
    a.label = name;
    a.context = context;
    a.defaultKey = key;
    a.defaultPad = pad;
    return a;
}

// Jump and handbrake share Space by design (different contexts); map is for every context.
std::vector<ActionMap::Action> SmallMap() {
    // The order matters: when two saved bindings clash on loading, the earlier action keeps the
    // input.
    return {
        MakeAction("Jump", Context::OnFoot, KeyCode::Space, GamepadButton::A),
        MakeAction("Throw", Context::OnFoot, KeyCode::E, GamepadButton::X),
        MakeAction("Handbrake", Context::InCar, KeyCode::Space, GamepadButton::A),
        MakeAction("Horn", Context::InCar, KeyCode::H, GamepadButton::LeftShoulder),
        MakeAction("Map", Context::Always, KeyCode::M, GamepadButton::Back),
    };
}

class ActionMapTest : public ::testing::Test {
  protected:
    // Members are initialised before this body runs, so the store already exists here.
    ActionMapTest() { Prefs::SetCurrent(store_.get()); }
    // Runs before the members are destroyed, so Prefs never points at a dead store.
    ~ActionMapTest() override { Prefs::SetCurrent(nullptr); }

    std::unique_ptr<PreferenceStore> store_ = PreferenceStore::InMemory();
    ActionMap map_{SmallMap()};
};

TEST_F(ActionMapTest, StartsOnItsDefaultsAndContextsMayShareAnInput) {
    EXPECT_EQ(map_.Key("Jump"), KeyCode::Space);
    EXPECT_EQ(map_.Key("Handbrake"), KeyCode::Space);
    EXPECT_EQ(map_.Pad("Horn"), GamepadButton::LeftShoulder);
    // An unknown action is no error: it reads as None for a key and Count for a pad button.
    EXPECT_EQ(map_.Key("Missing"), KeyCode::None);
    EXPECT_EQ(map_.Pad("Missing"), GamepadButton::Count);
}

TEST_F(ActionMapTest, RebindingSwapsWithTheActionThatHeldTheInputInTheSameContextOnly) {
    // The gaveUp field is what RebindKey must return, empty if no action lost its key; other is a
    // second action whose key is checked afterwards.
    struct Case {
        const char* action;
        KeyCode key;
        const char* gaveUp;
        const char* other;
        KeyCode otherAfter;
    } cases[] = {
        {"Throw", KeyCode::Space, "Jump", "Jump", KeyCode::E},     // same context: swap
        {"Horn", KeyCode::E, "", "Throw", KeyCode::E},             // other context: shared
        {"Map", KeyCode::H, "Horn", "Horn", KeyCode::M},           // "always" clashes with all
        {"Horn", KeyCode::M, "Map", "Map", KeyCode::H},            // ...both ways
        {"Jump", KeyCode::None, "", "Handbrake", KeyCode::Space},  // unbinding takes nothing
    };
    for (const Case& c : cases) {
        // A fresh map per case keeps swaps from adding up: the fourth case needs Map back on M
        // after the third moved it to H.
        ActionMap map(SmallMap());
        SCOPED_TRACE(std::string(c.action) + " -> " + c.gaveUp);
        EXPECT_EQ(map.RebindKey(c.action, c.key), c.gaveUp);
        EXPECT_EQ(map.Key(c.action), c.key);
        EXPECT_EQ(map.Key(c.other), c.otherAfter);
    }
    // Pad buttons follow the same rule: Throw gives its X to Jump in exchange for A, while
    // Handbrake keeps A in its own context.
    EXPECT_EQ(map_.RebindPad("Throw", GamepadButton::A), "Jump");
    EXPECT_EQ(map_.Pad("Jump"), GamepadButton::X);
    EXPECT_EQ(map_.Pad("Handbrake"), GamepadButton::A);
}

TEST_F(ActionMapTest, RebindingsAreSavedUnderKeyAndPadNamesAndReloaded) {
    map_.RebindKey("Throw", KeyCode::G);
    map_.RebindPad("Horn", GamepadButton::DPadLeft);
    map_.RebindKey("Map", KeyCode::None);
    map_.Save();
    // Save must also flush the store, not just set the values.
    EXPECT_FALSE(store_->HasUnsavedChanges());
    EXPECT_EQ(Prefs::GetString("Key_Throw"), "G");
    EXPECT_EQ(Prefs::GetString("Pad_Horn"), "DPadLeft");
    // Unbinding is stored as a name of its own, so loading can tell it from an action that was
    // never saved and keeps its default.
    EXPECT_EQ(Prefs::GetString("Key_Map"), "None");

    ActionMap reloaded(SmallMap());
    reloaded.Load();
    EXPECT_EQ(reloaded.Key("Throw"), KeyCode::G);
    EXPECT_EQ(reloaded.Pad("Horn"), GamepadButton::DPadLeft);
    EXPECT_EQ(reloaded.Key("Map"), KeyCode::None);
    EXPECT_EQ(reloaded.Key("Jump"), KeyCode::Space);

    // A swap is saved as two bindings that clash only while half of it is read.
    reloaded.RebindKey("Jump", KeyCode::G);
    reloaded.Save();
    ActionMap swapped(SmallMap());
    swapped.Load();
    // Jump took G from Throw, which got Space in return; loading must restore both halves and not
    // reject one as a clash.
    EXPECT_EQ(swapped.Key("Jump"), KeyCode::G);
    EXPECT_EQ(swapped.Key("Throw"), KeyCode::Space);

    // Both a swapped key and an unbound one must return to their defaults.
    reloaded.ResetToDefaults();
    EXPECT_EQ(reloaded.Key("Throw"), KeyCode::E);
    EXPECT_EQ(reloaded.Key("Map"), KeyCode::M);
}

TEST_F(ActionMapTest, BadSavedBindingsAreReportedAndKeepAWorkingMap) {
    Prefs::SetString("Key_Throw", "NoSuchKey");
    // The lower-case name must still match the key M.
    Prefs::SetString("Key_Horn", "m");       // Map (every context, later) holds M
    Prefs::SetString("Key_Jump", "Escape");  // fine: nobody holds it
    Prefs::SetString("Pad_Map", "A");        // Jump and Handbrake hold A; Map's default is free
    // The capture has to exist before Load, or the messages checked below would be missed.
    LogCapture log;
    map_.Load();
    EXPECT_EQ(map_.Key("Throw"), KeyCode::E);
    EXPECT_TRUE(log.Contains("Key_Throw names no input ('NoSuchKey')"));
    // The earlier action keeps the input; the later one's default is that input too.
    EXPECT_EQ(map_.Key("Horn"), KeyCode::M);
    EXPECT_EQ(map_.Key("Map"), KeyCode::None);
    EXPECT_TRUE(log.Contains("Key_Map gives M to a second action; Map keeps None"));
    EXPECT_EQ(map_.Key("Jump"), KeyCode::Escape);
    EXPECT_EQ(map_.Pad("Map"), GamepadButton::Back);
}

TEST_F(ActionMapTest, ReadsTheActionsKeyOrGamepadButtonInTheCurrentWorld) {
    ManualClock clock;
    World world(clock);
    testing_support::StepClock frames(clock, world);
    InputState& input = world.Service<InputState>();
    // Only the key changes; the pad button stays on its default and is used below.
    map_.RebindKey("Horn", KeyCode::J);

    input.PressKey(KeyCode::J);
    frames.Frames(1);
    EXPECT_TRUE(map_.Down("Horn"));
    EXPECT_TRUE(map_.Held("Horn"));
    input.ReleaseKey(KeyCode::J);
    input.PressGamepadButton(GamepadButton::LeftShoulder);
    // The key goes up and the pad button goes down within one frame, so Up and Held are both true:
    // a release is reported even while another input holds the action.
    frames.Frames(1);
    EXPECT_TRUE(map_.Up("Horn"));
    EXPECT_TRUE(map_.Held("Horn"));  // the pad holds it now
    EXPECT_FALSE(map_.Down("Map"));

    input.PressKey(KeyCode::H);  // no longer Horn's
    frames.Frames(1);
    EXPECT_FALSE(map_.Down("Horn"));
}

}  // namespace
}  // namespace engine
