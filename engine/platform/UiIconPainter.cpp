/*
 * Draws small named symbols as vector shapes into an ImGui draw list. Paint looks the name up in a
 * table, fits a centred square into the given box and hands the drawing function a Pen. The
 * functions work in unit coordinates with y down, which the Pen scales to the screen, so an icon
 * keeps its proportions at any size. Shapes are painted in call order, so backgrounds come first
 * and details after them.
 */
#include "engine/platform/UiIconPainter.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kGold{0.98f, 0.77f, 0.20f, 1.0f};
constexpr Color kGoldRim{0.80f, 0.55f, 0.08f, 1.0f};
// Translucent black, laid over the ink to suggest holes and windows whatever the ink's colour.
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.35f};

// Clamps each channel before rounding, so values outside 0..1 cannot spill into a neighbouring
// byte; 0.5 becomes 128.
ImU32 ToIm(Color c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Gold symbols keep their gold under a coloured ink (a gold image behind them) and are only
// darkened by a grey one (an unearned star).
Color Tinted(Color own, Color ink) {
    // Nearly equal channels count as grey, white included. White ink leaves gold unchanged, ink of
    // 0.5 halves its channels, and ink such as (1, 0.8, 0.2) fails the test, so only its alpha is
    // applied.
    const bool grey = std::abs(ink.r - ink.g) < 0.05f && std::abs(ink.g - ink.b) < 0.05f;
    if (!grey) return own.WithAlpha(own.a * ink.a);
    return {own.r * ink.r, own.g * ink.g, own.b * ink.b, own.a * ink.a};
}

// Unit-square coordinates (0..1, y down) mapped into the icon's square on screen.
struct Pen {
    // A reference: the Pen lives only for one Paint call and must not outlive the draw list.
    ImDrawList& draw;
    ImVec2 origin;
    float side;
    Color ink;

    // With origin (30, 0) and side 40, the point (0.5, 0.5) lands on (50, 20).
    ImVec2 At(float x, float y) const { return {origin.x + x * side, origin.y + y * side}; }
    // Radii, roundings and line widths scale with the icon too, so strokes stay in proportion.
    float Len(float v) const { return v * side; }
    ImU32 Ink() const { return ToIm(ink); }
    ImU32 Own(Color c) const { return ToIm(Tinted(c, ink)); }

    void Box(float x0, float y0, float x1, float y1, float round, ImU32 col) const {
        draw.AddRectFilled(At(x0, y0), At(x1, y1), col, Len(round));
    }
    void Frame(float x0, float y0, float x1, float y1, float round, float width) const {
        draw.AddRect(At(x0, y0), At(x1, y1), Ink(), Len(round), 0, Len(width));
    }
    void Disc(float x, float y, float r, ImU32 col) const {
        draw.AddCircleFilled(At(x, y), Len(r), col, 32);
    }
    void Ring(float x, float y, float r, float width, ImU32 col) const {
        draw.AddCircle(At(x, y), Len(r), col, 32, Len(width));
    }
    template <size_t N>
    void Line(const std::array<std::pair<float, float>, N>& points, float width) const {
        std::array<ImVec2, N> screen;
        for (size_t i = 0; i < N; ++i) screen[i] = At(points[i].first, points[i].second);
        // No closing flag, so the last point is not joined to the first.
        draw.AddPolyline(screen.data(), static_cast<int>(N), Ink(), 0, Len(width));
    }
    template <size_t N>
    void Fill(const std::array<std::pair<float, float>, N>& points, ImU32 col) const {
        std::array<ImVec2, N> screen;
        for (size_t i = 0; i < N; ++i) screen[i] = At(points[i].first, points[i].second);
        // The points must outline a convex shape; others have to be split up, as Star and Nitro
        // do.
        draw.AddConvexPolyFilled(screen.data(), static_cast<int>(N), col);
    }
    // Angles are in radians and, because y points down, grow clockwise on screen: 0 is right, half
    // pi is down. Stroking also empties the path for the next shape.
    void Arc(float x, float y, float r, float from, float to, float width) const {
        draw.PathArcTo(At(x, y), Len(r), from, to, 24);
        draw.PathStroke(Ink(), 0, Len(width));
    }
};

// Discs from large to small: the first shows only as a rim 0.08 wide around the second.
void Coin(const Pen& p) {
    p.Disc(0.5f, 0.5f, 0.46f, p.Own(kGoldRim));
    p.Disc(0.5f, 0.5f, 0.38f, p.Own(kGold));
    p.Ring(0.5f, 0.5f, 0.27f, 0.05f, p.Own(kGoldRim));
    p.Box(0.44f, 0.33f, 0.56f, 0.67f, 0.03f, p.Own(kGoldRim));
}

void Star(const Pen& p) {
    std::array<ImVec2, 10> points;
    for (int i = 0; i < 10; ++i) {
        // Even points are tips and odd ones the notches between them. The angle starts at -90
        // degrees, straight up, and advances 36 degrees a step.
        const float radius = i % 2 == 0 ? 0.48f : 0.2f;
        const float angle = -0.5f * kPi + static_cast<float>(i) * kPi / 5.0f;
        // Centred at 0.54 rather than 0.5, because the star reaches further up than down: its top
        // tip is at 0.06 and its lowest tips at about 0.93.
        points[i] = p.At(0.5f + radius * std::cos(angle), 0.54f + radius * std::sin(angle));
    }
    const ImVec2 centre = p.At(0.5f, 0.54f);
    const ImU32 gold = p.Own(kGold);
    for (int i = 0; i < 10; ++i)  // a fan from the centre: the outline is not convex
        p.draw.AddTriangleFilled(centre, points[i], points[(i + 1) % 10], gold);
}

void Fuel(const Pen& p) {
    p.Box(0.18f, 0.12f, 0.62f, 0.9f, 0.06f, p.Ink());
    p.Box(0.26f, 0.22f, 0.54f, 0.42f, 0.03f, ToIm(kShade));
    p.Box(0.12f, 0.86f, 0.68f, 0.94f, 0.02f, p.Ink());
    p.Line<5>({{{0.62f, 0.5f}, {0.76f, 0.5f}, {0.8f, 0.74f}, {0.86f, 0.74f}, {0.86f, 0.3f}}},
              0.06f);
    p.Line<2>({{{0.86f, 0.3f}, {0.74f, 0.18f}}}, 0.06f);
}

void Nitro(const Pen& p) {  // a lightning bolt: the boost
    p.Fill<4>({{{0.58f, 0.04f}, {0.2f, 0.56f}, {0.46f, 0.56f}, {0.62f, 0.3f}}}, p.Ink());
    p.Fill<4>({{{0.54f, 0.44f}, {0.8f, 0.44f}, {0.42f, 0.96f}, {0.38f, 0.7f}}}, p.Ink());
    p.Fill<4>({{{0.46f, 0.56f}, {0.2f, 0.56f}, {0.54f, 0.44f}, {0.62f, 0.3f}}}, p.Ink());
}

void Map(const Pen& p) {  // a folded map of three panels
    p.Fill<4>({{{0.08f, 0.22f}, {0.36f, 0.12f}, {0.36f, 0.78f}, {0.08f, 0.88f}}}, p.Ink());
    // The middle panel is a light grey run through the tint, so the fold shows against its
    // neighbours under white ink. Gaps of 0.02 separate the panels.
    p.Fill<4>({{{0.38f, 0.12f}, {0.62f, 0.22f}, {0.62f, 0.88f}, {0.38f, 0.78f}}},
              p.Own({0.8f, 0.8f, 0.8f, 1.0f}));
    p.Fill<4>({{{0.64f, 0.22f}, {0.92f, 0.12f}, {0.92f, 0.78f}, {0.64f, 0.88f}}}, p.Ink());
}

void Pause(const Pen& p) {
    p.Box(0.22f, 0.16f, 0.42f, 0.84f, 0.05f, p.Ink());
    p.Box(0.58f, 0.16f, 0.78f, 0.84f, 0.05f, p.Ink());
}

void Phone(const Pen& p) {
    p.Frame(0.28f, 0.06f, 0.72f, 0.94f, 0.1f, 0.07f);
    p.Box(0.34f, 0.16f, 0.66f, 0.74f, 0.02f, p.Ink());
    p.Disc(0.5f, 0.84f, 0.045f, p.Ink());
}

void Lock(const Pen& p) {
    // From pi to two pi is the upper half circle. The two short lines carry its ends down to 0.5,
    // inside the body that starts at 0.48, so no gap shows.
    p.Arc(0.5f, 0.44f, 0.2f, kPi, 2.0f * kPi, 0.09f);
    p.Line<2>({{{0.3f, 0.44f}, {0.3f, 0.5f}}}, 0.09f);
    p.Line<2>({{{0.7f, 0.44f}, {0.7f, 0.5f}}}, 0.09f);
    p.Box(0.18f, 0.48f, 0.82f, 0.92f, 0.07f, p.Ink());
    p.Disc(0.5f, 0.64f, 0.06f, ToIm(kShade));
    p.Box(0.47f, 0.66f, 0.53f, 0.8f, 0.0f, ToIm(kShade));
}

void Gear(const Pen& p) {
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const float c = std::cos(a), s = std::sin(a);
        // Turns a point given along and across the tooth into icon coordinates. For the first
        // tooth, at angle 0, (0.3, -0.08) becomes (0.8, 0.42).
        auto at = [&](float along, float across) {
            return std::pair{0.5f + c * along - s * across, 0.5f + s * along + c * across};
        };
        p.Fill<4>({{at(0.3f, -0.08f), at(0.46f, -0.06f), at(0.46f, 0.06f), at(0.3f, 0.08f)}},
                  p.Ink());
    }
    // The stroke is centred on its radius and covers 0.17 to 0.31, so it overlaps the teeth, which
    // begin at 0.3, and leaves the middle open.
    p.Ring(0.5f, 0.5f, 0.24f, 0.14f, p.Ink());
}

void Back(const Pen& p) {
    p.Line<3>({{{0.48f, 0.18f}, {0.16f, 0.5f}, {0.48f, 0.82f}}}, 0.11f);
    p.Line<2>({{{0.2f, 0.5f}, {0.86f, 0.5f}}}, 0.11f);
}

void Next(const Pen& p) {
    p.Line<3>({{{0.36f, 0.16f}, {0.7f, 0.5f}, {0.36f, 0.84f}}}, 0.12f);
}

void Play(const Pen& p) {
    p.Fill<3>({{{0.26f, 0.12f}, {0.86f, 0.5f}, {0.26f, 0.88f}}}, p.Ink());
}

void Car(const Pen& p) {
    p.Fill<4>({{{0.26f, 0.5f}, {0.36f, 0.26f}, {0.66f, 0.26f}, {0.78f, 0.5f}}}, p.Ink());
    p.Box(0.06f, 0.46f, 0.94f, 0.74f, 0.08f, p.Ink());
    p.Fill<4>({{{0.34f, 0.46f}, {0.4f, 0.32f}, {0.49f, 0.32f}, {0.49f, 0.46f}}}, ToIm(kShade));
    p.Fill<4>({{{0.53f, 0.46f}, {0.53f, 0.32f}, {0.63f, 0.32f}, {0.71f, 0.46f}}}, ToIm(kShade));
    for (float x : {0.27f, 0.73f}) {
        // The tyres keep their dark colour under any ink but take its alpha, so they fade with the
        // rest of the icon.
        p.Disc(x, 0.74f, 0.12f, ToIm({0.12f, 0.12f, 0.12f, p.ink.a}));
        p.Disc(x, 0.74f, 0.05f, p.Ink());
    }
}

void Dog(const Pen& p) {  // a paw print
    const ImVec2 centre = p.At(0.5f, 0.66f);
    // Drops any points left in the shared path, which would otherwise become part of the pad. The
    // pad is an ellipse of 24 points, built by hand because its half width is 0.24 and its half
    // height 0.2.
    p.draw.PathClear();
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 24.0f;
        p.draw.PathLineTo(
            {centre.x + p.Len(0.24f) * std::cos(a), centre.y + p.Len(0.2f) * std::sin(a)});
    }
    p.draw.PathFillConvex(p.Ink());
    p.Disc(0.2f, 0.4f, 0.1f, p.Ink());
    p.Disc(0.38f, 0.22f, 0.1f, p.Ink());
    p.Disc(0.62f, 0.22f, 0.1f, p.Ink());
    p.Disc(0.8f, 0.4f, 0.1f, p.Ink());
}

void Cart(const Pen& p) {
    // One open stroke for handle, basket edge, base and front; the filled basket sits inside it.
    p.Line<5>({{{0.04f, 0.16f}, {0.2f, 0.16f}, {0.3f, 0.66f}, {0.82f, 0.66f}, {0.92f, 0.3f}}},
              0.08f);
    p.Fill<4>({{{0.24f, 0.3f}, {0.9f, 0.3f}, {0.8f, 0.58f}, {0.3f, 0.58f}}}, p.Ink());
    p.Disc(0.36f, 0.84f, 0.08f, p.Ink());
    p.Disc(0.76f, 0.84f, 0.08f, p.Ink());
}

void Close(const Pen& p) {
    p.Line<2>({{{0.2f, 0.2f}, {0.8f, 0.8f}}}, 0.13f);
    p.Line<2>({{{0.8f, 0.2f}, {0.2f, 0.8f}}}, 0.13f);
}

void Home(const Pen& p) {
    p.Fill<3>({{{0.5f, 0.08f}, {0.94f, 0.48f}, {0.06f, 0.48f}}}, p.Ink());
    p.Box(0.18f, 0.46f, 0.82f, 0.9f, 0.02f, p.Ink());
    p.Box(0.42f, 0.62f, 0.58f, 0.9f, 0.02f, ToIm(kShade));
}

void Retry(const Pen& p) {
    // Runs clockwise from -54 to 243 degrees, leaving a 63 degree gap at the top. The arrowhead
    // below covers the end at the upper right.
    p.Arc(0.5f, 0.52f, 0.32f, -0.3f * kPi, 1.35f * kPi, 0.1f);
    p.Fill<3>({{{0.62f, 0.06f}, {0.9f, 0.3f}, {0.58f, 0.38f}}}, p.Ink());
}

using Drawer = void (*)(const Pen&);
// The size must match the entries: more of them would not compile, and fewer would leave entries
// with an empty name and a null function.
constexpr std::array<std::pair<std::string_view, Drawer>, 18> kDrawers{{
    {"coin", Coin},
    {"fuel", Fuel},
    {"nitro", Nitro},
    {"map", Map},
    {"pause", Pause},
    {"phone", Phone},
    {"lock", Lock},
    {"star", Star},
    {"gear", Gear},
    {"back", Back},
    {"play", Play},
    {"car", Car},
    {"dog", Dog},
    {"cart", Cart},
    {"close", Close},
    {"home", Home},
    {"retry", Retry},
    {"next", Next},
}};

}  // namespace

bool UiIconPainter::Paint(ImDrawList& draw, std::string_view name, const Rect& box, Color ink) {
    for (const auto& [known, drawer] : kDrawers) {
        if (known != name) continue;
        const float side = std::min(box.width, box.height);
        // A known name returns true even when the box has no room to draw in; false means only
        // that the name is not in the table.
        if (side <= 0.0f) return true;
        // Centres the square along the longer side: a box 100 wide and 40 high gives side 40,
        // shifted 30 to the right.
        const ImVec2 origin{box.x + (box.width - side) * 0.5f, box.y + (box.height - side) * 0.5f};
        drawer(Pen{draw, origin, side, ink});
        return true;
    }
    return false;
}

}  // namespace engine
