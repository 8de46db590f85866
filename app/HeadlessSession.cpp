/*
 * Plays the game without a window by moving a clock by hand and stepping the world after each
 * move. The constructor builds the store, the log, the world, its services and the build order in
 * that order; Shutdown drops the world before the last save, since the world holds a plain pointer
 * to the store. Frame runs start with BeginRun, which fixes the origin that StepFrame counts from.
 * The methods that act on objects take a path, and some a "Component.member" name, and return an
 * empty string on success or the reason for failure.
 */
#include "app/HeadlessSession.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/NumberText.h"
#include "app/OnlineServices.h"
#include "app/TransformFields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflection/TypeRegistry.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/SaveFailureNotice.h"
#include "engine/ui/UiInput.h"
#include "packages/vehicle/CarController.h"

namespace app {

namespace {

// Beyond the frames the time needs at scale 1: ten minutes of real time at the session's rate,
// so that a slow time scale still gets there and a zero one fails in well under a second.
constexpr int64_t kSlackRealSeconds = 600;

// One number of a vector, colour or rotation: "x", "y", "z", "w" (or "r", "g", "b", "a").
bool PartOf(const engine::Value& whole, std::string_view part, engine::Value& out) {
    // The position in either string is the index into parts, so "z" and "b" both give 2, and "r"
    // also reads the x of a vector.
    static constexpr std::string_view kXyzw = "xyzw", kRgba = "rgba";
    if (part.size() != 1) return false;
    size_t index = kXyzw.find(part[0]);
    if (index == std::string_view::npos) index = kRgba.find(part[0]);
    if (index == std::string_view::npos) return false;
    float parts[4] = {};
    size_t count = 0;
    if (const auto* v2 = whole.TryAs<engine::Vector2>()) {
        parts[0] = v2->x, parts[1] = v2->y, count = 2;
    } else if (const auto* v3 = whole.TryAs<engine::Vector3>()) {
        parts[0] = v3->x, parts[1] = v3->y, parts[2] = v3->z, count = 3;
    } else if (const auto* v4 = whole.TryAs<engine::Vector4>()) {
        parts[0] = v4->x, parts[1] = v4->y, parts[2] = v4->z, parts[3] = v4->w, count = 4;
    } else if (const auto* q = whole.TryAs<engine::Quaternion>()) {
        parts[0] = q->x, parts[1] = q->y, parts[2] = q->z, parts[3] = q->w, count = 4;
    } else if (const auto* c = whole.TryAs<engine::Color>()) {
        parts[0] = c->r, parts[1] = c->g, parts[2] = c->b, parts[3] = c->a, count = 4;
    }
    // Refuses "z" of a Vector2, as 2 is not below its count of 2. For a value of any other type
    // count is still 0, so every part is refused.
    if (index >= count) return false;
    out = engine::Value(parts[index]);
    return true;
}

// A reflected field, or one of the transform's placements.
bool ReadMember(const engine::Component& component, std::string_view name, engine::Value& out) {
    // A reflected field wins over a transform placement of the same name.
    if (const engine::FieldInfo* field = component.Type().FindField(name)) {
        out = field->get(component);
        return true;
    }
    const auto* transform = dynamic_cast<const engine::Transform*>(&component);
    return transform && TransformFields::Read(*transform, name, out);
}

// Scripts write colours and rotations as four numbers.
engine::Value AdaptToField(const engine::Value& value, engine::FieldKind kind) {
    // Anything but a Vector4 passes through unchanged, as does a Vector4 meant for a field that is
    // neither a colour nor a rotation.
    const auto* v = value.TryAs<engine::Vector4>();
    if (!v) return value;
    if (kind == engine::FieldKind::Color)
        return engine::Value(engine::Color(v->x, v->y, v->z, v->w));
    if (kind == engine::FieldKind::Quaternion)
        return engine::Value(engine::Quaternion(v->x, v->y, v->z, v->w));
    return value;
}

}  // namespace

HeadlessSession::HeadlessSession() : HeadlessSession(Options{}) {}

// A rate below 1 is raised to 1, because StepFrame divides by it.
HeadlessSession::HeadlessSession(Options options) : fps_(std::max(options.fps, 1)) {
    if (options.dataDir) {
        std::string error;
        // The directory must exist before the store and the log open their files in it.
        if (!options.dataDir->Create(error)) throw std::runtime_error(error);
        // The store first: a session refused its store must not take over the log file.
        store_ = engine::PreferenceStore::OpenFile(options.dataDir->PreferencesFile());
        // Remembered so that the destructor closes the log file only if this session opened it.
        logFileOpen_ = engine::Log::SetFile(options.dataDir->LogFile());
    } else {
        store_ = engine::PreferenceStore::InMemory();
    }
    world_ = std::make_unique<engine::World>(clock_);
    world_->SetPreferenceStore(store_.get());
    world_->Service<engine::SaveFailureNotice>();
    OnlineServices::Attach(
        *world_, options.dataDir ? std::optional(options.dataDir->AnalyticsFile()) : std::nullopt,
        options.remoteConfig);
    LoadBuildOrder(options.contentDir);
}

HeadlessSession::~HeadlessSession() {
    // Does nothing more if the caller has already shut the session down, since world_ is then
    // null.
    Shutdown();
    store_.reset();
    // The log file closes last so that it holds any save failure.
    if (logFileOpen_) engine::Log::CloseFile();
}

// The first call does the work and later ones return its remembered result, so the destructor does
// not save a second time. Methods that use the world must not be called after it.
bool HeadlessSession::Shutdown() {
    if (!world_) return quitSaved_;
    // The world lets go of the store before the store's last save.
    world_.reset();
    // Having nothing unsaved counts as success, and Save is then not called.
    quitSaved_ = !store_->HasUnsavedChanges() || store_->Save();
    if (!quitSaved_)
        engine::Log::Error(
            "the preferences could not be saved when the game quit: the progress "
            "since the last save is lost");
    return quitSaved_;
}

void HeadlessSession::LoadBuildOrder(const std::filesystem::path& contentDir) {
    std::string error;
    auto order = engine::BuildOrder::Load(contentDir / "build.json", error);
    if (!order) {
        // Logged rather than thrown: LoadSceneText and LoadSceneFile do not consult the build
        // order and can still be used.
        engine::Log::Error("no scenes can be loaded: " + error);
        return;
    }
    world_->scenes().SetBuildOrder(std::move(*order));
}

// --- scenes ---

bool HeadlessSession::LoadScene(std::string_view name) {
    // Cleared at the start of a load so that the list describes the latest one only.
    loadErrors_.clear();
    engine::SceneManager& scenes = world_->scenes();
    // An unknown name is turned down before the current scene is touched.
    if (scenes.buildOrder().IndexOf(name) < 0) {
        loadErrors_.push_back("scene \"" + std::string(name) + "\" is not in the build order");
        engine::Log::Error(loadErrors_.back());
        return false;
    }
    bool ok = scenes.LoadSceneNow(name);
    if (!ok) loadErrors_ = scenes.lastErrors();
    if (ok) NotifyLoaded(std::string(name));
    return ok;
}

bool HeadlessSession::LoadScene(int buildIndex) {
    // The index is only turned into a name; loading by name then does the rest, so errors and
    // listeners work the same for both.
    const engine::BuildOrder::Entry* entry = world_->scenes().buildOrder().At(buildIndex);
    if (!entry) {
        loadErrors_ = {"no scene at build index " + std::to_string(buildIndex)};
        engine::Log::Error(loadErrors_.back());
        return false;
    }
    return LoadScene(entry->name);
}

bool HeadlessSession::LoadSceneText(std::string_view json, std::string_view sourceName) {
    loadErrors_.clear();
    // The old scene goes before the new text is parsed, so a failed load does not bring it back.
    // Load listeners are not told about scenes loaded from text.
    world_->ClearScene();
    bool ok = engine::SceneLoader::LoadText(*world_, json, sourceName, loadErrors_);
    for (const std::string& e : loadErrors_) engine::Log::Error(e);
    return ok;
}

bool HeadlessSession::LoadSceneFile(const std::filesystem::path& file) {
    loadErrors_.clear();
    world_->ClearScene();
    bool ok = engine::SceneLoader::LoadFile(*world_, file, loadErrors_);
    for (const std::string& e : loadErrors_) engine::Log::Error(e);
    if (ok) engine::Log::Info("scene file " + file.string() + " loaded");
    // Listeners get an absolute path without detours, so the name does not depend on how it was
    // typed: from /a, "b/../c.json" becomes "/a/c.json".
    if (ok) NotifyLoaded(std::filesystem::absolute(file).lexically_normal().string());
    return ok;
}

// --- time ---

void HeadlessSession::SetFps(int fps) {
    // StepFrame applies the rate to all frames since BeginRun, so change it between runs, not
    // within one.
    fps_ = std::max(fps, 1);
}

void HeadlessSession::BeginRun() {
    runStartMicros_ = clock_.NowMicros();
    runFrame_ = 0;
}

void HeadlessSession::StepFrame() {
    ++runFrame_;
    // Counted from the start of the run each time, so that rounding does not add up. At 60 frames
    // a second the first three frames fall at 16667, 33333 and 50000 microseconds; adding 16667
    // each time would reach 50001.
    auto offset = std::llround(static_cast<double>(runFrame_) * 1e6 / fps_);
    clock_.SetMicros(runStartMicros_ + offset);
    StepWorld();
}

// Shared by all the ways of stepping. The clock must be moved first; listeners run after the
// world's step, in the order they were added.
void HeadlessSession::StepWorld() {
    world_->Step();
    for (const auto& listener : frameListeners_) listener();
}

void HeadlessSession::RunFrames(int64_t count) {
    RunFrames(count, [](int64_t) {});
}

// The callback gets the frame's index from 0 and runs before the clock moves. A quit it requests
// takes effect after that frame, because the request is checked only at the top of the loop.
void HeadlessSession::RunFrames(int64_t count, const std::function<void(int64_t)>& beforeFrame) {
    BeginRun();
    for (int64_t i = 0; i < count && !world_->quitRequested(); ++i) {
        beforeFrame(i);
        StepFrame();
    }
}

int64_t HeadlessSession::MaxFramesFor(double gameSeconds) const {
    const auto framesAtScaleOne =
        static_cast<int64_t>(std::ceil(std::max(gameSeconds, 0.0) * fps_));
    // For 2 seconds at 60 frames a second: 120 * 10 + 600 * 60 = 37200 frames, or 620 seconds on
    // the clock. Negative seconds count as 0 and leave the slack alone.
    return framesAtScaleOne * 10 + kSlackRealSeconds * fps_;
}

// Waits for game time, not clock time, so a slow time scale takes more frames. Zero or negative
// seconds succeed without stepping a frame.
std::string HeadlessSession::RunGameSeconds(double seconds) {
    BeginRun();
    const int64_t target = std::llround(seconds * 1e6);
    const int64_t start = world_->time().gameMicros;
    const int64_t maxFrames = MaxFramesFor(seconds);
    while (world_->time().gameMicros - start < target) {
        if (world_->quitRequested())
            return "the game quit after " + std::to_string(runFrame_) + " frames";
        // Without this limit a time scale of zero would keep the loop running for ever.
        if (runFrame_ >= maxFrames) {
            const double reached = static_cast<double>(world_->time().gameMicros - start) * 1e-6;
            return "game time moved only " + NumberText(reached) + " s of " + NumberText(seconds) +
                   " s in " + std::to_string(runFrame_) + " frames at time scale " +
                   NumberText(world_->time().timeScale) + ": it would never get there";
        }
        StepFrame();
    }
    return {};
}

void HeadlessSession::RunRealSeconds(double seconds) {
    BeginRun();
    // Measured on the clock, so the time scale plays no part. It moves in whole frames and may run
    // over by part of one: 0.02 seconds at 60 frames a second takes two frames, 33333
    // microseconds. A quit ends it early without a message.
    const int64_t target = std::llround(seconds * 1e6);
    while (clock_.NowMicros() - runStartMicros_ < target && !world_->quitRequested()) StepFrame();
}

// --- objects ---

engine::GameObject* HeadlessSession::FindObject(std::string_view path) const {
    // One leading slash is optional, and nothing is found for an empty path or "/" alone.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // "Car/Body/Wheel" gives the root "Car" and the rest "Body/Wheel"; a path without a slash
    // leaves the rest empty and means the root itself.
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (engine::GameObject* root : world_->roots()) {
        if (root->name() != rootName || root->destroyed()) continue;
        if (world_->FindTemplate(root->name()) == root) continue;  // templates are not in play
        engine::GameObject* found = rest.empty() ? root : root->FindChild(rest);
        // Several roots may share a name, so the search goes on to the next one when this one
        // lacks the child.
        if (!found) continue;
        // Nothing draws here, so cars place their visible wheels only for a reader.
        if (auto* car = found->GetComponentInParent<CarController>()) car->PlaceVisibleWheels();
        return found;
    }
    return nullptr;
}

// Empty for an active object. Otherwise it blames the object's own switch first and then the
// nearest ancestor that is switched off.
std::string HeadlessSession::InactiveReason(const engine::GameObject& object) {
    if (object.activeInHierarchy()) return {};
    if (!object.activeSelf()) return object.Path() + " is inactive";
    for (const engine::GameObject* p = object.parent(); p; p = p->parent())
        if (!p->activeSelf()) return object.Path() + " is under inactive " + p->Path();
    return object.Path() + " is not active";
}

std::string HeadlessSession::Tap(std::string_view path) {
    engine::GameObject* object = FindObject(path);
    if (!object) return "no object at " + std::string(path);
    // Checked before the UI is asked, so that the message can name the inactive object or
    // ancestor.
    if (std::string reason = InactiveReason(*object); !reason.empty())
        return "cannot tap: " + reason;
    // The same path a finger takes, minus the hit test: buttons, toggles and sliders alike.
    std::string reason;
    if (!world_->Service<engine::UiInput>().Tap(*object, &reason))
        return reason.empty() ? "cannot tap " + object->Path() : reason;
    return {};
}

std::string HeadlessSession::FindComponent(std::string_view path, std::string_view member,
                                           engine::Component*& component,
                                           std::string& memberName) const {
    // Splits at the first dot, so the member may hold more of them: "Transform.position.x" gives
    // the type "Transform" and the member "position.x", which GetField takes apart further.
    const auto dot = member.find('.');
    // Refuses "Button", ".x" and "Button." alike, so both halves are non-empty below.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size())
        return "\"" + std::string(member) + "\" is not of the form Component.member";
    const std::string typeName(member.substr(0, dot));
    memberName = std::string(member.substr(dot + 1));
    // The type is looked up before the object, so with both wrong the type is the one reported.
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
    if (!type) return "there is no component type named " + typeName;
    engine::GameObject* object = FindObject(path);
    if (!object) return "no object at " + std::string(path);
    component = object->GetComponent(*type);
    if (!component) return object->Path() + " has no " + typeName;
    return {};
}

std::string HeadlessSession::Call(std::string_view path, std::string_view member,
                                  const engine::Value& argument) {
    engine::Component* component = nullptr;
    std::string methodName;
    if (auto error = FindComponent(path, member, component, methodName); !error.empty())
        return error;
    const engine::MethodInfo* method = component->Type().FindMethod(methodName);
    if (!method) return component->Type().name + " has no method " + methodName;
    // Only the presence of an argument is checked here, in both directions; what invoke reports is
    // passed on with the member's name in front.
    if (method->arg == engine::ArgKind::None && !argument.IsNone())
        return std::string(member) + " takes no argument";
    if (method->arg != engine::ArgKind::None && argument.IsNone())
        return std::string(member) + " needs an argument of type " +
               engine::ArgKindName(method->arg);
    std::string error = method->invoke(*component, argument);
    return error.empty() ? error : std::string(member) + ": " + error;
}

std::string HeadlessSession::SetField(std::string_view path, std::string_view member,
                                      const engine::Value& value) {
    engine::Component* component = nullptr;
    std::string fieldName;
    if (auto error = FindComponent(path, member, component, fieldName); !error.empty())
        return error;
    // Unlike GetField, this does not fall back to transform placements or to a single part of a
    // vector.
    const engine::FieldInfo* field = component->Type().FindField(fieldName);
    if (!field) return component->Type().name + " has no field " + fieldName;
    // The field's kind decides the conversion, so it has to be found first.
    std::string error = field->set(*component, AdaptToField(value, field->kind));
    return error.empty() ? error : std::string(member) + ": " + error;
}

std::string HeadlessSession::GetField(std::string_view path, std::string_view member,
                                      engine::Value& out) const {
    engine::Component* component = nullptr;
    std::string fieldName;
    if (auto error = FindComponent(path, member, component, fieldName); !error.empty())
        return error;
    // The full name is tried before it is split, so a member that matches as it stands is never
    // taken for a part.
    if (ReadMember(*component, fieldName, out)) return {};
    // "position.x": one number of a vector field.
    const auto dot = fieldName.rfind('.');
    engine::Value whole;
    // If the text before the last dot is no member either, the error below quotes the full name.
    // If it is one, the error is about the part instead.
    if (dot != std::string::npos && ReadMember(*component, fieldName.substr(0, dot), whole)) {
        if (PartOf(whole, std::string_view(fieldName).substr(dot + 1), out)) return {};
        return std::string(member) + ": " + "a " + std::string(whole.KindName()) +
               " has no part \"" + fieldName.substr(dot + 1) + "\"";
    }
    return component->Type().name + " has no field " + fieldName;
}

void HeadlessSession::Quit() {
    // Only asks the world to quit; the run loops notice it at their next check before a frame.
    world_->Quit();
}

// --- frames one at a time ---

void HeadlessSession::StepMicros(int64_t micros) {
    // Moves on from the current clock time without BeginRun, so steps of differing length can
    // follow one another. After a quit request neither the clock nor the world moves.
    if (world_->quitRequested()) return;
    clock_.AdvanceMicros(micros);
    StepWorld();
}

// The run ends when the callback returns false, before that frame is stepped. Once a quit is
// requested the callback is not asked again.
void HeadlessSession::RunFramesWhile(const std::function<bool()>& beforeFrame) {
    BeginRun();
    while (!world_->quitRequested() && beforeFrame()) StepFrame();
}

void HeadlessSession::AddFrameListener(std::function<void()> listener) {
    // Must not be called from a frame listener, because StepWorld is walking this list then.
    // Whatever the listener captures has to stay valid while frames are stepped.
    frameListeners_.push_back(std::move(listener));
}

void HeadlessSession::AddLoadListener(std::function<void(const std::string&)> listener) {
    // The same holds here: not from inside a load listener, as NotifyLoaded is walking the list.
    loadListeners_.push_back(std::move(listener));
}

// Called only after a load has succeeded and before the load method returns, so a listener already
// finds the new scene in the world.
void HeadlessSession::NotifyLoaded(const std::string& scene) {
    for (const auto& listener : loadListeners_) listener(scene);
}

}  // namespace app
