#pragma once

namespace engine {
class SdlWindow;
class UiRenderer;
class World;
}  // namespace engine

namespace app {

// Draws what the world shows now into the window's back buffer: its cameras, then its UI.
class WindowFrame {
  public:
    static void Draw(engine::World& world, engine::SdlWindow& window, engine::UiRenderer& ui);
};

}  // namespace app
