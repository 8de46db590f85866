// How the UI is drawn, in the parts that need no window: rich-text runs, the skin's choice of
// faces, and the fade of screens as they appear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UiSkin.h"
#include "engine/platform/UiTransitions.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Gluing the runs back together drops where one ends and the next starts, so a test can compare
// the visible text alone, however Parse happened to split it.
std::string Joined(const std::vector<RichText::Run>& runs) {
    std::string all;
    for (const RichText::Run& run : runs) all += run.text;
    return all;
}

// The markup cuts the string in three: before, inside and after the tags. The size in the tag
// replaces the outer 30 with 24 and isn't added to it, and both closing tags must undo their own
// setting for the last run to be white at 30 again.
TEST(RichTextTest, TheCoinStripsBonusTakesItsColourAndSize) {
    const auto runs = RichText::Parse("1 200 <color=yellow><size=24>+50</size></color> coins",
                                      Color::White(), 30.0f);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "1 200 ");
    EXPECT_EQ(runs[0].color, Color::White());
    EXPECT_FLOAT_EQ(runs[0].size, 30.0f);
    EXPECT_EQ(runs[1].text, "+50");
    EXPECT_EQ(runs[1].color, (Color{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(runs[1].size, 24.0f);
    EXPECT_EQ(runs[2].text, " coins");
    EXPECT_EQ(runs[2].color, Color::White()) << "the closing tags return to the outer look";
    EXPECT_FLOAT_EQ(runs[2].size, 30.0f);
}

TEST(RichTextTest, BoldNestsAndHexColoursRead) {
    const auto runs =
        RichText::Parse("<b>Big <color=#FF000080>red</color></b> end", Color::Black(), 20.0f);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    // The last hex pair is the alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence a tolerance
    // and not an exact compare.
    EXPECT_NEAR(runs[1].color.a, 0.5f, 0.01f);
    EXPECT_FALSE(runs[2].bold);
}

// Whatever the markup, the runs say exactly what a reader sees, and bad values change nothing.
TEST(RichTextTest, RunsAlwaysSpellThePlainText) {
    const std::vector<std::string> texts = {
        "plain",
        "a < b > c",
        "</b>stray close",
        "<color=nonsense>x</color>",
        "<size=-3>y",
        "<size=big>z</size>",
        "<unknown>kept",
        "line\n<b>two</b>\nthree",
        "<b><i>both",
        "<>",
        "<color=\"#00FF00\">quoted</color>",
    };
    for (const std::string& text : texts) {
        const auto runs = RichText::Parse(text, Color::White(), 14.0f);
        // StripRichText serves as the yardstick, so the two must agree on what counts as a tag:
        // one that is left in the plain text, like <unknown>, has to turn up in the runs as well.
        EXPECT_EQ(Joined(runs), Text::StripRichText(text)) << text;
        for (const RichText::Run& run : runs) EXPECT_GT(run.size, 0.0f) << text;
    }
    // Starting from blue tells the two outcomes apart: an unreadable colour leaves the outer one
    // in place, while a quoted hex value is read and replaces it.
    EXPECT_EQ(RichText::Parse("<color=nonsense>x", Color::Blue(), 14.0f)[0].color, Color::Blue());
    EXPECT_EQ(RichText::Parse("<color=\"#00FF00\">q", Color::Blue(), 14.0f)[0].color,
              Color::Green());
}

TEST(UiSkinTest, PanelsAndButtonsAreRoundedAndShadowedWhatCoversTheScreenIsNot) {
    const Vector2 screen{1920, 1080};
    const float scale = 1.5f;
    struct Case {
        const char* what;
        Rect rect;
        float alpha;
        bool widget;
        bool rounded, shadow;
    };
    // The background overshoots the screen by 10 on the left and the top and still counts as
    // covering it. The two buttons differ in alpha alone: at 0.3 the corners stay round but the
    // shadow goes.
    const Case cases[] = {
        {"a dimming veil", {0, 0, 1920, 1080}, 0.7f, false, false, false},
        {"a background", {-10, -10, 1940, 1100}, 1.0f, false, false, false},
        {"a dialog window", {480, 240, 960, 600}, 1.0f, false, true, true},
        {"a button", {800, 100, 300, 90}, 1.0f, true, true, true},
        {"a faint button", {800, 100, 300, 90}, 0.3f, true, true, false},
        {"a small badge", {10, 10, 60, 60}, 1.0f, false, true, false},
        {"a hairline", {0, 500, 1920, 3}, 1.0f, false, false, false},
    };
    for (const Case& c : cases) {
        const UiSkin::Face face = UiSkin::FaceFor(c.rect, screen, scale, c.alpha, c.widget);
        EXPECT_EQ(face.rounding > 0.0f, c.rounded) << c.what;
        EXPECT_EQ(face.shadow, c.shadow) << c.what;
        // Corners may use up at most half the shorter side, or opposite ones would overlap: 45 for
        // the 90-high buttons, 30 for the badge.
        EXPECT_LE(face.rounding, 0.5f * std::min(c.rect.width, c.rect.height)) << c.what;
    }
    // The second argument is the rect's own centre, (100 + 200 / 2, 100 + 100 / 2) = (200, 150),
    // so the pressed face must shrink without drifting.
    const Rect held = UiSkin::Pressed({100, 100, 200, 100}, {200, 150});
    EXPECT_FLOAT_EQ(held.center().x, 200.0f);
    EXPECT_FLOAT_EQ(held.center().y, 150.0f);
    EXPECT_LT(held.width, 200.0f);
}

TEST(UiTransitionsTest, AScreenOpenedOverACanvasInViewFadesInAndStartsAgainWhenItComesBack) {
    UiTransitions fades;
    const double step = 1.0 / 60.0;
    const uint64_t canvas = 1, menu = 2, panel = 7;
    int64_t frame = 0;
    // Draws one frame and returns the panel's alpha, or -1 when the panel isn't asked for, which
    // is how a screen counts as hidden. `frame` moves on right after BeginFrame, so between calls
    // it is one ahead of the last frame drawn.
    auto draw = [&](bool withPanel) {
        fades.BeginFrame(frame, static_cast<double>(frame) * step);
        ++frame;
        EXPECT_FLOAT_EQ(fades.AlphaOf(menu, canvas), 1.0f) << "shown with its canvas, at once";
        const float alpha = withPanel ? fades.AlphaOf(panel, canvas) : -1.0f;
        fades.EndFrame();
        return alpha;
    };
    // The canvas has to be seen once without the panel. The menu, asked for from the first frame
    // on, appears together with the canvas and so gets no fade.
    draw(false);
    EXPECT_FLOAT_EQ(draw(true), 0.0f);
    float last = 0.0f;
    for (int i = 0; i < 5; ++i) {
        const float alpha = draw(true);
        EXPECT_GT(alpha, last);
        last = alpha;
    }
    // With the five steps above, the panel is now 25 frames past its first, about 0.42 s, so the
    // fade has to be shorter than that.
    for (int i = 0; i < 20; ++i) last = draw(true);
    EXPECT_FLOAT_EQ(last, 1.0f) << "done within " << UiTransitions::kFadeSeconds << " s";
    draw(false);
    EXPECT_FLOAT_EQ(draw(true), 0.0f) << "hidden for a frame: it fades in again";

    // The same frame drawn again (a screenshot) stays where it was, unless told to finish.
    fades.BeginFrame(frame - 1, static_cast<double>(frame - 1) * step);
    // Repeating the last frame's number and time is neither a hidden frame nor a step forward, so
    // the fade that has just restarted still reads 0.
    EXPECT_FLOAT_EQ(fades.AlphaOf(panel, canvas), 0.0f);
    fades.Finish();
    EXPECT_FLOAT_EQ(fades.AlphaOf(panel, canvas), 1.0f);
}

}  // namespace
