#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/platform/UiDrawItem.h"
#include "engine/platform/UiSkin.h"
#include "engine/platform/UiTransitions.h"
#include "engine/ui/RichText.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace engine {

class Button;
class GameObject;
class GlRenderBackend;
class Image;
class RenderSystem;
class Selectable;
class Text;
class World;

// Paints every shown canvas over the 3D picture, in UiDrawOrder: images (plain, or filled
// horizontally, vertically or radially) in the UiSkin's look, with their symbols drawn by
// UiIconPainter, raw images showing the render texture of their name (a minimap camera's
// picture), texts in a real typeface with wrapping and alignment (rich-text markup in its
// colours, sizes and weights), and the stock looks of buttons, toggles, sliders and input
// fields. The widget under the mouse (by UiInput's hit test, so a covered one never lights) is
// drawn lit, darker and a little smaller while pressed, and a button that cannot be used is
// drawn faded. Screens fade in as they appear (UiTransitions). Dear ImGui supplies the font
// atlas and the triangles; taps are UiInput's business, not this class's. Needs the window's
// context current for its life.
class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Render(const World& world, int screenWidth, int screenHeight);

    // The typeface file the text is set in; empty when the built-in fallback font is used.
    const std::string& fontFile() const { return fontFile_; }

    // How a button looks now: its colour is multiplied by the state's tint.
    static Color StateTint(bool interactable, bool hovered, bool pressed);

    // The next frames draw every screen fully shown (a screenshot shows the screen, not its
    // fade).
    void FinishTransitions() { transitions_.Finish(); }

  private:
    struct Frame {
        ImDrawList* draw;
        float height;  // screen height, to turn y-up points into ImGui's y-down ones
        const Selectable* hovered = nullptr;  // the widget a click would land on now
        bool mouseHeld = false;
        const RenderSystem* render = nullptr;
        const GlRenderBackend* gl = nullptr;
        Vector2 screen{};
        const Button* pressed = nullptr;  // held down under the pointer
        Vector2 pressedCentre{};
        float itemScale = 1.0f;  // of the item being painted (a held button's parts shrink)
    };

    static const Selectable* HoveredWidget(const World& world, Vector2 mouse);
    Color TintFor(const UiDrawItem& item, const Frame& frame) const;
    bool PaintRawImage(const UiDrawItem& item, const Frame& frame, Color color) const;
    bool PaintSprite(const Image& image, const UiDrawItem& item, const Frame& frame,
                     Color color) const;
    void PaintRadialFill(Rect r, int method, int origin, bool clockwise, float fill, unsigned color,
                         const Frame& frame) const;
    void LoadFonts();
    ImFont* FontFor(float pixelSize) const;
    void Paint(const UiDrawItem& item, const Frame& frame) const;
    UiDrawItem Shown(const UiDrawItem& item, Frame& frame);
    void PaintImage(const UiDrawItem& item, const Frame& frame) const;
    void PaintFilledImage(const Image& image, Rect r, unsigned color, const Frame& frame) const;
    void PaintFace(const UiDrawItem& item, const Frame& frame, Color color) const;
    void PaintShadow(Rect r, float rounding, float scale, float alpha, const Frame& frame) const;
    void PaintIcon(const UiDrawItem& item, const Image& image, const Frame& frame,
                   Color face) const;
    struct IconPlace {
        Rect box;  // in y-up screen points
        float labelShift = 0.0f;
    };
    // Where a face's symbol goes, given its label (or none), and how far the label moves.
    IconPlace PlaceIcon(const Rect& face, const Text* label, float itemScale) const;
    float LabelShift(const Text& text, const Frame& frame) const;
    bool PaintRichText(const UiDrawItem& item, const Frame& frame, float scale) const;
    void DrawRichLine(const Frame& frame, const std::vector<RichText::Run>& pieces, Rect rect,
                      float top, int column, float scale, float alpha) const;
    void PaintText(const UiDrawItem& item, const Frame& frame) const;
    void PaintButton(const UiDrawItem& item, const Frame& frame) const;
    void PaintToggle(const UiDrawItem& item, const Frame& frame) const;
    void PaintSlider(const UiDrawItem& item, const Frame& frame) const;
    void PaintInputField(const UiDrawItem& item, const Frame& frame) const;
    void DrawLabel(const Frame& frame, const std::string& text, Rect rect, float pixelSize,
                   int alignment, Color color) const;

    ImGuiContext* context_ = nullptr;
    UiTransitions transitions_;
    std::vector<ImFont*> fonts_;  // the same face baked at rising sizes
    std::string fontFile_;
};

}  // namespace engine
