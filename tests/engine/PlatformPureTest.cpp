// The windowed backend's parts that need no display: geometry, input translation, the mixer,
// the UI's draw order and the camera's clear colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/PrimitiveGeometry.h"
#include "engine/platform/SdlInputFeed.h"
#include "engine/platform/UiDrawOrder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// --- geometry ---

class PlatformGeometryTest : public ::testing::TestWithParam<PrimitiveMesh> {};

// Compares the extremes of the vertices with the bounds the renderer reports for the same shape.
// Equality on both sides means that the mesh neither sticks out of its bounds nor leaves room
// inside them.
TEST_P(PlatformGeometryTest, FillsItsBoundsWithUnitNormalsAndValidTriangles) {
    const MeshData mesh = PrimitiveGeometry::Build(GetParam());
    const Bounds bounds = MeshRenderer::LocalBounds(GetParam());
    ASSERT_GT(mesh.indices.size(), 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Checked before any geometry is read: an index past the vertices would make a renderer read
    // beyond the buffer.
    for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertexCount());
    // Starting from the far ends, the first vertex replaces both corners.
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (size_t v = 0; v < mesh.vertexCount(); ++v) {
        // A vertex is a run of floats with its position at 0 to 2 and its normal at 3 to 5.
        const float* f = &mesh.vertices[v * MeshData::kFloatsPerVertex];
        low = Vector3::Min(low, {f[0], f[1], f[2]});
        high = Vector3::Max(high, {f[0], f[1], f[2]});
        EXPECT_NEAR(std::sqrt(f[3] * f[3] + f[4] * f[4] + f[5] * f[5]), 1.0f, 1e-4f);
    }
    const Vector3 wantLow = bounds.center - bounds.extents;
    const Vector3 wantHigh = bounds.center + bounds.extents;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], wantLow[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(high[axis], wantHigh[axis], 1e-4f) << "axis " << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, PlatformGeometryTest,
                         ::testing::Values(PrimitiveMesh::Cube, PrimitiveMesh::Sphere,
                                           PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                           PrimitiveMesh::Plane, PrimitiveMesh::Quad));

// Round shapes are cut as coarsely as their size on screen allows: the chosen level's outline
// keeps within half a pixel of the curve, and the next coarser one would not.
TEST(PlatformGeometryDetail, TheCoarsestLevelWithinHalfAPixel) {
    using Level = PrimitiveGeometry::Level;
    // Coarse has nothing below it and maps to itself, so callers leave that level out.
    const auto coarser = [](Level level) {
        return level == Level::Fine ? Level::Medium : Level::Coarse;
    };
    for (float radius : {0.5f, 4.0f, 10.0f, 11.0f, 20.0f, 30.0f, 80.0f, 400.0f}) {
        const Level level = PrimitiveGeometry::ForRadius(radius);
        // Fine is exempt from the upper limit because no finer level exists to fall back on. In
        // the same way Coarse is exempt from the check that a coarser level would be too rough.
        if (level != Level::Fine)
            EXPECT_LE(radius * PrimitiveGeometry::OutlineError(level), 0.5f) << radius;
        if (level != Level::Coarse)
            EXPECT_GT(radius * PrimitiveGeometry::OutlineError(coarser(level)), 0.5f) << radius;
    }
    EXPECT_EQ(PrimitiveGeometry::ForRadius(2.0f), Level::Coarse);
    EXPECT_EQ(PrimitiveGeometry::ForRadius(20.0f), Level::Medium);
    EXPECT_EQ(PrimitiveGeometry::ForRadius(200.0f), Level::Fine);
    // Levels that produced equal meshes would satisfy the checks above, so the vertex counts must
    // rise strictly from one to the next.
    for (PrimitiveMesh shape : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule}) {
        const size_t coarse = PrimitiveGeometry::Build(shape, Level::Coarse).vertexCount();
        const size_t medium = PrimitiveGeometry::Build(shape, Level::Medium).vertexCount();
        EXPECT_LT(coarse, medium);
        EXPECT_LT(medium, PrimitiveGeometry::Build(shape, Level::Fine).vertexCount());
    }
}

// Culling the far sides of closed shapes needs every triangle wound clockwise seen from the
// side its normals face, and every edge of a closed shape met by a second triangle running the
// other way (vertices welded by position: seams and the cube's corners repeat them).
TEST_P(PlatformGeometryTest, EveryLevelIsWoundOutwardsAndClosedShapesHaveNoHoles) {
    using Level = PrimitiveGeometry::Level;
    for (Level level : {Level::Fine, Level::Medium, Level::Coarse}) {
        const MeshData mesh = PrimitiveGeometry::Build(GetParam(), level);
        // Offset 0 reads the vertex's position, offset 3 its normal.
        const auto at = [&](uint32_t i, int offset) {
            const float* f = &mesh.vertices[i * MeshData::kFloatsPerVertex + offset];
            return Vector3{f[0], f[1], f[2]};
        };
        // Rounds to a ten-thousandth, so that vertices repeated at one place get the same key even
        // when their last bits differ; 0.5 becomes 5000.
        const auto key = [&](uint32_t i) {
            const Vector3 p = at(i, 0);
            return std::to_string(std::lround(p.x * 1e4f)) + "," +
                   std::to_string(std::lround(p.y * 1e4f)) + "," +
                   std::to_string(std::lround(p.z * 1e4f));
        };
        // Counts directed edges that still wait for a triangle running along them the other way.
        std::map<std::pair<std::string, std::string>, int> unmatched;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            // Two corners at one place make a triangle without area: it has no facing to test, and
            // its edges would upset the pairing.
            if (key(a) == key(b) || key(b) == key(c) || key(c) == key(a)) continue;  // at a pole
            const Vector3 facing = Vector3::Cross(at(b, 0) - at(a, 0), at(c, 0) - at(a, 0));
            // Corner normals differ on a curved surface, so their sum stands for the triangle as a
            // whole.
            const Vector3 normal = at(a, 3) + at(b, 3) + at(c, 3);
            ASSERT_LT(Vector3::Dot(facing, normal), 0.0f) << "triangle " << t / 3;
            for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
                // Each edge first looks for its reverse and uses up one count of it; when there is
                // none, it waits itself. In triangles a, b, c and a, c, d, the first leaves c to a
                // waiting and the second's a to c removes it.
                auto back = unmatched.find({key(to), key(from)});
                if (back != unmatched.end() && --back->second == 0)
                    unmatched.erase(back);
                else if (back == unmatched.end())
                    ++unmatched[{key(from), key(to)}];
            }
        }
        // Works in both directions: a closed shape must have no edge left over, and a shape
        // reported as open must really leave some.
        EXPECT_EQ(unmatched.empty(), PrimitiveGeometry::IsClosed(GetParam()))
            << unmatched.size() << " open edges at level " << static_cast<int>(level);
    }
}

TEST(PlatformGeometryFacing, PlaneFacesUpAndQuadFacesTheCamera) {
    const MeshData plane = PrimitiveGeometry::Build(PrimitiveMesh::Plane);
    const MeshData quad = PrimitiveGeometry::Build(PrimitiveMesh::Quad);
    EXPECT_FLOAT_EQ(plane.vertices[4], 1.0f);  // normal y
    EXPECT_FLOAT_EQ(quad.vertices[5], -1.0f);  // normal z: towards a camera looking along +z
}

// --- input ---

class PlatformInputFeedTest : public ::testing::Test {
  protected:
    PlatformInputFeedTest() { feed_.SetScreenSize(640, 360, 1280, 720); }

    // Handle is expected to return true for each event sent here, including those that change
    // nothing, such as text without a focused field.
    void Send(SDL_Event event) { EXPECT_TRUE(feed_.Handle(event)); }
    SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // SDL_Event is a union, so the coordinates must go into the member that belongs to the event's
    // type.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in points like the
    // mouse.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
    SDL_Event Stick(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    }
    // Steps without moving the clock: these tests need the input to pass from one frame to the
    // next, not time to pass.
    void Frame() { world_.Step(); }

    // The order of these members matters, as they are initialised from top to bottom: the world
    // needs the clock, and both the input state and the feed need the world.
    ManualClock clock_;
    World world_{clock_};
    InputState& input_ = world_.Service<InputState>();
    SdlInputFeed feed_{world_};
};

TEST_F(PlatformInputFeedTest, KeysMapToEngineKeyCodes) {
    // The keypad's Enter shares a code with Return, and a key without an engine code gives None.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_F5, KeyCode::F5},
        {SDLK_F12, KeyCode::F12},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (auto [sym, key] : cases) EXPECT_EQ(SdlInputFeed::KeyFor(sym), key) << sym;
    EXPECT_EQ(SdlInputFeed::ButtonForController(SDL_CONTROLLER_BUTTON_A), GamepadButton::A);
    EXPECT_EQ(SdlInputFeed::ButtonForController(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
              GamepadButton::DPadLeft);
    // A controller button without an engine counterpart gives Count, which lies past the real
    // buttons.
    EXPECT_EQ(SdlInputFeed::ButtonForController(SDL_CONTROLLER_BUTTON_GUIDE), GamepadButton::Count);
}

TEST_F(PlatformInputFeedTest, KeyPressesLatchOnceAndRepeatsAreNotNewPresses) {
    Send(Key(SDL_KEYDOWN, SDLK_w));
    Frame();
    // Events take effect at the next step, and the down state lasts for that one frame. The repeat
    // sent below leaves the key held without a second press.
    EXPECT_TRUE(input_.GetKeyDown(KeyCode::W));
    Send(Key(SDL_KEYDOWN, SDLK_w, 1));
    Frame();
    EXPECT_TRUE(input_.GetKey(KeyCode::W));
    EXPECT_FALSE(input_.GetKeyDown(KeyCode::W));
    Send(Key(SDL_KEYUP, SDLK_w));
    Frame();
    EXPECT_TRUE(input_.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(input_.GetKey(KeyCode::W));
}

// The window is 640 x 360 points on a 1280 x 720 drawable: positions double, and y flips.
TEST_F(PlatformInputFeedTest, MousePositionsBecomeBottomUpPixels) {
    Send(Mouse(SDL_MOUSEMOTION, 100, 60));
    Frame();
    // x is 100 * 2 = 200; y is (360 - 60) * 2 = 600, measured from the bottom.
    EXPECT_EQ(input_.mousePosition(), Vector2(200.0f, 600.0f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 350, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_TRUE(input_.GetMouseButtonDown(1));
    // The press carries its own position, so the pointer moves without a motion event. SDL's right
    // button is number 1 here.
    EXPECT_EQ(input_.mousePosition(), Vector2(20.0f, 20.0f));
    SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;  // a finger's echo: the touch counts instead
    Send(fromTouch);
    Frame();
    EXPECT_FALSE(input_.GetMouseButton(0));
}

TEST_F(PlatformInputFeedTest, FingersGetSmallIdsThatAreReusedOnceLifted) {
    Send(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.9f));
    Frame();
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(input_.GetTouch(0).fingerId, 0);
    // The fractions scale to the drawable and y flips: 0.5 * 1280 = 640 and (1 - 0.25) * 720 =
    // 540.
    EXPECT_EQ(input_.GetTouch(0).position, Vector2(640.0f, 540.0f));
    EXPECT_EQ(input_.GetTouch(1).fingerId, 1);
    Send(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    // The lifted finger gets two steps before the next one lands, so that its id has become free.
    Frame();
    Frame();
    Send(Finger(SDL_FINGERDOWN, 7, 0.2f, 0.2f));
    Send(Finger(SDL_FINGERMOTION, 12345, 0.2f, 0.2f));  // never went down here: ignored
    Frame();
    ASSERT_EQ(input_.touchCount(), 2);
    // Searches by id and phase, so the test does not depend on where the new touch stands in the
    // list.
    bool reused = false;
    for (const Touch& t : input_.touches())
        reused = reused || (t.fingerId == 0 && t.phase == TouchPhase::Began);
    EXPECT_TRUE(reused);
}

TEST_F(PlatformInputFeedTest, SticksAndTriggersFeedTheGamepadOutsideTheDeadZoneOnly) {
    // 3000 of 32767 is about 0.09, inside the dead zone. The negative range is one larger than the
    // positive, yet its end must still give exactly -1. The second argument flips the sign.
    EXPECT_EQ(SdlInputFeed::StickValue(3000, false), 0.0f);
    EXPECT_FLOAT_EQ(SdlInputFeed::StickValue(32767, false), 1.0f);
    EXPECT_FLOAT_EQ(SdlInputFeed::StickValue(-32768, false), -1.0f);
    EXPECT_FLOAT_EQ(SdlInputFeed::StickValue(32767, true), -1.0f);

    // SDL counts a stick's y axis as negative when pushed up, so the feed turns it round for
    // forward to be positive.
    Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed away from the player: forward
    Send(Stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    Frame();
    EXPECT_FLOAT_EQ(input_.GetGamepadAxis(GamepadAxis::LeftY), 1.0f);
    EXPECT_FLOAT_EQ(input_.GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 1.0f);
    Send(Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Frame();
    EXPECT_FLOAT_EQ(input_.GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
    // 100 falls in the dead zone and counts as 0. Without that, the stick's tiny offset could keep
    // the S key from driving the axis.
    Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, 100));  // at rest: the keyboard has it back
    Send(Key(SDL_KEYDOWN, SDLK_s));
    Frame();
    EXPECT_EQ(input_.GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(PlatformInputFeedTest, TypingFillsTheFocusedFieldWithinItsLimit) {
    GameObject& object = world_.CreateObject("Field");
    object.AddComponent<Canvas>();
    auto& field = object.AddComponent<InputField>();
    field.characterLimit = 4;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Re");
    Send(text);
    EXPECT_EQ(field.text, "");  // not focused
    // A tap is what gives the field focus; the same text is then sent again and accepted.
    field.OnTap({});
    Send(text);
    std::strcpy(text.text.text, "\xc3\xa9");  // a two-byte character
    Send(text);
    // The field now holds three characters in four bytes. Two more would pass the limit of 4, and
    // the text is refused as a whole instead of being cut down to the one that fits.
    EXPECT_EQ(field.text, "Re\xc3\xa9");
    std::strcpy(text.text.text, "xx");
    Send(text);
    EXPECT_EQ(field.text, "Re\xc3\xa9");  // would pass the limit
    Send(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    // Backspace must take both bytes of the last character, or a broken half would remain.
    EXPECT_EQ(field.text, "Re");
    Send(Key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_FALSE(field.isFocused());
}

// --- sound ---

std::shared_ptr<const AudioClip> Ramp(int frames, int rate) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / frames;
    return std::make_shared<AudioClip>("ramp", rate, 1, std::move(samples));
}

AudioVoice VoiceOf(std::shared_ptr<const AudioClip> clip, double time, float volume = 1.0f) {
    AudioVoice v;
    v.clip = std::move(clip);
    v.time = time;
    v.volume = volume;
    return v;
}

TEST(PlatformAudioMixerTest, PlaysOnFromItsOwnPositionUnlessTheGameSeeks) {
    AudioMixer mixer(1000, 2);
    auto clip = Ramp(1000, 1000);  // one second rising 0 -> 1
    mixer.SetVoices({VoiceOf(clip, 0.0, 0.5f)}, Vector3::Zero());
    // Room for 20 stereo frames. Channels alternate, so frame n is at out[2n] and out[2n + 1];
    // out[18] and out[19] are both frame 9.
    float out[40];
    mixer.Mix(out, 10);
    EXPECT_NEAR(out[0], 0.0f, 1e-4f);  // from the clip's start at half volume, on both channels
    EXPECT_NEAR(out[18], 0.5f * 0.009f, 1e-4f);
    EXPECT_NEAR(out[19], 0.5f * 0.009f, 1e-4f);
    // The game's idea of the time lags a little: the mixer keeps its own.
    mixer.SetVoices({VoiceOf(clip, 0.005, 0.5f)}, Vector3::Zero());
    mixer.Mix(out, 1);
    // Ten frames at 1000 Hz have brought the mixer to 0.010. Following the game's 0.005 would
    // repeat sound that was already played.
    EXPECT_NEAR(out[0], 0.5f * 0.010f, 1e-4f);
    // A jump far beyond the drift allowance is a seek: the old place fades out as the new
    // one fades in, and then the new one plays alone.
    mixer.SetVoices({VoiceOf(clip, 0.9, 0.5f)}, Vector3::Zero());
    mixer.Mix(out, 20);
    // Frame 19 after the seek is at 0.9 + 0.019 = 0.919. By then the old place has faded out and
    // its voice is gone.
    EXPECT_NEAR(out[38], 0.5f * 0.919f, 1e-4f);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    // Round a loop's end the two places are close, not a loop apart: no seek.
    AudioVoice looped = VoiceOf(clip, 0.995, 0.5f);
    looped.loop = true;
    AudioMixer loop(1000, 1);
    loop.SetVoices({looped}, Vector3::Zero());
    loop.Mix(out, 10);  // the device is round again, at 0.005
    // Across the loop's end, 0.998 and 0.005 are 0.007 apart; a plain difference would be 0.993
    // and look like a seek, leaving a second voice to fade out.
    looped.time = 0.998;
    loop.SetVoices({looped}, Vector3::Zero());
    EXPECT_EQ(loop.voiceCount(), 1u);
}

TEST(PlatformAudioMixerTest, EndsOrLoopsAtTheClipsEndAndHoldsWhilePaused) {
    AudioMixer mixer(1000, 1);
    // Four frames with the values 0, 0.25, 0.5 and 0.75, which makes the end easy to see in eight
    // mixed frames.
    auto clip = Ramp(4, 1000);
    AudioVoice looping = VoiceOf(clip, 0.0);
    looping.loop = true;
    AudioVoice paused = VoiceOf(clip, 0.0);
    paused.paused = true;
    mixer.SetVoices({VoiceOf(clip, 0.0), paused}, Vector3::Zero());
    float out[8];
    mixer.Mix(out, 8);
    EXPECT_NEAR(out[3], 0.75f, 1e-4f);
    EXPECT_NEAR(out[4], 0.0f, 1e-3f);  // the one-shot ended; the paused voice adds nothing
    // A new mixer, so that the voices of the first part cannot add to this output.
    AudioMixer fresh(1000, 1);
    fresh.SetVoices({looping}, Vector3::Zero());
    fresh.Mix(out, 8);
    // Frame 5 is frame 1 of the second pass.
    EXPECT_NEAR(out[5], 0.25f, 1e-3f);  // round again
}

TEST(PlatformAudioMixerTest, PlacedVoicesFadeWithDistance) {
    // The gain depends on the voice's volume and placing, so no clip is needed.
    AudioVoice v = VoiceOf(nullptr, 0.0, 0.8f);
    v.position = {10.0f, 0.0f, 0.0f};
    v.minDistance = 2.0f;
    v.maxDistance = 50.0f;
    EXPECT_FLOAT_EQ(AudioMixer::GainOf(v, Vector3::Zero()), 0.8f);  // flat: no fade
    v.spatialBlend = 1.0f;
    // The listener is 10 away and minDistance is 2, so the gain falls to 2 / 10 = 0.2 of the
    // volume.
    EXPECT_FLOAT_EQ(AudioMixer::GainOf(v, Vector3::Zero()), 0.8f * 0.2f);
    EXPECT_FLOAT_EQ(AudioMixer::GainOf(v, {9.0f, 0.0f, 0.0f}), 0.8f);  // inside minDistance
    EXPECT_EQ(AudioMixer::GainOf(v, {-50.0f, 0.0f, 0.0f}), 0.0f);      // beyond maxDistance
    v.spatialBlend = 0.5f;
    // Half flat and half placed: 0.5 * 1 + 0.5 * 0.2 = 0.6.
    EXPECT_FLOAT_EQ(AudioMixer::GainOf(v, Vector3::Zero()), 0.8f * 0.6f);
}

// One loop of a sine with a whole number of cycles.
std::shared_ptr<const AudioClip> SineLoop(int rate, float hz, float seconds) {
    // At 8000 samples a second, half a second is 4000 samples: 100 cycles at 200 Hz or 200 at 400
    // Hz. Whole cycles let the last sample lead into the first without a jump.
    std::vector<float> samples(static_cast<size_t>(static_cast<float>(rate) * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return std::make_shared<AudioClip>("sine", rate, 1, std::move(samples));
}

// A constant clip makes the mixed output equal to the gain, so a fade's curve can be read straight
// from the samples.
std::shared_ptr<const AudioClip> Level(float value, int frames) {
    return std::make_shared<AudioClip>("level", 1000, 1, std::vector<float>(frames, value));
}

// Stands for a source: the mixer only compares them.
const AudioSource* const kSource = reinterpret_cast<const AudioSource*>(&kSource);

// Whatever the game does between two hand-overs, the output moves no faster than the sound
// itself does: no sample jumps as a cut, a step or a seam would make it.
TEST(PlatformAudioMixerTest, NothingTheGameDoesClicks) {
    constexpr int kRate = 8000;
    auto sine = SineLoop(kRate, 200.0f, 0.5f);
    auto other = SineLoop(kRate, 400.0f, 0.5f);
    // 2 pi * 400 / 8000 is about 0.314 a sample at full volume. Sound played without a break stays
    // below this.
    const float slope = 6.2831853f * 400.0f / kRate;  // the steeper sine's steepest step
    auto voice = [&](std::shared_ptr<const AudioClip> clip, double time, float volume = 0.6f) {
        AudioVoice v = VoiceOf(std::move(clip), time, volume);
        v.source = kSource;
        v.loop = true;
        return v;
    };
    struct Case {
        // One change the game might make between two hand-overs: the volume before it, and the
        // voices handed over afterwards.
        const char* what;
        float volumeBefore;
        std::function<std::vector<AudioVoice>(double)> next;  // from the game's clip time
    };
    const std::vector<Case> cases = {
        {"stopped", 0.6f, [&](double) { return std::vector<AudioVoice>{}; }},
        {"quieter", 1.0f, [&](double t) { return std::vector{voice(sine, t, 0.1f)}; }},
        {"higher", 0.6f,
         [&](double t) {
             auto v = voice(sine, t);
             // Raises the 200 Hz sine to 380 Hz, still below the 400 Hz on which the limit is
             // based.
             v.pitch = 1.9f;
             return std::vector{v};
         }},
        {"paused", 0.6f,
         [&](double t) {
             auto v = voice(sine, t);
             v.paused = true;
             return std::vector{v};
         }},
        {"swapped", 0.6f, [&](double) { return std::vector{voice(other, 0.0)}; }},
        {"sought", 0.6f, [&](double t) { return std::vector{voice(sine, t + 0.3137)}; }},
        {"joined late", 0.3f,
         [&](double t) {
             return std::vector{voice(sine, t, 0.3f), voice(other, 0.21, 0.3f)};
         }},
    };
    for (const Case& c : cases) {
        AudioMixer mixer(kRate, 1);
        // Near the loop's end, so that it wraps meanwhile.
        mixer.SetVoices({voice(sine, 0.4371, c.volumeBefore)}, Vector3::Zero());
        // Two stretches of 0.1 s, 800 samples each, mixed into one buffer. The search below
        // therefore also covers the step from sample 799 to 800, where the change takes effect.
        std::vector<float> out(2 * kRate / 10);
        mixer.Mix(out.data(), kRate / 10);
        // The game's time has gone on to 0.5371, past the end of the half-second loop, while the
        // mixer has already wrapped.
        mixer.SetVoices(c.next(0.4371 + 0.1), Vector3::Zero());
        mixer.Mix(out.data() + kRate / 10, kRate / 10);
        float steepest = 0.0f;
        for (size_t i = 1; i < out.size(); ++i)
            steepest = std::max(steepest, std::abs(out[i] - out[i - 1]));
        // The limit is about 0.377. The spare fifth leaves room for the slopes that the fades
        // themselves add.
        EXPECT_LT(steepest, slope * 1.2f) << c.what;
    }
}

// A new clip on the same source crosses over the source's fade time with an equal-power
// curve; the clip it replaces is gone once the fade is done.
TEST(PlatformAudioMixerTest, AClipSwappedOnItsSourceCrossesOverItsFadeTime) {
    for (bool rising : {false, true}) {
        AudioMixer mixer(1000, 1);
        // When rising, the old clip is silent and the new one's fade-in is heard; otherwise the
        // old clip's fade-out is.
        AudioVoice menu = VoiceOf(Level(rising ? 0.0f : 1.0f, 1000), 0.0);
        menu.source = kSource;
        menu.loop = true;
        menu.crossfadeSeconds = 0.1f;
        // Copied from the first voice, so it has the same source and fade time and differs in its
        // clip alone.
        AudioVoice town = menu;
        // One of the two is silent, so the output is the other's fade alone.
        town.clip = Level(rising ? 1.0f : 0.0f, 1000);
        mixer.SetVoices({menu}, Vector3::Zero());
        float out[200];
        mixer.Mix(out, 10);
        mixer.SetVoices({town}, Vector3::Zero());
        mixer.Mix(out, 200);
        // The fade of 0.1 s takes 100 frames, so frame 49 is the middle. There an equal-power
        // curve gives 0.707, where a straight one would give 0.5.
        EXPECT_NEAR(out[49], std::sqrt(0.5f), 0.02f) << rising;  // half way: 45 degrees
        // Frame 150 lies past the fade's 100 frames, so the new clip plays alone.
        EXPECT_NEAR(out[150], rising ? 1.0f : 0.0f, 1e-4f) << rising;
        EXPECT_EQ(mixer.voiceCount(), 1u);
    }
}

// --- the UI's draw order ---

class PlatformUiDrawOrderTest : public ::testing::Test {
  protected:
    GameObject& CanvasAt(const char* name, int order) {
        GameObject& object = world_.CreateObject(name);
        object.AddComponent<Canvas>().sortingOrder = order;
        return object;
    }
    // Makes a child object with one widget. The rect can be left out to test a widget that has no
    // layout of its own.
    template <class T>
    T& Widget(const char* name, GameObject& parent, bool rect = true) {
        GameObject& object = world_.CreateObject(name, &parent);
        if (rect) object.AddComponent<RectTransform>();
        return object.AddComponent<T>();
    }
    // Turns each draw item into its object's name and kind number, so that a failed comparison
    // shows the whole order in readable form.
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (const UiDrawItem& item : UiDrawOrder::Collect(world_))
            names.push_back(item.component->gameObject().name() + ":" +
                            std::to_string(static_cast<int>(item.kind)));
        return names;
    }

    ManualClock clock_;
    World world_{clock_};
};

TEST_F(PlatformUiDrawOrderTest, CanvasesBySortingOrderThenHierarchyWithTextOnTop) {
    // Created first but with the higher order, so a list in order of creation would fail.
    GameObject& top = CanvasAt("Top", 5);
    GameObject& bottom = CanvasAt("Bottom", -1);
    Widget<Image>("Front", top);
    auto& button = Widget<Button>("Go", bottom);
    Widget<Text>("Label", button.gameObject());
    // This text is on the button's own object, which therefore gives two items: the face, then the
    // text over it. The child's label follows, and the higher canvas comes last.
    button.gameObject().AddComponent<Text>();
    using K = UiDrawItem::Kind;
    auto item = [](const char* name, K kind) {
        return name + std::string(":") + std::to_string(static_cast<int>(kind));
    };
    EXPECT_EQ(Drawn(), (std::vector<std::string>{item("Go", K::Button), item("Go", K::Text),
                                                 item("Label", K::Text), item("Front", K::Image)}));
}

TEST_F(PlatformUiDrawOrderTest, HiddenThingsAndWidgetsWithTheirOwnImagesGetNoStockLook) {
    GameObject& canvas = CanvasAt("Canvas", 0);
    Widget<Button>("NoRect", canvas, false);  // laid out as the whole canvas: no face
    // An image on a child stands for the button's look, so the child is drawn and the button adds
    // no face.
    auto& imaged = Widget<Button>("Imaged", canvas);
    Widget<Image>("Face", imaged.gameObject());
    Widget<Image>("Off", canvas).gameObject().SetActive(false);
    auto& faded = Widget<Image>("Faded", canvas);
    // A group that is fully transparent drops its image from the list; a half transparent one
    // keeps it and passes its alpha on in the item.
    faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    auto& half = Widget<Image>("Half", canvas);
    half.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& hidden = CanvasAt("Hidden", 9);
    // Disabling the canvas component hides its widgets although their objects remain active.
    hidden.GetComponent<Canvas>()->SetEnabled(false);
    Widget<Image>("Under", hidden);

    const auto items = UiDrawOrder::Collect(world_);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].component->gameObject().name(), "Face");
    EXPECT_EQ(items[1].component->gameObject().name(), "Half");
    EXPECT_FLOAT_EQ(items[1].groupAlpha, 0.5f);
}

// --- clearing ---

TEST(PlatformClearColorTest, SkyCamerasTakeTheSkyboxTintAndSolidOnesTheirBackground) {
    ManualClock clock;
    World world(clock);
    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    // The alpha of 0 is deliberate: the clear colours below must come out opaque whatever the
    // camera holds.
    camera.backgroundColor = {0.1f, 0.2f, 0.3f, 0.0f};
    // Without a skybox material the camera falls back to its background colour, though its flags
    // have not been changed.
    EXPECT_EQ(GlRenderBackend::ClearColorFor(camera, nullptr), Color(0.1f, 0.2f, 0.3f, 1.0f));
    Material sky("Sky", "Skybox/Procedural");
    sky.SetColor("_SkyTint", {0.5f, 0.6f, 0.9f});
    EXPECT_EQ(GlRenderBackend::ClearColorFor(camera, &sky), Color(0.5f, 0.6f, 0.9f, 1.0f));
    // A solid camera takes its own background even when a skybox is at hand.
    camera.clearFlags = CameraClearFlags::SolidColor;
    EXPECT_EQ(GlRenderBackend::ClearColorFor(camera, &sky), Color(0.1f, 0.2f, 0.3f, 1.0f));
    // The shader's name decides whether a material counts as unlit, not the material's own name,
    // which is the same in both checks.
    EXPECT_TRUE(GlRenderBackend::IsUnlit(Material("m", "Unlit/Color")));
    EXPECT_FALSE(GlRenderBackend::IsUnlit(Material("m", "Standard")));
}

}  // namespace
