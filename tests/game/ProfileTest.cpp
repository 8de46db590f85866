/*
 * Checks how a Profile component restores, saves and announces a player name. The fixture builds a
 * panel with an input field and a greeting, plus a second greeting outside the panel, over an
 * in-memory preference store. Tests step the world to run the component's start, or call SaveName,
 * and then read the texts and the store back. Both greetings begin as "untouched", so a text that
 * was never written can be told from one that was.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/reflection/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/Profile.h"

namespace {

using engine::Prefs;

class ProfileTest : public ::testing::Test {
  protected:
    // The body runs after the default member initializers below, so store_ and world_ already
    // exist here.
    ProfileTest() {
        world_.SetPreferenceStore(store_.get());
        engine::GameObject& panel = world_.CreateObject("ProfilePanel");
        profile_ = &panel.AddComponent<Profile>();
        input_ = &world_.CreateObject("NameInput", &panel).AddComponent<engine::InputField>();
        greeting_ = &world_.CreateObject("Greeting", &panel).AddComponent<engine::Text>();
        menuGreeting_ = &world_.CreateObject("MenuGreeting").AddComponent<engine::Text>();
        greeting_->text = "untouched";
        menuGreeting_->text = "untouched";
        profile_->nameInputField = input_;
        profile_->textsToUpdate = {greeting_, menuGreeting_};
    }
    // This runs before the members are destroyed, so the current preferences are cleared while
    // store_ is still alive.
    ~ProfileTest() override { Prefs::SetCurrent(nullptr); }

    // Declared before world_ and so destroyed after it, because the world is given only a raw
    // pointer to the store. clock_ must precede world_ too, which is constructed from it.
    std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::InMemory();
    engine::ManualClock clock_;
    engine::World world_{clock_};
    Profile* profile_ = nullptr;
    engine::InputField* input_ = nullptr;
    engine::Text* greeting_ = nullptr;
    engine::Text* menuGreeting_ = nullptr;
};

TEST_F(ProfileTest, StartShowsTheStoredName) {
    // The name has to be stored before the Step, which is when the component reads it.
    Prefs::SetString("Enter Name...", "Rex");
    world_.Step();

    EXPECT_EQ(profile_->savedName, "Rex");
    EXPECT_EQ(input_->text, "Rex");
    EXPECT_EQ(greeting_->text, "Hello, Rex!");
    EXPECT_EQ(menuGreeting_->text, "Hello, Rex!");
}

TEST_F(ProfileTest, StartWithoutAStoredNameChangesNothing) {
    input_->text = "typed";
    world_.Step();

    EXPECT_EQ(profile_->savedName, "");
    EXPECT_EQ(input_->text, "typed");
    EXPECT_EQ(greeting_->text, "untouched");
    EXPECT_EQ(menuGreeting_->text, "untouched");
}

TEST_F(ProfileTest, SaveNameStoresFlushesAndGreets) {
    world_.Step();
    input_->text = "Max";
    profile_->SaveName();

    EXPECT_EQ(Prefs::GetString("Enter Name...", "unset"), "Max");
    EXPECT_FALSE(store_->HasUnsavedChanges());
    EXPECT_EQ(greeting_->text, "Hello, Max!");
    EXPECT_EQ(menuGreeting_->text, "Hello, Max!");
}

TEST_F(ProfileTest, SaveNameIsCallableByNameFromSceneData) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("Profile");
    ASSERT_NE(type, nullptr);
    const engine::MethodInfo* saveName = type->FindMethod("SaveName");
    ASSERT_NE(saveName, nullptr);
    ASSERT_NE(type->FindMethod("UpdateTexts"), nullptr);

    input_->text = "Bo";
    // An empty result means the invocation worked.
    EXPECT_EQ(saveName->invoke(*profile_, engine::Value()), "");
    EXPECT_EQ(greeting_->text, "Hello, Bo!");
}

}  // namespace
