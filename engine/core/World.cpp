/*
 * Runs a scene of objects and components: it owns them, calls their hooks, and keeps indices by
 * name, tag and type for lookups. Step drives one frame, from the clocks through starts and
 * updates to destruction and scene loading. Destroy only queues work; ProcessDestroys carries it
 * out at the end of the frame. Destroyed objects move to a graveyard, so raw pointers in queues
 * stay readable until ClearScene has purged those queues and freed the memory. Hooks may change
 * the scene while it is being walked, hence the copied lists and repeated state checks.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/ObjectCloner.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
}  // namespace

World* World::Current() {
    return gCurrent;
}

World::World(Clock& clock, uint64_t randomSeed)
    : clock_(clock),
      startMicros_(clock.NowMicros()),
      lastMicros_(startMicros_),
      random_(randomSeed),
      scenes_(std::make_unique<SceneManager>(*this)) {
    if (gCurrent) Log::Warning("a second world was made; the newest one is current");
    gCurrent = this;
    Random::Global().Seed(randomSeed);
}

size_t World::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World::~World() {
    // Everything goes, survivors included, with the usual disable and destroy calls. The
    // indices and lists go as a whole afterwards instead of object by object.
    tearingDown_ = true;
    // The root list is copied because the hooks run by DestroyNow may change it.
    for (GameObject* root : std::vector<GameObject*>(roots_.items())) DestroyNow(*root);
    byName_.clear();
    byTag_.clear();
    byType_.clear();
    for (auto& [name, tmpl] : templates_) tmpl->destroyed_ = true;
    // Last made, first gone: a service may use the ones made before it.
    while (!serviceOrder_.empty()) {
        // Taken off the order list before it is freed, so that the list holds no dangling pointer
        // while the service's destructor runs.
        WorldService* last = serviceOrder_.back();
        serviceOrder_.pop_back();
        for (auto& service : services_)
            if (service.get() == last) service.reset();
    }
    services_.clear();
    if (prefs_ && Prefs::Current() == prefs_) Prefs::SetCurrent(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
}

// --- objects ---

GameObject& World::MakeObject(std::string name, GameObject* parent, bool isTemplate) {
    auto object =
        std::unique_ptr<GameObject>(new GameObject(*this, nextObjectId_++, std::move(name)));
    GameObject& o = *object;
    // ComponentAttached reads this flag to keep template components out of the type index, so it
    // must be set before the transform is attached.
    o.fromTemplate_ = isTemplate || (parent && parent->fromTemplate_);
    o.objectSlot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(object));
    o.transform_ =
        &static_cast<Transform&>(o.Attach(std::make_unique<Transform>(), TypeOf<Transform>()));
    if (parent) {
        o.parent_ = parent;
        parent->children_.Add(&o);
    } else {
        roots_.Add(&o);
    }
    if (o.fromTemplate_) {
        if (!parent) templates_[o.name_] = &o;
        return o;
    }
    IndexName(o);
    IndexTag(o);
    if (!parent || parent->activeInHierarchy_) {
        if (activationBatch_ > 0)
            batchedActivations_.push_back(&o);
        else
            Activate(o);
    }
    return o;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    return MakeObject(std::move(name), parent, false);
}

GameObject& World::CreateTemplate(std::string name, GameObject* parent) {
    return MakeObject(std::move(name), parent, true);
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    return ObjectCloner::Clone(*this, original, parent);
}

void World::BeginActivationBatch() {
    ++activationBatch_;
}

void World::EndActivationBatch() {
    // Batches nest and only the outermost end activates; an end without a begin is ignored. With
    // two begins, the first end lowers the count to 1 and returns, the second brings it to 0 and
    // goes on.
    if (activationBatch_ == 0 || --activationBatch_ > 0) return;
    auto batch = std::move(batchedActivations_);
    batchedActivations_.clear();
    for (GameObject* o : batch) {
        bool parentActive = !o->parent_ || o->parent_->activeInHierarchy_;
        if (!o->destroyed_ && o->activeSelf_ && parentActive && !o->activeInHierarchy_)
            Activate(*o);
    }
}

void World::Destroy(GameObject& object, float delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0.0f) {
        // Due in game time, so the delay stretches with a slow time scale and stands still at
        // scale 0. With gameMicros at 2000000 and a delay of 0.5, the object is due at 2500000.
        int64_t due = time_.gameMicros + std::llround(static_cast<double>(delaySeconds) * 1e6);
        timedDestroy_.push_back({due, &object, object.id()});
        return;
    }
    pendingDestroy_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    if (&component == component.object_->transform_) {
        Log::Error("a transform cannot be destroyed on its own: " + component.object_->Path());
        return;
    }
    pendingComponentDestroy_.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // ClearScene tests the flag on roots only, so the whole tree around the object survives.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->surviveLoads_ = true;
}

// --- activation ---

void World::Activate(GameObject& object) {
    if (object.fromTemplate_ || object.destroyed_ || object.activeInHierarchy_) return;
    object.activeInHierarchy_ = true;
    ++lookupVersion_;
    // The size is read again each round because Awake or OnEnable may attach components. One
    // attached that way is activated at once by ComponentAttached; the awoken_ and enabledCalled_
    // flags turn the second visit here into a no-op.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;  // a hook switched it off again
        ActivateComponent(*object.components_[i]);
    }
    // The list is a copy, so a child may have been moved away by a hook; the parent test skips it.
    for (GameObject* child : std::vector<GameObject*>(object.children_.items())) {
        if (!object.activeInHierarchy_) return;
        if (child->activeSelf_ && child->parent_ == &object) Activate(*child);
    }
}

void World::Deactivate(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    object.activeInHierarchy_ = false;
    ++lookupVersion_;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        DisableComponent(c);
        scheduler_.OwnerDeactivated(c);
    }
    for (GameObject* child : std::vector<GameObject*>(object.children_.items()))
        if (child->parent_ == &object) Deactivate(*child);
}

void World::ActivateComponent(Component& c) {
    if (c.destroyed_) return;
    // Awake runs once, and also for a disabled component. The flag is set first so that a nested
    // activation cannot repeat it; the state is tested again afterwards because Awake may disable
    // or destroy the component.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && c.object_->activeInHierarchy_ && !c.destroyed_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.enabledCalled_) return;  // OnEnable disabled it again
    // Update hooks wait for Start: a component enabled for the first time goes into the start
    // queue, and RunPendingStarts adds its hooks. pendingStart_ stops a second entry when it is
    // switched off and on before then.
    if (c.started_) {
        AddHooks(c);
    } else if (!c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStarts_.push_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    RemoveHooks(c);
    c.OnDisable();
}

void World::ComponentAttached(Component& c) {
    if (c.object_->fromTemplate_) return;
    byType_[c.type_].Add(&c);
    ++lookupVersion_;
    if (c.object_->activeInHierarchy_) ActivateComponent(c);
}

void World::AddHooks(Component& c) {
    uint32_t hooks = c.type_->hooks;
    // The position in this array is also the index into hooks_, so it has to agree with the list
    // constants given to Dispatch.
    const uint32_t bits[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
    for (int k = 0; k < 3; ++k) {
        if (!(hooks & bits[k]) || c.hookSlot_[k] >= 0) continue;
        c.hookSlot_[k] = static_cast<int>(hooks_[k].size());
        hooks_[k].push_back(&c);
    }
}

void World::RemoveHooks(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c.hookSlot_[k] < 0) continue;
        // Leaves a hole instead of erasing, because Dispatch may be walking this list by index and
        // later entries must not shift.
        hooks_[k][c.hookSlot_[k]] = nullptr;
        c.hookSlot_[k] = -1;
        hookHoles_[k] = true;
    }
}

void World::CompactHooks() {
    for (int k = 0; k < 3; ++k) {
        if (!hookHoles_[k]) continue;
        auto& list = hooks_[k];
        std::erase(list, nullptr);
        // Slots follow the new positions: with A, null, C the hole goes and C drops from slot 2 to
        // 1. A stale slot would make RemoveHooks clear another component's entry.
        for (size_t i = 0; i < list.size(); ++i) list[i]->hookSlot_[k] = static_cast<int>(i);
        hookHoles_[k] = false;
    }
}

void World::RunPendingStarts() {
    // Starts may enable further components; they run in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // Cleared even if the component is skipped, so enabling it later can queue it again.
        c->pendingStart_ = false;
        if (c->destroyed_ || c->started_ || !c->enabledCalled_) continue;
        c->started_ = true;
        c->Start();
        if (c->enabledCalled_ && !c->destroyed_) AddHooks(*c);
    }
    pendingStarts_.clear();
}

template <void (Component::*Method)()>
void World::Dispatch(Hook hook) {
    auto& list = hooks_[hook];
    // Hooks added during the walk land at the end and run in this same pass; removed ones are null
    // and skipped.
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list[i]) (c->*Method)();
}

// --- the frame ---

void World::AdvanceClocks() {
    int64_t now = clock_.NowMicros();
    int64_t realDelta = std::max<int64_t>(now - lastMicros_, 0);
    lastMicros_ = now;
    time_.frameCount += 1;
    time_.realMicros = now - startMicros_;
    time_.unscaledDeltaMicros = realDelta;
    // A long stall counts as 333333 microseconds at most before scaling. The carry keeps
    // fractions: at scale 0.5 a delta of 16667 gives 8333.5, so the frame gets 8333 and 0.5 is
    // left, and the next such frame gets 8334.
    double scaled =
        static_cast<double>(std::min(realDelta, TimeState::kMaxDeltaMicros)) * time_.timeScale +
        time_.scaleCarry;
    // However large the time scale, one frame moves game time by at most this much, so a
    // frame runs a bounded number of fixed steps; the rest is dropped.
    scaled = std::min(scaled, static_cast<double>(TimeState::kMaxScaledDeltaMicros));
    time_.deltaMicros = static_cast<int64_t>(std::floor(scaled));
    time_.scaleCarry = scaled - static_cast<double>(time_.deltaMicros);
    time_.gameMicros += time_.deltaMicros;
    time_.fixedAccumulatorMicros += time_.deltaMicros;
    scheduler_.SetFrame(time_.frameCount, time_.gameMicros, time_.realMicros);
}

void World::RunFixedSteps() {
    // A delta of 50000 on an empty accumulator runs two steps and leaves 10000 for later frames.
    // The remainder stays below one step, so even the largest frame delta of 1000000 gives at most
    // 50 steps.
    while (time_.fixedAccumulatorMicros >= TimeState::kFixedStepMicros) {
        time_.fixedAccumulatorMicros -= TimeState::kFixedStepMicros;
        time_.fixedGameMicros += TimeState::kFixedStepMicros;
        time_.inFixedStep = true;
        // Components enabled by an earlier step get Start before their first FixedUpdate.
        RunPendingStarts();
        Dispatch<&Component::FixedUpdate>(kFixedList);
        for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FixedStep();
        time_.inFixedStep = false;
    }
}

void World::Step() {
    AdvanceClocks();
    executor_.Drain();
    scheduler_.RunFrameStart();
    RunPendingStarts();
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->BeginFrame();
    RunFixedSteps();
    RunPendingStarts();
    Dispatch<&Component::Update>(kUpdateList);
    scheduler_.RunAfterUpdate();
    Dispatch<&Component::LateUpdate>(kLateList);
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->EndFrame();
    // Destruction waits until the update passes are done and comes before CompactHooks, which
    // closes the holes it leaves. A pending scene load goes after both, when no hook list is being
    // walked.
    ProcessDestroys();
    CompactHooks();
    scenes_->ProcessPendingLoad();
    if (prefs_) prefs_->SaveIfDue(clock_.NowMicros());
}

void World::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ForEachActiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
    // A phone game is killed in the background, not quit: save when it goes there.
    if (paused && prefs_) prefs_->Save();
}

void World::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
    if (prefs_) prefs_->Save();
}

template <class Fn>
void World::ForEachActiveComponent(Fn&& fn) {
    // Collected first, in hierarchy order, so that hooks may change the scene.
    std::vector<Component*> all;
    auto visit = [&](const GameObject& o) {
        for (auto& c : o.components_)
            if (c->awoken_ && !c->destroyed_) all.push_back(c.get());
        return true;
    };
    for (GameObject* root : roots_.items()) root->VisitHierarchy(false, visit);
    for (Component* c : all)
        if (!c->destroyed_) fn(*c);
}

void World::SetPreferenceStore(PreferenceStore* store) {
    prefs_ = store;
    Prefs::SetCurrent(store);
}

// --- destruction ---

void World::ProcessDestroys() {
    if (!timedDestroy_.empty()) {
        std::vector<TimedDestroy> still;
        for (const TimedDestroy& t : timedDestroy_) {
            if (t.dueGameMicros > time_.gameMicros) {
                still.push_back(t);
                continue;
            }
            if (IsLive(*t.object) && t.object->id() == t.objectId)
                pendingDestroy_.push_back(t.object);
        }
        timedDestroy_.swap(still);
    }
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // Moved out first, since OnDestroy may queue more while this batch runs. An entry queued
        // twice is skipped the second time by its destroyed_ flag.
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : components)
            if (!c->destroyed_) DestroyComponentNow(*c);
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* o : objects)
            if (!o->destroyed_) DestroyNow(*o);
    }
}

bool World::IsLive(const GameObject& object) const {
    // Timed destroys keep a raw pointer; objects are only freed with the graveyard at scene
    // replacement, and that clears the timed list first, so the pointer is still readable.
    return !object.destroyed_;
}

void World::DestroyComponentNow(Component& c) {
    // OnDisable comes before OnDestroy, and destroyed_ is set in between, so a Destroy call from
    // OnDestroy on this component is ignored.
    DisableComponent(c);
    c.destroyed_ = true;
    ++lookupVersion_;
    scheduler_.OwnerDestroyed(c);
    if (c.awoken_) c.OnDestroy();
    if (!c.object_->fromTemplate_) byType_[c.type_].Remove(&c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Ownership moves to the graveyard because queues such as pendingStarts_ may still point
        // at the component.
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    Deactivate(object);
    // Children go first, so their OnDestroy calls come before the parent's; Deactivate has already
    // sent OnDisable through the active subtree.
    for (GameObject* child : std::vector<GameObject*>(object.children_.items())) DestroyNow(*child);
    object.destroyed_ = true;
    ++lookupVersion_;
    for (auto& c : object.components_) {
        c->destroyed_ = true;
        scheduler_.OwnerDestroyed(*c);
        if (c->awoken_) c->OnDestroy();
    }
    if (tearingDown_) return;  // the world frees everything at once
    Unindex(object);
    if (object.parent_) {
        object.parent_->children_.Remove(&object);
        object.parent_ = nullptr;
    } else {
        roots_.Remove(&object);
    }
    RetireObject(object);
}

void World::RetireObject(GameObject& object) {
    // Order in the owning list means nothing: swap with the last and pop.
    auto slot = static_cast<size_t>(object.objectSlot_);
    if (object.objectSlot_ < 0 || slot >= objects_.size() || objects_[slot].get() != &object)
        return;
    graveyard_.push_back(std::move(objects_[slot]));
    // With five objects, retiring slot 1 moves the object from slot 4 there and updates its
    // objectSlot_; the last object needs no move.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->objectSlot_ = static_cast<int>(slot);
    }
    objects_.pop_back();
    object.objectSlot_ = -1;
}

void World::Unindex(GameObject& object) {
    if (object.fromTemplate_) {
        auto it = templates_.find(object.name_);
        // The name may by now belong to a newer template, whose entry must stay.
        if (it != templates_.end() && it->second == &object) templates_.erase(it);
        return;
    }
    UnindexName(object);
    UnindexTag(object);
    for (auto& c : object.components_) byType_[c->type_].Remove(c.get());
    ++lookupVersion_;
}

void World::ClearScene() {
    for (GameObject* root : std::vector<GameObject*>(roots_.items()))
        if (!root->surviveLoads_) DestroyNow(*root);
    // Also runs destroys queued for surviving objects or by the hooks just called. The lists of
    // raw pointers are purged after it and before the graveyard is freed, or they would point at
    // freed memory.
    ProcessDestroys();
    CompactHooks();
    timedDestroy_.clear();
    std::erase_if(pendingStarts_, [](Component* c) { return c->destroyed_; });
    FreeGraveyard();
    for (WorldService* s : serviceOrder_) s->SceneReplaced();
}

void World::FreeGraveyard() {
    // A batch may still list objects destroyed inside it; they are skipped when it ends, but
    // must not outlive their memory.
    std::erase_if(batchedActivations_, [](const GameObject* o) { return o->destroyed_; });
    graveyard_.clear();
    componentGraveyard_.clear();
}

// --- indices ---

void World::IndexName(GameObject& o) {
    byName_[o.name_].Add(&o);
}
void World::UnindexName(GameObject& o) {
    // Looked up under the current name, so a rename has to unindex first, then change name_ and
    // index again.
    auto it = byName_.find(o.name_);
    if (it == byName_.end()) return;
    it->second.Remove(&o);
    if (it->second.empty()) byName_.erase(it);
}
void World::IndexTag(GameObject& o) {
    byTag_[o.tag_].Add(&o);
}
void World::UnindexTag(GameObject& o) {
    auto it = byTag_.find(o.tag_);
    if (it == byTag_.end()) return;
    it->second.Remove(&o);
    if (it->second.empty()) byTag_.erase(it);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        auto it = byName_.find(std::string(nameOrPath));
        if (it == byName_.end()) return nullptr;
        return it->second.FindFirst([](const GameObject& o) { return o.activeInHierarchy_; });
    }
    // A path: the first part names a root (a leading '/' insists on it).
    std::string_view path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
    slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // Both Level/Door and /Level/Door split into root Level and rest Door.
    std::string_view rest = path.substr(slash + 1);
    GameObject* found = nullptr;
    roots_.FindFirst([&](const GameObject& root) {
        if (root.name_ != rootName) return false;
        found = root.FindChild(rest);
        // False sends the search on to the next root of the same name, so found may end up as an
        // inactive object; the return tests it once more.
        return found && found->activeInHierarchy_;
    });
    return found && found->activeInHierarchy_ ? found : nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    return it->second.FindFirst([](const GameObject& o) { return o.activeInHierarchy_; });
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    it->second.ForEach([&out](GameObject& o) {
        if (o.activeInHierarchy_) out.push_back(&o);
    });
    return out;
}

GameObject* World::FindTemplate(std::string_view name) const {
    auto it = templates_.find(std::string(name));
    return it == templates_.end() ? nullptr : it->second;
}

std::vector<Component*> World::FindComponentsOfType(const TypeInfo& type,
                                                    bool includeInactive) const {
    std::vector<Component*> out;
    // byType_ files a component under its exact type only, so a base type needs one collect for
    // each type derived from it.
    auto collect = [&](const TypeInfo* t) {
        auto it = byType_.find(t);
        if (it == byType_.end()) return;
        it->second.ForEach([&](Component& c) {
            if (!c.destroyed_ && (includeInactive || c.object_->activeInHierarchy_))
                out.push_back(&c);
        });
    };
    // The registry is not asked about an unregistered type; only components of exactly that type
    // are found.
    if (!type.registered) {
        collect(&type);
        return out;
    }
    if (&type == &TypeOf<Component>()) {
        for (auto& [t, list] : byType_) collect(t);
        return out;
    }
    for (const TypeInfo* t : TypeRegistry::Instance().DerivedFrom(type)) collect(t);
    return out;
}

}  // namespace engine
