/*
 * Plays an animator controller on one object: named parameters feed the transitions, transitions
 * pick the current state, and Evaluate calls the state's behaviours and then the IK receivers. The
 * controller is shared and read only, while parameter values, behaviour instances and playback
 * position belong to the animator and are rebuilt by Bind. state_ is where playback stands and
 * enteredState_ is the state whose behaviours were last told so; the two differ between a Play and
 * the next evaluation. Callbacks may call back into the animator, so code that runs after one
 * checks the controller or bindings_ before it relies on an old state index.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"

namespace engine {

using ParamType = AnimatorParameter::Type;

// --- controller ---

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // controllerName stays as it was. After a null controller, the next call that needs one
    // therefore looks controllerName up again through EnsureController.
    Bind(std::move(controller), true);
}

// On failure the bound controller and controllerName stay untouched. Each failing call logs,
// unlike EnsureController, which reports a missing name once.
bool Animator::SetControllerByName(std::string_view name) {
    auto controller = AnimatorControllerLibrary::Shared().Find(name);
    if (!controller) {
        Log::Error("animator on " + gameObject().Path() + ": no animator controller named \"" +
                   std::string(name) + "\"");
        return false;
    }
    controllerName = std::string(name);
    Bind(std::move(controller), true);
    return true;
}

void Animator::Rebind() {
    // The argument is a copy of the shared pointer, so the controller stays alive while Bind
    // replaces the member.
    Bind(controller_, false);
}

// Binds lazily from controllerName and returns whether a controller is bound. Parameter access,
// state queries and Evaluate all come through here, so an animator with only its name set works
// from the first call.
bool Animator::EnsureController() {
    if (controller_) return true;
    if (controllerName.empty() || controllerName == unresolvedName_) return false;
    auto controller = AnimatorControllerLibrary::Shared().Find(controllerName);
    if (!controller) {
        // Remembering the failed name stops a lookup and an error on every frame. The name is
        // tried again here only after controllerName has changed to something else.
        unresolvedName_ = controllerName;
        Log::Error("animator on " + gameObject().Path() + ": no animator controller named \"" +
                   controllerName + "\"");
        return false;
    }
    // There are no values to keep, because parameters_ is empty whenever no controller is bound.
    Bind(std::move(controller), false);
    return true;
}

// Replaces everything that depends on the controller. Outgoing behaviours get no OnStateExit,
// since enteredState_ is simply cleared, and the new default state gets its OnStateEnter at the
// next evaluation. A null controller leaves the animator with no parameters, no behaviours and
// state -1.
void Animator::Bind(std::shared_ptr<const AnimatorController> controller, bool keepParameters) {
    std::vector<ParameterValue> old = std::move(parameters_);
    parameters_.clear();
    // A behaviour may be the caller: its instance lives until the next evaluation.
    for (Behaviours& list : behaviours_) retired_.push_back(std::move(list));
    behaviours_.clear();
    // Loops that are calling behaviours compare this count to notice a rebind, even one to the
    // same controller, where comparing pointers would show no change.
    ++bindings_;
    controller_ = std::move(controller);
    state_ = -1;
    enteredState_ = -1;
    stateSeconds_ = 0.0;
    if (!controller_) return;
    // Start from the controller's defaults, then let a kept value replace the whole entry,
    // including its damping velocity. A float "Speed" at 3.5 survives a swap to a controller that
    // also has a float "Speed"; if the new one is an int, it starts at its default.
    for (const AnimatorParameter& p : controller_->parameters()) {
        ParameterValue value{p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool, 0.0f};
        if (keepParameters) {
            for (const ParameterValue& kept : old)
                if (kept.name == p.name && kept.type == p.type) value = kept;
        }
        parameters_.push_back(std::move(value));
    }
    // behaviours_ gets one list for each state, even an empty one, so that a state index is valid
    // in both vectors. The factories give this animator its own instances.
    for (const AnimatorState& state : controller_->states()) {
        Behaviours list;
        for (const auto& factory : state.behaviours) list.push_back(factory());
        behaviours_.push_back(std::move(list));
    }
    state_ = controller_->defaultStateIndex();
}

// --- parameters ---

void Animator::Warn(std::string_view name, std::string_view problem) const {
    std::string key(name);
    // The set is keyed by name alone and is not cleared on a rebind, so a second, different
    // problem with the same name stays silent.
    if (!warned_.insert(key).second) return;
    Log::Warning("animator on " + gameObject().Path() + ": parameter \"" + key + "\" " +
                 std::string(problem));
}

// Shares the const lookup; the cast is sound because this object is not const here.
Animator::ParameterValue* Animator::Parameter(std::string_view name, ParamType type) {
    const Animator& self = *this;
    return const_cast<ParameterValue*>(self.Parameter(name, type));
}

// Returns null after a warning when the name is missing or the type does not fit, and callers then
// do nothing or return zero or false. The pointer goes into parameters_, so it must not be held
// across a rebind.
const Animator::ParameterValue* Animator::Parameter(std::string_view name, ParamType type) const {
    const_cast<Animator*>(this)->EnsureController();
    for (const ParameterValue& p : parameters_) {
        if (p.name != name) continue;
        // A request for a bool also accepts a trigger, but a request for a trigger does not accept
        // a bool.
        bool flagRead = type == ParamType::Bool && p.type == ParamType::Trigger;
        if (p.type == type || flagRead) return &p;
        Warn(name, std::string("is a ") + AnimatorParameterTypeName(p.type) + ", not a " +
                       AnimatorParameterTypeName(type));
        return nullptr;
    }
    Warn(name, "does not exist");
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* p = Parameter(name, ParamType::Float)) {
        p->floatValue = value;
        // A direct set ends any damped movement, so that a later damped call does not start with
        // leftover speed.
        p->velocity = 0.0f;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    ParameterValue* p = Parameter(name, ParamType::Float);
    if (!p) return;
    // With no damping time the value jumps to its target instead of going through SmoothDamp.
    if (dampTime <= 0.0f) {
        p->floatValue = value;
        p->velocity = 0.0f;
        return;
    }
    p->floatValue = Mathf::SmoothDamp(p->floatValue, value, p->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* p = Parameter(name, ParamType::Float);
    return p ? p->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* p = Parameter(name, ParamType::Int)) p->intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* p = Parameter(name, ParamType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* p = Parameter(name, ParamType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* p = Parameter(name, ParamType::Bool);
    return p && p->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(name, ParamType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(name, ParamType::Trigger)) p->boolValue = false;
}

// Matches on the name only, whatever the type, and logs nothing when it is absent, so it can be
// used to probe before a set.
bool Animator::HasParameter(std::string_view name) const {
    const_cast<Animator*>(this)->EnsureController();
    for (const ParameterValue& p : parameters_)
        if (p.name == name) return true;
    return false;
}

// --- states ---

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!EnsureController()) return;
    int index = controller_->StateIndex(stateName);
    if (index < 0) {
        Warn(stateName, "names no state (Play)");
        return;
    }
    // Playing the state that is already entered only moves its time: the indices stay equal, so no
    // exit or enter calls follow.
    SwitchTo(index, normalizedTime);
}

// Converts normalized time to seconds: 0.5 in a state 2 seconds long starts at 1.0 second. A state
// without a length starts at 0. enteredState_ is left alone, so the callbacks wait for
// EnterStateBehaviours. The index must be valid for the bound controller.
void Animator::SwitchTo(int state, float normalizedTime) {
    state_ = state;
    float length = controller_->states()[state].length;
    stateSeconds_ = length > 0.0f ? static_cast<double>(normalizedTime) * length : 0.0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int /*layerIndex*/) const {
    const_cast<Animator*>(this)->EnsureController();
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) return info;
    const AnimatorState& state = controller_->states()[state_];
    info.name = state.name;
    info.length = state.length;
    info.speed = state.speed;
    info.loop = state.loop;
    // The value is not wrapped for looping states: 3 seconds into a 2 second state gives 1.5. A
    // state without a length counts as finished, at 1.
    info.normalizedTime =
        state.length > 0.0f ? static_cast<float>(stateSeconds_ / state.length) : 1.0f;
    return info;
}

// --- evaluation ---

void Animator::Evaluate(float deltaSeconds) {
    // Runs before the early returns, so replaced behaviours are freed even when the time step is
    // zero.
    retired_.clear();
    if (deltaSeconds <= 0.0f || !EnsureController() || state_ < 0) return;
    // Behaviours may swap the controller; keep this one alive until the evaluation ends.
    std::shared_ptr<const AnimatorController> evaluated = controller_;
    EnterStateBehaviours();
    if (controller_ != evaluated || state_ < 0) return;
    // The animator's speed and the state's speed multiply: a step of 0.02 at speed 2 in a state of
    // speed 0.5 adds 0.02 seconds.
    stateSeconds_ +=
        static_cast<double>(deltaSeconds) * speed * controller_->states()[state_].speed;
    if (TryTransitions()) {
        if (controller_ != evaluated || state_ < 0) return;
        // The target is entered in the same evaluation. It has had no time yet, so its first
        // OnStateUpdate sees the position it was started at.
        EnterStateBehaviours();
        if (controller_ != evaluated || state_ < 0) return;
    }
    // Index and info are fixed before the calls, so all behaviours notified in this round see the
    // same snapshot even if one of them calls Play.
    int updated = state_;
    AnimatorStateInfo info = GetCurrentStateInfo();
    NotifyBehaviours(updated, [&](StateMachineBehaviour& b) {
        b.OnStateUpdate(*this, info);
        return state_ == updated;  // a behaviour switched the state: the rest wait
    });
    // A behaviour may have disabled the animator or its object during the calls above.
    if (isActiveAndEnabled()) RunIKPass();
}

// Calls the state's behaviours in order until one returns false or a rebind happens. The rebind
// test comes right after each call, before behaviours_ is indexed again, because by then the list
// may belong to another controller or be gone.
void Animator::NotifyBehaviours(int state,
                                const std::function<bool(StateMachineBehaviour&)>& call) {
    uint64_t binding = bindings_;
    for (size_t i = 0; i < behaviours_[state].size(); ++i)
        if (!call(*behaviours_[state][i]) || binding != bindings_) return;
}

void Animator::EnterStateBehaviours() {
    if (enteredState_ == state_) return;
    ExitStateBehaviours();
    // An OnStateExit call may have unbound the controller or played another state, so state_ is
    // read afresh here.
    if (state_ < 0) return;
    // Set before the calls, so that a Play from OnStateEnter makes the two indices differ and the
    // new state is entered later.
    enteredState_ = state_;
    AnimatorStateInfo info = GetCurrentStateInfo();
    NotifyBehaviours(state_, [&](StateMachineBehaviour& b) {
        b.OnStateEnter(*this, info);
        return true;
    });
}

void Animator::ExitStateBehaviours() {
    if (enteredState_ < 0) return;
    int leaving = enteredState_;
    // Cleared before the calls so that the same state cannot be exited twice.
    enteredState_ = -1;
    // The info is filled from the state being left, because after a Play state_ already names the
    // new one.
    const AnimatorState& state = controller_->states()[leaving];
    AnimatorStateInfo info;
    info.name = state.name;
    info.length = state.length;
    info.loop = state.loop;
    info.speed = state.speed;
    info.normalizedTime =
        state.length > 0.0f ? static_cast<float>(stateSeconds_ / state.length) : 1.0f;
    NotifyBehaviours(leaving, [&](StateMachineBehaviour& b) {
        b.OnStateExit(*this, info);
        return true;
    });
}

// Takes the first allowed transition in the order they were added, and no more than one. It
// returns as soon as one is taken, since the callbacks may have changed the state or the
// controller.
bool Animator::TryTransitions() {
    // Any-state transitions win over the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions()) {
            if (t.fromAnyState() != (pass == 0)) continue;
            if (!Allows(t)) continue;
            TakeTransition(t);
            return true;
        }
    }
    return false;
}

bool Animator::Allows(const AnimatorTransition& t) const {
    const AnimatorState& current = controller_->states()[state_];
    int target = controller_->StateIndex(t.to);
    if (target < 0) return false;
    if (t.fromAnyState()) {
        // Without this test an any-state transition whose conditions stay true would restart its
        // own target at every evaluation.
        if (target == state_ && !t.canTransitionToSelf) return false;
    } else if (t.from != current.name) {
        return false;
    }
    // An exit time of 0.75 in a 2 second state blocks until 1.5 seconds have played. As normalized
    // time is not wrapped, a looping state stays past it on later rounds too.
    if (t.hasExitTime && GetCurrentStateInfo().normalizedTime < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions)
        if (!Holds(c)) return false;
    return true;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    for (const ParameterValue& p : parameters_) {
        if (p.name != c.parameter) continue;
        // Ints are compared as floats, which are exact up to 16,777,216; larger values may be
        // rounded.
        float number = p.type == ParamType::Int ? static_cast<float>(p.intValue) : p.floatValue;
        using Mode = AnimatorCondition::Mode;
        switch (c.mode) {
            case Mode::If:
                return p.boolValue;
            case Mode::IfNot:
                return !p.boolValue;
            case Mode::Greater:
                return number > c.threshold;
            case Mode::Less:
                return number < c.threshold;
            case Mode::Equals:
                return number == c.threshold;
            case Mode::NotEqual:
                return number != c.threshold;
        }
    }
    return false;  // a condition on a missing parameter never holds
}

void Animator::TakeTransition(const AnimatorTransition& t) {
    // Only triggers named in this transition's conditions are reset; others stay set for a later
    // transition. This happens before the exit calls, so a trigger set in OnStateExit is kept.
    for (const AnimatorCondition& c : t.conditions)
        for (ParameterValue& p : parameters_)
            if (p.name == c.parameter && p.type == ParamType::Trigger) p.boolValue = false;
    // Resolved before the callbacks, while t and the index still match the bound controller.
    int target = controller_->StateIndex(t.to);
    uint64_t binding = bindings_;
    // Exiting also clears enteredState_, so a transition from a state to itself still gets its
    // OnStateEnter.
    ExitStateBehaviours();
    // After a rebind the index could point at an unrelated state or past the end. Without one, the
    // transition's target wins over a Play made in OnStateExit.
    if (binding == bindings_) SwitchTo(target, 0.0f);
}

// --- inverse kinematics ---

const AnimatorIKGoalState& Animator::Goal(AvatarIKGoal goal) const {
    // The remainder keeps an out-of-range goal inside the array: a value equal to the array size
    // reads the first entry. Goals keep their values across evaluations and rebinds until they are
    // set again.
    return goals_[static_cast<size_t>(goal) % goals_.size()];
}

AnimatorIKGoalState& Animator::MutableGoal(AvatarIKGoal goal) {
    return goals_[static_cast<size_t>(goal) % goals_.size()];
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    MutableGoal(goal).position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    MutableGoal(goal).rotation = rotation;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    MutableGoal(goal).positionWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    MutableGoal(goal).rotationWeight = Mathf::Clamp01(weight);
}

void Animator::SetLookAtPosition(const Vector3& position) {
    lookAt_.position = position;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAt_.weight = Mathf::Clamp01(weight);
    lookAt_.bodyWeight = Mathf::Clamp01(bodyWeight);
    lookAt_.headWeight = Mathf::Clamp01(headWeight);
    lookAt_.eyesWeight = Mathf::Clamp01(eyesWeight);
    lookAt_.clampWeight = Mathf::Clamp01(clampWeight);
}

void Animator::RunIKPass() {
    ++ikPasses_;
    // Receivers are gathered before the first call, so a callback that changes the component list
    // does not disturb the loop over it. One that is disabled by an earlier receiver is still
    // called in this pass.
    std::vector<AnimatorIKReceiver*> receivers;
    for (const auto& component : gameObject().components()) {
        auto* receiver = dynamic_cast<AnimatorIKReceiver*>(component.get());
        if (receiver && component->isActiveAndEnabled()) receivers.push_back(receiver);
    }
    for (AnimatorIKReceiver* receiver : receivers) receiver->OnAnimatorIK(0);
}

// --- lifecycle ---

void Animator::OnEnable() {
    world().Service<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // The lookup can come back null, and then there is nothing to leave.
    if (auto* system = world().FindService<AnimatorSystem>()) system->Remove(*this);
}

// Parameter values and the current state are not registered; an animator set up from these fields
// alone binds by controllerName on first use.
HT_REFLECT(Animator, Component) {
    type.Field("controllerName", &Animator::controllerName);
    type.Field("avatar", &Animator::avatar);
    type.Field("speed", &Animator::speed);
    type.Field("applyRootMotion", &Animator::applyRootMotion);
    type.Method("SetTrigger", &Animator::SetTrigger);
    type.Method("ResetTrigger", &Animator::ResetTrigger);
    type.Method("SetControllerByName", &Animator::SetControllerByName);
    type.Method("Rebind", &Animator::Rebind);
}

}  // namespace engine
