#pragma once

#include <string_view>

namespace engine {

// What a figure is doing, as far as its pose goes.
// Ragdoll hangs limp while physics throws the body about; Fall drops it to the ground where
// nothing physical does.
enum class FigureAction { Idle, Walk, Run, Sit, Fetch, Jump, Ragdoll, Fall, Drive };

// "idle", "walk", "run", "sit", "fetch", "jump", "ragdoll", "fall", "drive"; false for anything
// else.
bool TryParseFigureAction(std::string_view text, FigureAction& out);

}  // namespace engine
