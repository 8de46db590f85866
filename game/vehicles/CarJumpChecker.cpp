/*
 * Shows this object's height every frame and announces each of three heights once. Update clears
 * the message on the first frame at or above zero, then tests the thresholds in rising order.
 */
#include "game/vehicles/CarJumpChecker.h"

#include <charconv>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"

HT_REFLECT(CarJumpChecker, engine::Component) {
    type.Field("jumpHeight100m", &CarJumpChecker::jumpHeight100m);
    type.Field("jumpHeight200m", &CarJumpChecker::jumpHeight200m);
    type.Field("jumpHeight500m", &CarJumpChecker::jumpHeight500m);
    type.Field("Jump", &CarJumpChecker::Jump);
    type.Field("hightCounter", &CarJumpChecker::hightCounter);
}

std::string CarJumpChecker::FormatHeight(float height) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), height);
    // to_chars writes no terminator, so the end pointer sets the length. 100.0f gives "100" and
    // 12.5f gives "12.5".
    return std::string(buffer, result.ptr);
}

void CarJumpChecker::Update() {
    currentHeight = transform().position().y;
    if (hightCounter) hightCounter->text = FormatHeight(currentHeight);
    // Runs once and before the threshold tests, so it cannot wipe a message set in the same frame.
    if (!currenthight && currentHeight >= 0.0f) {
        currenthight = true;
        SetJumpText("");
    }
    // One frame can pass several thresholds: starting at 250 logs both "Little Jump!" and "Great
    // Jump!", and the later one stays on screen.
    ShowOnce(hasJumped100m, jumpHeight100m, "Little Jump!");
    ShowOnce(hasJumped200m, jumpHeight200m, "Great Jump!");
    ShowOnce(hasJumped500m, jumpHeight500m, "Great Jump!");
}

void CarJumpChecker::ShowOnce(bool& shown, float threshold, const std::string& message) {
    if (shown || currentHeight < threshold) return;
    shown = true;
    SetJumpText(message);
    engine::Log::Info(message);
}

void CarJumpChecker::SetJumpText(const std::string& text) {
    if (Jump) Jump->text = text;
}
