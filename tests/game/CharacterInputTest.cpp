// The walking character's input record: setters from on-screen controls and the keyboard.
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/reflection/TypeOf.h"
#include "engine/reflection/Value.h"
#include "packages/character/ThirdPersonInput.h"

using namespace engine;

namespace {

// Members are built in declaration order and each depends on an earlier one: world_ is constructed
// from clock_, then keys_ and input_ are references obtained from world_. Reordering them would
// use an unbuilt object.
class CharacterInputTest : public ::testing::Test {
  protected:
    // Runs one 20 ms frame. The clock moves first, so the step that follows sees the new time.
    void Frame() {
        clock_.AdvanceMicros(20000);
        world_.Step();
    }

    ManualClock clock_;
    World world_{clock_};
    InputState& keys_ = world_.Service<InputState>();
    ThirdPersonInput& input_ = world_.CreateObject("Player").AddComponent<ThirdPersonInput>();
};

TEST_F(CharacterInputTest, SettersSetAndClearEachFlagAndVector) {
    input_.MoveInput({0.5f, -1});
    input_.LookInput({2, 3});
    EXPECT_EQ(input_.move, Vector2(0.5f, -1));
    EXPECT_EQ(input_.look, Vector2(2, 3));
    // The flag is taken by reference, so the second check rereads the record after set(false); a
    // copy would keep the old value.
    auto setsAndClears = [](auto set, const bool& flag) {
        set(true);
        EXPECT_TRUE(flag);
        set(false);
        EXPECT_FALSE(flag);
    };
    setsAndClears([&](bool on) { input_.JumpInput(on); }, input_.jump);
    setsAndClears([&](bool on) { input_.SprintInput(on); }, input_.sprint);
    setsAndClears([&](bool on) { input_.ThrowInput(on); }, input_.throwBall);
    setsAndClears([&](bool on) { input_.SitOnBikeInput(on); }, input_.sitOnBike);
    Frame();  // device input is off: nothing overwrites the record
    EXPECT_EQ(input_.move, Vector2(0.5f, -1));
}

TEST_F(CharacterInputTest, ButtonsAreWiredByNameForSceneData) {
    const TypeInfo& type = TypeOf<ThirdPersonInput>();
    for (const char* method : {"JumpInput", "SprintInput", "ThrowInput", "SitOnBikeInput"})
        EXPECT_NE(type.FindMethod(method), nullptr) << method;
    // `throw` is a C++ keyword, so no member can bear that name; the reflected name therefore
    // differs from the C++ one.
    EXPECT_NE(type.FindField("throw"), nullptr);
}

TEST_F(CharacterInputTest, KeyboardFeedsTheRecordOnlyWhileInUse) {
    input_.readDeviceInput = true;
    keys_.PressKey(KeyCode::W);
    keys_.PressKey(KeyCode::LeftShift);
    keys_.PressKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(input_.move, Vector2(0, 1));
    EXPECT_TRUE(input_.sprint);
    EXPECT_TRUE(input_.jump);

    // Space is still held here, so only a fresh press could set the flag again.
    input_.jump = false;  // consumed by the controller; a held Space does not re-arm it
    Frame();
    EXPECT_FALSE(input_.jump);

    keys_.ReleaseKey(KeyCode::W);
    keys_.ReleaseKey(KeyCode::LeftShift);
    keys_.ReleaseKey(KeyCode::Space);
    Frame();
    // The first frame after the release has to write zero itself, or the last W value would
    // remain.
    EXPECT_EQ(input_.move, Vector2(0, 0));
    EXPECT_FALSE(input_.sprint);

    // With the keys idle, the on-screen stick's value stands.
    input_.MoveInput({-0.3f, 0.4f});
    Frame();
    EXPECT_EQ(input_.move, Vector2(-0.3f, 0.4f));
}

}  // namespace
