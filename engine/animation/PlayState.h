#pragma once

namespace engine {

enum class PlayState { Stopped, Playing, Paused };

}  // namespace engine
