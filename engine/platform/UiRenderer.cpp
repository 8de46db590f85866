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
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/UiDrawOrder.h"
#include "engine/platform/UiIconPainter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiIconNames.h"
#include "engine/ui/UiInput.h"

namespace engine {

namespace {

// Titles run up to about 100 pixels: scaled up from a smaller bake they would look blurred.
constexpr float kBakedSizes[] = {16.0f, 32.0f, 64.0f, 100.0f};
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

// Where a ray from `from` (inside the unit square) in direction `angle` (radians, y-up,
// 0 = right) leaves the square.
Vector2 UnitSquareExit(Vector2 from, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    float t = FLT_MAX;
    if (c > 1e-6f) t = std::min(t, (1.0f - from.x) / c);
    if (c < -1e-6f) t = std::min(t, -from.x / c);
    if (s > 1e-6f) t = std::min(t, (1.0f - from.y) / s);
    if (s < -1e-6f) t = std::min(t, -from.y / s);
    return from + Vector2{c * t, s * t};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// What sits directly on the root canvas above `object` (the object itself when it does, or
// the root canvas's own object): the unit that fades in as a whole.
const GameObject& ScreenOf(const GameObject& object) {
    const GameObject* screen = &object;
    for (const GameObject* p = object.parent(); p; p = p->parent()) {
        const Canvas* canvas = p->GetComponent<Canvas>();
        if (canvas && canvas->isRootCanvas()) return *screen;
        screen = p;
    }
    return *screen;
}

// The label written on a face: its child "Label" with some text, when it has one.
const Text* LabelOf(const GameObject& object) {
    for (const GameObject* child : object.children()) {
        if (child->name() != "Label" || !child->activeInHierarchy()) continue;
        const Text* text = child->GetComponent<Text>();
        if (text && text->enabled() && !text->text.empty()) return text;
    }
    return nullptr;
}

float Luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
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
            config.OversampleH = size > 64.0f ? 1 : 2;  // big glyphs need no subpixel help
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
    Frame frame{ImGui::GetBackgroundDrawList(), static_cast<float>(screenHeight)};
    frame.screen = {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    if (const InputState* input = world.FindService<InputState>()) {
        frame.hovered = HoveredWidget(world, input->mousePosition());
        frame.mouseHeld = input->GetMouseButton(0);
    }
    if (frame.mouseHeld) frame.pressed = dynamic_cast<const Button*>(frame.hovered);
    if (frame.pressed) {
        if (const auto* rect = frame.pressed->GetComponent<RectTransform>())
            frame.pressedCentre = rect->ScreenRect().center();
        else
            frame.pressed = nullptr;
    }
    if (RenderSystem* render = world.FindService<RenderSystem>()) {
        frame.render = render;
        frame.gl = dynamic_cast<const GlRenderBackend*>(&render->backend());
    }
    transitions_.BeginFrame(world.time().frameCount,
                            static_cast<double>(world.time().realMicros) * 1e-6);
    for (const UiDrawItem& item : UiDrawOrder::Collect(world)) {
        const UiDrawItem shown = Shown(item, frame);
        if (shown.groupAlpha > 0.0f) Paint(shown, frame);
    }
    transitions_.EndFrame();
    ImGui::Render();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

const Selectable* UiRenderer::HoveredWidget(const World& world, Vector2 mouse) {
    const UiInput* input = world.FindService<UiInput>();
    const GameObject* hit = input ? input->Raycast(mouse) : nullptr;
    return hit ? hit->GetComponentInParent<Selectable>() : nullptr;
}

Color UiRenderer::StateTint(bool interactable, bool hovered, bool pressed) {
    if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed) return {0.72f, 0.72f, 0.72f, 1.0f};
    if (hovered) return {1.18f, 1.18f, 1.18f, 1.0f};  // brighter, clamped at white
    return Color::White();
}

// The item as this frame draws it: faded with its screen, and shrunk towards the centre of a
// button held down on it.
UiDrawItem UiRenderer::Shown(const UiDrawItem& item, Frame& frame) {
    UiDrawItem shown = item;
    const GameObject& object = item.component->gameObject();
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    const uint64_t root = canvas ? canvas->rootCanvas().gameObject().id() : 0;
    shown.groupAlpha *= transitions_.AlphaOf(ScreenOf(object).id(), root);
    frame.itemScale = 1.0f;
    if (frame.pressed && object.GetComponentInParent<Button>() == frame.pressed) {
        shown.screenRect = UiSkin::Pressed(item.screenRect, frame.pressedCentre);
        frame.itemScale = UiSkin::kPressedScale;
    }
    return shown;
}

// Images on a button's own object are its face: they show the button's state.
Color UiRenderer::TintFor(const UiDrawItem& item, const Frame& frame) const {
    const Button* button = item.component->GetComponent<Button>();
    if (!button || !button->enabled()) return Color::White();
    const bool hovered = frame.hovered == button;
    return StateTint(button->IsInteractable(), hovered, hovered && frame.mouseHeld);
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

// An image shows its sprite tinted by its colour, or else its colour in the skin's look, cut
// down to its fill amount when it is a filled one; its symbol goes over either. A raw image
// shows its library texture or the render texture of its name when there is one.
void UiRenderer::PaintImage(const UiDrawItem& item, const Frame& frame) const {
    const auto& graphic = static_cast<const Graphic&>(*item.component);
    const Color tinted = Multiply(graphic.color, TintFor(item, frame));
    if (item.kind == UiDrawItem::Kind::RawImage && PaintRawImage(item, frame, tinted)) return;
    const auto* image = dynamic_cast<const Image*>(&graphic);
    const bool sprite =
        image && image->type != Image::Type::Filled && PaintSprite(*image, item, frame, tinted);
    if (!sprite && (!image || UiIconNames::DrawsFace(*image))) {
        if (image && image->type == Image::Type::Filled)
            PaintFilledImage(*image, item.screenRect, ToImColor(tinted, item.groupAlpha), frame);
        else
            PaintFace(item, frame, tinted);
    }
    if (image) PaintIcon(item, *image, frame, tinted);
}

void UiRenderer::PaintFilledImage(const Image& image, Rect r, unsigned color,
                                  const Frame& frame) const {
    const float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    const UiSkin::Face face = UiSkin::FaceFor(r, frame.screen, ScaleOf(image), 1.0f, false);
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            if (image.fillOrigin == 1) r.x += r.width * (1.0f - fill);
            r.width *= fill;
            break;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == 1) r.y += r.height * (1.0f - fill);
            r.height *= fill;
            break;
        default:
            return PaintRadialFill(r, static_cast<int>(image.fillMethod), image.fillOrigin,
                                   image.fillClockwise, fill, color, frame);
    }
    const float rounding = std::min(face.rounding, 0.5f * std::min(r.width, r.height));
    frame.draw->AddRectFilled(TopLeft(r, frame.height), BottomRight(r, frame.height), color,
                              rounding);
}

// A face: rounded and shadowed as the skin says, with a faint light rim on buttons.
void UiRenderer::PaintFace(const UiDrawItem& item, const Frame& frame, Color color) const {
    const Rect& r = item.screenRect;
    const float scale = ScaleOf(*item.component) * frame.itemScale;
    const bool widget = item.component->GetComponent<Selectable>() != nullptr;
    const float alpha = color.a * item.groupAlpha;
    const UiSkin::Face face = UiSkin::FaceFor(r, frame.screen, scale, alpha, widget);
    if (face.shadow) PaintShadow(r, face.rounding, scale, alpha, frame);
    const ImVec2 a = TopLeft(r, frame.height), b = BottomRight(r, frame.height);
    frame.draw->AddRectFilled(a, b, ToImColor(color, item.groupAlpha), face.rounding);
    if (widget && face.rounding > 0.0f)
        frame.draw->AddRect({a.x + 1.0f, a.y + 1.0f}, {b.x - 1.0f, b.y - 1.0f},
                            ToImColor(Color::White(), 0.16f * alpha), face.rounding, 0,
                            std::max(1.0f, scale));
}

// Layers of a faint dark rounded rectangle, each a little larger: dark under the face and
// fading out around it. Held buttons sit lower, so their shadow tightens.
void UiRenderer::PaintShadow(Rect r, float rounding, float scale, float alpha,
                             const Frame& frame) const {
    constexpr int kLayers = 6;
    const float offset = UiSkin::ShadowOffset(scale) * frame.itemScale * frame.itemScale;
    const float spread = UiSkin::ShadowSpread(scale);
    const ImU32 layer = ToImColor({0.0f, 0.0f, 0.0f, 1.0f}, 0.07f * alpha);
    for (int i = kLayers; i >= 1; --i) {
        const float grow = spread * static_cast<float>(i) / kLayers;
        const Rect s{r.x - grow, r.y - offset - grow, r.width + 2.0f * grow,
                     r.height + 2.0f * grow};
        frame.draw->AddRectFilled(TopLeft(s, frame.height), BottomRight(s, frame.height), layer,
                                  rounding + grow);
    }
}

// The symbol fills the image. With a label written across the face it keeps to the face's
// left end; with the label in the face's lower part it fills the part above. It is drawn
// light on dark faces and dark on light ones, or in the image's colour when it has no face.
void UiRenderer::PaintIcon(const UiDrawItem& item, const Image& image, const Frame& frame,
                           Color face) const {
    const std::string_view name = UiIconNames::IconOf(image);
    if (name.empty()) return;
    const Rect& r = item.screenRect;
    Color ink = face;
    Rect box = r;  // y-up until painted
    if (UiIconNames::DrawsFace(image)) {
        const bool light = face.a < 0.3f || Luminance(face) < 0.6f;
        ink = light ? Color::White() : Color{0.1f, 0.12f, 0.16f, 1.0f};
        ink.a = face.a < 0.3f ? 1.0f : face.a;
        box = PlaceIcon(r, LabelOf(image.gameObject()), frame.itemScale).box;
    }
    ink.a *= item.groupAlpha;
    UiIconPainter::Paint(*frame.draw, name,
                         {box.x, frame.height - box.yMax(), box.width, box.height}, ink);
}

// On a face much taller than its label's text the symbol stands above the text; beside a
// label it is the text's size and the two are centred together as a group (the text moves
// right to make room; a face too narrow for both shows the text alone); with the label in the
// face's lower part the symbol fills the part above it.
UiRenderer::IconPlace UiRenderer::PlaceIcon(const Rect& face, const Text* label,
                                            float itemScale) const {
    float side = std::min(face.width, face.height) * 0.64f;
    if (!label) return {{face.center().x - side * 0.5f, face.center().y - side * 0.5f, side, side}};
    const auto* rect = label->GetComponent<RectTransform>();
    Rect written = rect ? rect->ScreenRect() : face;
    if (itemScale != 1.0f) written = UiSkin::Pressed(written, face.center());
    const float size =
        static_cast<float>(std::max(label->fontSize, 1)) * ScaleOf(*label) * itemScale;
    const float textTop = written.yMax() <= face.center().y + 1.0f
                              ? written.yMax()
                              : std::min(written.center().y + size * 0.6f, written.yMax());
    if (written.yMax() <= face.center().y + 1.0f || face.height > 3.5f * size) {
        const float room = face.yMax() - textTop;
        side = std::min(face.width * 0.6f, room * 0.7f);
        return {{face.center().x - side * 0.5f, textTop + (room - side) * 0.5f, side, side}};
    }
    side = std::min(side, size * 1.4f);
    ImFont* font = FontFor(size);
    const std::string plain = label->PlainText();
    const float textWidth =
        std::min(font->CalcTextSizeA(size, FLT_MAX, 0.0f, plain.c_str()).x, written.width);
    float gap = side * 0.3f;
    const float pad = std::min((face.height - side) * 0.5f, face.height * 0.2f);
    const float room = face.width - 2.0f * pad - textWidth;  // beside the text
    if (room < side + gap) {  // a smaller symbol, or none where even that does not fit
        side = std::max(0.0f, room / 1.3f);
        gap = side * 0.3f;
        if (side < size * 0.8f) return {{face.center().x, face.center().y, 0.0f, 0.0f}};
    }
    const bool centred = static_cast<int>(label->alignment) % 3 == 1;
    const float textLeft = centred ? written.center().x - textWidth * 0.5f : written.xMin();
    const float groupLeft = centred ? textLeft - (side + gap) * 0.5f : face.xMin() + pad;
    const float iconX = std::max(face.xMin() + pad, groupLeft);
    const float shift = std::max(0.0f, iconX + side + gap - textLeft);
    return {{iconX, face.center().y - side * 0.5f, side, side}, shift};
}

// How far a face's label moves right to make room for the face's symbol (0 for none).
float UiRenderer::LabelShift(const Text& text, const Frame& frame) const {
    const GameObject* parent = text.gameObject().parent();
    if (text.gameObject().name() != "Label" || !parent) return 0.0f;
    const Image* image = parent->GetComponent<Image>();
    const auto* rect = parent->GetComponent<RectTransform>();
    if (!image || !rect || !image->enabled() || UiIconNames::IconOf(*image).empty() ||
        !UiIconNames::DrawsFace(*image))
        return 0.0f;
    Rect face = rect->ScreenRect();
    if (frame.itemScale != 1.0f) face = UiSkin::Pressed(face, frame.pressedCentre);
    return PlaceIcon(face, &text, frame.itemScale).labelShift;
}

// The texture's row 0 is its bottom row, so the rectangle's top edge takes the top of uvRect.
bool UiRenderer::PaintRawImage(const UiDrawItem& item, const Frame& frame, Color color) const {
    const auto& raw = static_cast<const RawImage&>(*item.component);
    if (!frame.gl) return false;
    unsigned texture = frame.gl->TextureOf(raw.picture);
    if (!texture && TextureLibrary::LooksLikeTextureName(raw.texture))
        texture = frame.gl->TextureOf(TextureLibrary::Shared().Find(raw.texture));
    if (!texture && frame.render && !raw.texture.empty()) {
        const RenderTexture* target = frame.render->FindRenderTexture(raw.texture);
        texture = target ? frame.gl->ColorTextureOf(*target) : 0;
    }
    if (!texture) return false;
    const Rect& uv = raw.uvRect;
    const Rect& r = item.screenRect;
    const float scale = ScaleOf(raw) * frame.itemScale;
    const float alpha = color.a * item.groupAlpha;
    const bool widget = raw.GetComponent<Selectable>() != nullptr;
    const UiSkin::Face face = UiSkin::FaceFor(r, frame.screen, scale, alpha, widget);
    if (face.shadow) PaintShadow(r, face.rounding, scale, alpha, frame);
    frame.draw->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)),
                                TopLeft(r, frame.height), BottomRight(r, frame.height),
                                ImVec2(uv.xMin(), uv.yMax()), ImVec2(uv.xMax(), uv.yMin()),
                                ToImColor(color, item.groupAlpha), face.rounding);
    return true;
}

// The sprite's rectangle in its texture, bottom row first like the texture itself.
bool UiRenderer::PaintSprite(const Image& image, const UiDrawItem& item, const Frame& frame,
                             Color color) const {
    if (!frame.gl || image.sprite.empty() || image.sprite.starts_with(UiIconNames::kSpritePrefix))
        return false;
    const std::shared_ptr<Sprite> sprite = TextureLibrary::Shared().FindSprite(image.sprite);
    const unsigned texture = sprite ? frame.gl->TextureOf(sprite->texture()) : 0;
    if (!texture) return false;
    const Rect pixels = sprite->rect();
    const float w = static_cast<float>(sprite->texture()->width());
    const float h = static_cast<float>(sprite->texture()->height());
    const Rect& r = item.screenRect;
    frame.draw->AddImage(
        reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), TopLeft(r, frame.height),
        BottomRight(r, frame.height), ImVec2(pixels.xMin() / w, pixels.yMax() / h),
        ImVec2(pixels.xMax() / w, pixels.yMin() / h), ToImColor(color, item.groupAlpha));
    return true;
}

// Radial fills sweep from a pivot: a corner (Radial90: 0 bottom left, 1 top left, 2 top
// right, 3 bottom right), an edge's middle (Radial180: 0 bottom, 1 left, 2 top, 3 right) or
// the centre (Radial360: starting towards 0 bottom, 1 right, 2 top, 3 left). Angles are taken
// in the rectangle's own unit square, so half a fill always covers half of it. The pie is
// drawn without edge smoothing: smoothed triangles would show seams between each other.
void UiRenderer::PaintRadialFill(Rect r, int method, int origin, bool clockwise, float fill,
                                 unsigned color, const Frame& frame) const {
    constexpr float kPi = std::numbers::pi_v<float>;
    const int o = std::clamp(origin, 0, 3);
    Vector2 pivot{0.5f, 0.5f};
    float start = 0.0f, range = 2.0f * kPi;
    if (method == static_cast<int>(Image::FillMethod::Radial90)) {
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float lows[4] = {0.0f, -0.5f * kPi, kPi, 0.5f * kPi};
        pivot = corners[o];
        range = 0.5f * kPi;
        start = lows[o] + (clockwise ? range : 0.0f);
    } else if (method == static_cast<int>(Image::FillMethod::Radial180)) {
        const Vector2 middles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float lows[4] = {0.0f, -0.5f * kPi, kPi, 0.5f * kPi};
        pivot = middles[o];
        range = kPi;
        start = lows[o] + (clockwise ? range : 0.0f);
    } else {
        const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
        start = starts[o];
    }
    const float sweep = range * fill * (clockwise ? -1.0f : 1.0f);
    auto toScreen = [&](Vector2 unit) {
        return ToIm({r.xMin() + unit.x * r.width, r.yMin() + unit.y * r.height}, frame.height);
    };
    const int segments = std::max(2, static_cast<int>(std::ceil(96.0f * fill * range / kPi)));
    const ImDrawListFlags flags = frame.draw->Flags;
    frame.draw->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    const ImVec2 centre = toScreen(pivot);
    ImVec2 previous = toScreen(UnitSquareExit(pivot, start));
    for (int i = 1; i <= segments; ++i) {
        const float angle = start + sweep * static_cast<float>(i) / segments;
        const ImVec2 next = toScreen(UnitSquareExit(pivot, angle));
        frame.draw->AddTriangleFilled(centre, previous, next, color);
        previous = next;
    }
    frame.draw->Flags = flags;
}

void UiRenderer::PaintText(const UiDrawItem& item, const Frame& frame) const {
    const auto& text = static_cast<const Text&>(*item.component);
    const float scale = ScaleOf(text) * frame.itemScale;
    if (text.supportRichText && text.text.find('<') != std::string::npos &&
        PaintRichText(item, frame, scale))
        return;
    const float size = static_cast<float>(std::max(text.fontSize, 1)) * scale;
    Rect rect = item.screenRect;
    rect.x += LabelShift(text, frame);
    DrawLabel(frame, text.PlainText(), rect, size, static_cast<int>(text.alignment),
              text.color.WithAlpha(text.color.a * item.groupAlpha));
}

// Marked-up text, line by line in runs of their own colour, size and weight, each line placed
// by the alignment as a whole (a line is not wrapped). False when the markup changes nothing
// and the plain text can be drawn (wrapped) instead.
bool UiRenderer::PaintRichText(const UiDrawItem& item, const Frame& frame, float scale) const {
    const auto& text = static_cast<const Text&>(*item.component);
    const float base = static_cast<float>(std::max(text.fontSize, 1));
    const std::vector<RichText::Run> runs = RichText::Parse(text.text, text.color, base);
    const bool plain = std::all_of(runs.begin(), runs.end(), [&](const RichText::Run& run) {
        return !run.bold && run.size == base && run.color == text.color;
    });
    if (plain) return false;
    std::vector<std::vector<RichText::Run>> lines(1);
    for (const RichText::Run& run : runs) {
        size_t from = 0;
        for (size_t nl = run.text.find('\n');; nl = run.text.find('\n', from)) {
            RichText::Run piece = run;
            piece.text = run.text.substr(from, nl == std::string::npos ? nl : nl - from);
            if (!piece.text.empty()) lines.back().push_back(std::move(piece));
            if (nl == std::string::npos) break;
            lines.emplace_back();
            from = nl + 1;
        }
    }
    std::vector<float> heights;
    float total = 0.0f;
    for (const auto& line : lines) {
        float size = base;
        for (const RichText::Run& piece : line) size = std::max(size, piece.size);
        heights.push_back(size * scale * 1.15f);
        total += heights.back();
    }
    const Rect& r = item.screenRect;
    const int alignment = static_cast<int>(text.alignment);
    const int row = alignment / 3;
    float top = r.yMax();  // y-up
    if (row == 1) top = r.center().y + total * 0.5f;
    if (row == 2) top = r.yMin() + total;
    for (size_t i = 0; i < lines.size(); ++i) {
        DrawRichLine(frame, lines[i], r, top - heights[i] / 1.15f, alignment % 3, scale,
                     item.groupAlpha);
        top -= heights[i];
    }
    return true;
}

// One line's runs on a shared baseline, `bottom` (y-up) being where the line's tallest run
// ends; bold runs are drawn twice, a hair apart.
void UiRenderer::DrawRichLine(const Frame& frame, const std::vector<RichText::Run>& pieces,
                              Rect rect, float bottom, int column, float scale, float alpha) const {
    float width = 0.0f, ascent = 0.0f;
    for (const RichText::Run& piece : pieces) {
        const float size = piece.size * scale;
        ImFont* font = FontFor(size);
        width += font->CalcTextSizeA(size, FLT_MAX, 0.0f, piece.text.c_str()).x;
        ascent = std::max(ascent, font->Ascent * size / font->FontSize);
    }
    float x = rect.xMin();
    if (column == 1) x = rect.center().x - width * 0.5f;
    if (column == 2) x = rect.xMax() - width;
    float lineTop = 0.0f;  // y-down, from the tallest run's top
    for (const RichText::Run& piece : pieces) {
        const float size = piece.size * scale;
        lineTop = std::max(lineTop, size);
    }
    const float baseline = frame.height - bottom - lineTop + ascent;
    for (const RichText::Run& piece : pieces) {
        const float size = piece.size * scale;
        ImFont* font = FontFor(size);
        const float y = baseline - font->Ascent * size / font->FontSize;
        const ImU32 color = ToImColor(piece.color, alpha);
        const ImVec2 at(std::round(x), std::round(y));
        frame.draw->AddText(font, size, at, color, piece.text.c_str());
        if (piece.bold)
            frame.draw->AddText(font, size, ImVec2(at.x + std::max(1.0f, size / 28.0f), at.y),
                                color, piece.text.c_str());
        x += font->CalcTextSizeA(size, FLT_MAX, 0.0f, piece.text.c_str()).x;
    }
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
    const bool over = frame.hovered == &widget;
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
    const Color face = frame.hovered == &toggle ? kFaceHover : kFace;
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
                                ToImColor(frame.hovered == &slider ? kFieldBack : kEdge, alpha));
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
