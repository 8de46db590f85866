#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks a Button that Escape (or the gamepad's Start) clicks when it is the topmost such
// button a player could click: the close, back or resume button of a dialog, the pause
// button of a play screen. See EscapeRouter.
class EscapeButton : public Component {};

}  // namespace engine
