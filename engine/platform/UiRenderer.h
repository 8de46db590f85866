#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/platform/UiDrawItem.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace engine {

class GameObject;
class Graphic;
class World;

// Paints every shown canvas over the 3D picture, in UiDrawOrder: images (plain, or filled
// horizontally, vertically or radially), texts in a real typeface with wrapping and
// alignment, and the stock looks of buttons, toggles, sliders and input fields (lit while
// the mouse is over them). Dear ImGui supplies the font atlas and the triangles; taps are
// UiInput's business, not this class's. Needs the window's context current for its life.
class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Render(const World& world, int screenWidth, int screenHeight);

    // The typeface file the text is set in; empty when the built-in fallback font is used.
    const std::string& fontFile() const { return fontFile_; }

  private:
    struct Frame {
        ImDrawList* draw;
        float height;  // screen height, to turn y-up points into ImGui's y-down ones
        Vector2 mouse;
        bool mouseHeld;
        const GameObject* hovered;  // the widget under the pointer, drawn lighter (or darker held)
    };
    void LoadFonts();
    ImFont* FontFor(float pixelSize) const;
    void Paint(const UiDrawItem& item, const Frame& frame) const;
    void PaintImage(const UiDrawItem& item, const Frame& frame) const;
    static Color WidgetTint(const Graphic& graphic, const Frame& frame);
    void PaintText(const UiDrawItem& item, const Frame& frame) const;
    void PaintButton(const UiDrawItem& item, const Frame& frame) const;
    void PaintToggle(const UiDrawItem& item, const Frame& frame) const;
    void PaintSlider(const UiDrawItem& item, const Frame& frame) const;
    void PaintInputField(const UiDrawItem& item, const Frame& frame) const;
    void DrawLabel(const Frame& frame, const std::string& text, Rect rect, float pixelSize,
                   int alignment, Color color) const;

    ImGuiContext* context_ = nullptr;
    std::vector<ImFont*> fonts_;  // the same face baked at rising sizes
    std::string fontFile_;
};

}  // namespace engine
