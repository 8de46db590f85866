#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadExecutor.h"
#include "engine/core/Random.h"
#include "engine/core/SlotList.h"
#include "engine/core/TimeState.h"
#include "engine/core/WorldService.h"
#include "engine/reflection/TypeRegistry.h"
#include "engine/waiting/Scheduler.h"

namespace engine {

class PreferenceStore;
class SceneManager;

// The running game: every scene object, the frame loop, the clocks, waiting and services.
// One world is current at a time (the static façades such as Time read it).
class World {
  public:
    explicit World(Clock& clock, uint64_t randomSeed = 12345);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // --- objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template for copies: never active, never found by look-ups.
    GameObject& CreateTemplate(std::string name, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    // Destroys at once, hooks included; for loaders discarding what they made.
    void DestroyImmediate(GameObject& object) { DestroyNow(object); }
    void DontDestroyOnLoad(GameObject& object);

    // Objects made inside a batch wake only when the outermost batch ends, so that scene
    // data can wire references before any Awake runs.
    void BeginActivationBatch();
    void EndActivationBatch();

    // --- look-ups (active objects only unless asked) ---
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindTemplate(std::string_view name) const;
    std::vector<Component*> FindComponentsOfType(const TypeInfo& type,
                                                 bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<GameObject*>& roots() const { return roots_.items(); }
    size_t objectCount() const { return objects_.size(); }
    // Grows whenever a look-up by type could answer differently: a component listed or taken
    // off, destroyed, or its object switched on or off. A caller may keep what it found while
    // this stays the same.
    uint64_t lookupVersion() const { return lookupVersion_; }

    // --- the frame ---
    void Step();
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    Clock& clock() const { return clock_; }
    int64_t startMicros() const { return startMicros_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    MainThreadExecutor& executor() { return executor_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }

    void SetPreferenceStore(PreferenceStore* store);
    PreferenceStore* preferenceStore() const { return prefs_; }

    // A service is made on first use and lives as long as the world.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    // Drops every object that does not survive loads, at once (scene replacement).
    void ClearScene();

  private:
    friend class GameObject;
    friend class Component;

    enum Hook { kUpdateList = 0, kLateList = 1, kFixedList = 2 };

    GameObject& MakeObject(std::string name, GameObject* parent, bool isTemplate);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void ActivateComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void ComponentAttached(Component& component);
    void AddHooks(Component& component);
    void RemoveHooks(Component& component);
    void RunPendingStarts();
    template <void (Component::*Method)()>
    void Dispatch(Hook hook);
    void CompactHooks();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RetireObject(GameObject& object);
    void Unindex(GameObject& object);
    void IndexName(GameObject& object);
    void UnindexName(GameObject& object);
    void IndexTag(GameObject& object);
    void UnindexTag(GameObject& object);
    void AdvanceClocks();
    void RunFixedSteps();
    void FreeGraveyard();
    bool IsLive(const GameObject& object) const;
    template <class Fn>
    void ForEachActiveComponent(Fn&& fn);

    Clock& clock_;
    int64_t startMicros_;
    int64_t lastMicros_;
    TimeState time_;
    Scheduler scheduler_;
    MainThreadExecutor executor_;
    Random random_;
    std::unique_ptr<SceneManager> scenes_;
    PreferenceStore* prefs_ = nullptr;

    uint64_t nextObjectId_ = 1;
    uint64_t nextComponentId_ = 1;
    uint64_t lookupVersion_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    SlotList<GameObject, &GameObject::siblingSlot_> roots_;
    std::unordered_map<std::string, SlotList<GameObject, &GameObject::nameSlot_>> byName_;
    std::unordered_map<std::string, SlotList<GameObject, &GameObject::tagSlot_>> byTag_;
    std::unordered_map<const TypeInfo*, SlotList<Component, &Component::typeSlot_>> byType_;
    std::unordered_map<std::string, GameObject*> templates_;

    std::vector<Component*> hooks_[3];
    bool hookHoles_[3] = {false, false, false};
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    struct TimedDestroy {
        int64_t dueGameMicros;
        GameObject* object;
        uint64_t objectId;
    };
    std::vector<TimedDestroy> timedDestroy_;
    int activationBatch_ = 0;
    std::vector<GameObject*> batchedActivations_;

    // Each service type is given a small number on first use, the same in every world, so a
    // service is found by indexing instead of hashing its type (physics and input are asked
    // for many times a frame).
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }
    std::vector<std::unique_ptr<WorldService>> services_;  // by slot; null where not made
    std::vector<WorldService*> serviceOrder_;              // in the order they were made
    bool paused_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;  // the world itself is going
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    auto found = FindComponentsOfType(TypeOf<T>(), includeInactive);
    for (Component* c : found)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : FindComponentsOfType(TypeOf<T>(), includeInactive))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T& World::Service() {
    const size_t slot = ServiceSlot<T>();
    if (slot < services_.size() && services_[slot]) return static_cast<T&>(*services_[slot]);
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    if (slot >= services_.size()) services_.resize(slot + 1);
    serviceOrder_.push_back(service.get());
    services_[slot] = std::move(service);
    return ref;
}

template <class T>
T* World::FindService() const {
    const size_t slot = ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
}

}  // namespace engine
