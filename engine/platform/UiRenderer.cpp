#include "engine/platform/UiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/UiDrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"

namespace engine {

namespace {

constexpr float kBakedSizes[] = {16.0f, 32.0f, 64.0f};
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

// The stock widget palette: dark faces so that the default white text reads on them.
constexpr Color kFace{0.22f, 0.29f, 0.40f, 0.95f};
constexpr Color kFaceHover{0.30f, 0.39f, 0.53f, 0.95f};
constexpr Color kFacePressed{0.15f, 0.20f, 0.29f, 0.95f};
constexpr Color kEdge{0.62f, 0.72f, 0.86f, 1.0f};
constexpr Color kAccent{0.35f, 0.75f, 0.45f, 1.0f};
constexpr Color kFieldBack{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Color kFieldText{0.12f, 0.12f, 0.12f, 1.0f};

ImU32 ToImColor(Color c, float alpha) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

// Screen rectangles are y-up; ImGui's are y-down from the top.
ImVec2 TopLeft(const Rect& r, float height) {
    return {r.xMin(), height - r.yMax()};
}
ImVec2 BottomRight(const Rect& r, float height) {
    return {r.xMax(), height - r.yMin()};
}
ImVec2 ToIm(Vector2 p, float height) {
    return {p.x, height - p.y};
}

float ScaleOf(const Component& component) {
    return RectTransform::ScaleAt(component.gameObject());
}

// Where a ray from the rectangle's centre at `angle` (radians, y-up, 0 = right) leaves it.
Vector2 RectEdgeAt(const Rect& r, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float tx = std::abs(c) > 1e-6f ? hw / std::abs(c) : FLT_MAX;
    const float ty = std::abs(s) > 1e-6f ? hh / std::abs(s) : FLT_MAX;
    const float t = std::min(tx, ty);
    return r.center() + Vector2{c * t, s * t};
}

}  // namespace

UiRenderer::UiRenderer() {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    LoadFonts();
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiRenderer::~UiRenderer() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

void UiRenderer::LoadFonts() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    for (const char* file : kFontFiles) {
        if (!std::filesystem::exists(file)) continue;
        for (float size : kBakedSizes) {
            ImFontConfig config;
            config.OversampleH = 2;
            if (ImFont* font = atlas.AddFontFromFileTTF(file, size, &config))
                fonts_.push_back(font);
        }
        if (!fonts_.empty()) {
            fontFile_ = file;
            return;
        }
    }
    for (float size : kBakedSizes) {
        ImFontConfig config;
        config.SizePixels = size;
        fonts_.push_back(atlas.AddFontDefault(&config));
    }
}

ImFont* UiRenderer::FontFor(float pixelSize) const {
    for (ImFont* font : fonts_)
        if (font->FontSize >= pixelSize) return font;
    return fonts_.back();
}

void UiRenderer::Render(const World& world, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    Frame frame{
        ImGui::GetBackgroundDrawList(), static_cast<float>(screenHeight), {}, false, nullptr};
    if (const InputState* input = world.FindService<InputState>()) {
        frame.mouse = input->mousePosition();
        frame.mouseHeld = input->GetMouseButton(0);
    }
    if (const UiInput* ui = world.FindService<UiInput>())
        if (const Selectable* widget = ui->Hovered()) frame.hovered = &widget->gameObject();
    for (const UiDrawItem& item : UiDrawOrder::Collect(world)) Paint(item, frame);
    ImGui::Render();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::Paint(const UiDrawItem& item, const Frame& frame) const {
    switch (item.kind) {
        case UiDrawItem::Kind::Image:
        case UiDrawItem::Kind::RawImage:
            return PaintImage(item, frame);
        case UiDrawItem::Kind::Text:
            return PaintText(item, frame);
        case UiDrawItem::Kind::Button:
            return PaintButton(item, frame);
        case UiDrawItem::Kind::Toggle:
            return PaintToggle(item, frame);
        case UiDrawItem::Kind::Slider:
            return PaintSlider(item, frame);
        case UiDrawItem::Kind::InputField:
            return PaintInputField(item, frame);
    }
}

// A widget built from images shows the pointer on its own image: lighter while hovered,
// darker while pressed.
Color UiRenderer::WidgetTint(const Graphic& graphic, const Frame& frame) {
    const Color c = graphic.color;
    if (!frame.hovered || &graphic.gameObject() != frame.hovered) return c;
    if (frame.mouseHeld) return Color{c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
    constexpr float kLighten = 0.18f;
    return Color{c.r + (1.0f - c.r) * kLighten, c.g + (1.0f - c.g) * kLighten,
                 c.b + (1.0f - c.b) * kLighten, c.a};
}

// Sprites and named textures have no registry to come from yet: an image shows its colour,
// cut down to its fill amount when it is a filled one.
void UiRenderer::PaintImage(const UiDrawItem& item, const Frame& frame) const {
    const auto& graphic = static_cast<const Graphic&>(*item.component);
    const ImU32 color = ToImColor(WidgetTint(graphic, frame), item.groupAlpha);
    Rect r = item.screenRect;
    const auto* image = dynamic_cast<const Image*>(&graphic);
    if (!image || image->type != Image::Type::Filled) {
        frame.draw->AddRectFilled(TopLeft(r, frame.height), BottomRight(r, frame.height), color);
        return;
    }
    const float fill = image->fillAmount();
    if (fill <= 0.0f) return;
    switch (image->fillMethod) {
        case Image::FillMethod::Horizontal:
            if (image->fillOrigin == 1) r.x += r.width * (1.0f - fill);
            r.width *= fill;
            frame.draw->AddRectFilled(TopLeft(r, frame.height), BottomRight(r, frame.height),
                                      color);
            return;
        case Image::FillMethod::Vertical:
            if (image->fillOrigin == 1) r.y += r.height * (1.0f - fill);
            r.height *= fill;
            frame.draw->AddRectFilled(TopLeft(r, frame.height), BottomRight(r, frame.height),
                                      color);
            return;
        default:
            break;
    }
    // Radial fills of every kind as a pie from the centre, starting at the origin side
    // (0 bottom, 1 right, 2 top, 3 left) and cut to the rectangle.
    constexpr float kPi = std::numbers::pi_v<float>;
    const float startAngles[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = startAngles[std::clamp(image->fillOrigin, 0, 3)];
    const float sweep = 2.0f * kPi * fill * (image->fillClockwise ? -1.0f : 1.0f);
    const int segments = std::max(2, static_cast<int>(std::ceil(96.0f * fill)));
    const ImVec2 centre = ToIm(r.center(), frame.height);
    ImVec2 previous = ToIm(RectEdgeAt(r, start), frame.height);
    for (int i = 1; i <= segments; ++i) {
        const ImVec2 next =
            ToIm(RectEdgeAt(r, start + sweep * static_cast<float>(i) / segments), frame.height);
        frame.draw->AddTriangleFilled(centre, previous, next, color);
        previous = next;
    }
}

void UiRenderer::PaintText(const UiDrawItem& item, const Frame& frame) const {
    const auto& text = static_cast<const Text&>(*item.component);
    const float size = static_cast<float>(std::max(text.fontSize, 1)) * ScaleOf(text);
    DrawLabel(frame, text.PlainText(), item.screenRect, size, static_cast<int>(text.alignment),
              text.color.WithAlpha(text.color.a * item.groupAlpha));
}

// Lines broken at words to fit the width, then placed by the alignment (0..8: upper, middle,
// lower rows of left, centre, right).
void UiRenderer::DrawLabel(const Frame& frame, const std::string& text, Rect rect, float pixelSize,
                           int alignment, Color color) const {
    if (text.empty() || pixelSize <= 0.0f) return;
    ImFont* font = FontFor(pixelSize);
    const float scale = pixelSize / font->FontSize;
    struct Line {
        const char* begin;
        const char* end;
    };
    std::vector<Line> lines;
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        const char* newline = std::find(p, end, '\n');
        const char* lineStart = p;
        while (lineStart < newline) {
            const char* wrap = rect.width > 0.0f ? font->CalcWordWrapPositionA(scale, lineStart,
                                                                               newline, rect.width)
                                                 : newline;
            if (wrap <= lineStart) wrap = lineStart + 1;  // never stall on a too-wide word
            lines.push_back({lineStart, wrap});
            lineStart = wrap;
            while (lineStart < newline && *lineStart == ' ') ++lineStart;
        }
        if (p == newline) lines.push_back({p, p});
        if (newline == end) break;
        p = newline + 1;
    }
    const float lineHeight = pixelSize * 1.15f;
    const float total = lineHeight * static_cast<float>(lines.size());
    const int row = alignment / 3, column = alignment % 3;
    float top = rect.yMax();  // y-up
    if (row == 1) top = rect.center().y + total * 0.5f;
    if (row == 2) top = rect.yMin() + total;
    float y = frame.height - top;
    const ImU32 im = ToImColor(color, 1.0f);
    for (const Line& line : lines) {
        const float width = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, line.begin, line.end).x;
        float x = rect.xMin();
        if (column == 1) x = rect.center().x - width * 0.5f;
        if (column == 2) x = rect.xMax() - width;
        frame.draw->AddText(font, pixelSize, ImVec2(std::round(x), std::round(y)), im, line.begin,
                            line.end);
        y += lineHeight;
    }
}

void UiRenderer::PaintButton(const UiDrawItem& item, const Frame& frame) const {
    const auto& widget = static_cast<const Selectable&>(*item.component);
    const Rect& r = item.screenRect;
    const bool over = frame.hovered == &widget.gameObject();
    Color face = over ? (frame.mouseHeld ? kFacePressed : kFaceHover) : kFace;
    float alpha = item.groupAlpha;
    if (!widget.IsInteractable()) alpha *= 0.45f;
    const float rounding = std::min(r.height * 0.2f, 10.0f * ScaleOf(widget));
    frame.draw->AddRectFilled(TopLeft(r, frame.height), BottomRight(r, frame.height),
                              ToImColor(face, alpha), rounding);
    frame.draw->AddRect(TopLeft(r, frame.height), BottomRight(r, frame.height),
                        ToImColor(kEdge, alpha), rounding, 0, 2.0f);
}

void UiRenderer::PaintToggle(const UiDrawItem& item, const Frame& frame) const {
    const auto& toggle = static_cast<const Toggle&>(*item.component);
    const Rect& r = item.screenRect;
    const float side = std::min(r.height, 28.0f * ScaleOf(toggle));
    const Rect box{r.xMin(), r.center().y - side * 0.5f, side, side};
    const float alpha = item.groupAlpha * (toggle.IsInteractable() ? 1.0f : 0.45f);
    const Color face = r.Contains(frame.mouse) ? kFaceHover : kFace;
    frame.draw->AddRectFilled(TopLeft(box, frame.height), BottomRight(box, frame.height),
                              ToImColor(face, alpha), side * 0.2f);
    frame.draw->AddRect(TopLeft(box, frame.height), BottomRight(box, frame.height),
                        ToImColor(kEdge, alpha), side * 0.2f, 0, 2.0f);
    if (!toggle.isOn()) return;
    const Vector2 o = box.position();
    const ImVec2 tick[3] = {ToIm(o + Vector2{side * 0.22f, side * 0.52f}, frame.height),
                            ToIm(o + Vector2{side * 0.42f, side * 0.28f}, frame.height),
                            ToIm(o + Vector2{side * 0.80f, side * 0.74f}, frame.height)};
    frame.draw->AddPolyline(tick, 3, ToImColor(kAccent, alpha), 0, std::max(2.0f, side * 0.14f));
}

void UiRenderer::PaintSlider(const UiDrawItem& item, const Frame& frame) const {
    const auto& slider = static_cast<const Slider&>(*item.component);
    const Rect& r = item.screenRect;
    const float alpha = item.groupAlpha * (slider.IsInteractable() ? 1.0f : 0.45f);
    const float thickness = std::max(4.0f, r.height * 0.3f);
    const Rect track{r.xMin(), r.center().y - thickness * 0.5f, r.width, thickness};
    Rect filled = track;
    filled.width *= slider.normalizedValue();
    frame.draw->AddRectFilled(TopLeft(track, frame.height), BottomRight(track, frame.height),
                              ToImColor(kFace, alpha), thickness * 0.5f);
    frame.draw->AddRectFilled(TopLeft(filled, frame.height), BottomRight(filled, frame.height),
                              ToImColor(kAccent, alpha), thickness * 0.5f);
    const Vector2 knob{filled.xMax(), r.center().y};
    const float radius = std::max(thickness, r.height * 0.45f);
    frame.draw->AddCircleFilled(ToIm(knob, frame.height), radius,
                                ToImColor(r.Contains(frame.mouse) ? kFieldBack : kEdge, alpha));
}

void UiRenderer::PaintInputField(const UiDrawItem& item, const Frame& frame) const {
    const auto& field = static_cast<const InputField&>(*item.component);
    const Rect& r = item.screenRect;
    const float alpha = item.groupAlpha * (field.IsInteractable() ? 1.0f : 0.45f);
    const float rounding = std::min(r.height * 0.2f, 6.0f * ScaleOf(field));
    frame.draw->AddRectFilled(TopLeft(r, frame.height), BottomRight(r, frame.height),
                              ToImColor(kFieldBack, alpha), rounding);
    frame.draw->AddRect(TopLeft(r, frame.height), BottomRight(r, frame.height),
                        ToImColor(field.isFocused() ? kAccent : kEdge, alpha), rounding, 0, 2.0f);
    const float size = std::clamp(r.height * 0.55f, 8.0f, 64.0f);
    const float pad = size * 0.4f;
    const Rect inner{r.xMin() + pad, r.yMin(), std::max(r.width - 2.0f * pad, 0.0f), r.height};
    const std::string shown = field.text + (field.isFocused() ? "|" : "");
    DrawLabel(frame, shown, inner, size, static_cast<int>(Text::Alignment::MiddleLeft),
              kFieldText.WithAlpha(alpha));
}

}  // namespace engine
