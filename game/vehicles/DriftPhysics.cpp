/*
 * Turns the controller's slide reports into a meter, points and coins. UpdateDriftStatus starts a
 * drift and sets which way the meter moves; Update then advances it through RunMeter, RunPoints
 * and StepUpFactor, and DriftEnd closes it, from an empty meter or from a collision. The
 * controller reaches this object through carPhysics, which is set while the component is enabled,
 * so Awake has to find the controller before OnEnable hooks into it. Panel calls are skipped when
 * there is no panel, and scoring goes on without it.
 */
#include "game/vehicles/DriftPhysics.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/vehicles/DriftCanvasManager.h"
#include "packages/vehicle/CarController.h"

using engine::Color;

HT_REFLECT(DriftPhysics, engine::Component) {
    using M = DriftPhysics;
    type.Field("Speed", &M::Speed);
    type.Field("Speed01", &M::Speed01);
    type.Field("maxspeedDelayDrift", &M::maxspeedDelayDrift);
    type.Field("accspeedDelayDrift", &M::accspeedDelayDrift);
    type.Field("sensDrift", &M::sensDrift);
    type.Field("driftPointTotal", &M::driftPointTotal);
    type.Field("isDrifting", &M::isDrifting);
    type.Field("isDriftScoring", &M::isDriftScoring);
    type.Field("delayDrift", &M::delayDrift);
    type.Field("speedDelayDrift", &M::speedDelayDrift);
    type.Field("driftPoint", &M::driftPoint);
    type.Field("driftFactor", &M::driftFactor);
    type.Field("waitDriftFailed", &M::waitDriftFailed);
    type.Field("isWrongWay", &M::isWrongWay);
    type.Field("driftCanvasManager", &M::driftCanvasManager);
    type.Field("DevidedNumber", &M::DevidedNumber);
    type.Field("Slectedplayer", &M::Slectedplayer);
    type.Field("currentSavedValue", &M::currentSavedValue);
    type.Method("DriftEnd", &M::DriftEnd);
    type.Method("UpdateDriftStatus", &M::UpdateDriftStatus);
    type.Method("Awakewhenicall", &M::Awakewhenicall);
}

namespace {

// The shout and colours of each step-up: the multiplier it reaches, what the drift text
// says then, its colour, the points text's colour, and whether the points text pulses.
struct StepUp {
    int factor;
    float pointsAbove;
    const char* shout;
    Color shoutColor;
    Color pointColor;
    bool pulse;
};

// The factors must run from 2 upwards without a gap, because StepUpFactor looks for the row one
// above the current factor. The last row also caps the factor at 7, the highest index of
// TargetValuesDevided, so a new row needs a new divisor there.
constexpr StepUp kStepUps[] = {
    {2, 50.0f, "DRIFT!", Color::White(), Color::White(), false},
    {3, 100.0f, "NICE DRIFT!", Color::Yellow(), Color::Cyan(), true},
    {4, 150.0f, "ASWOME DRIFT!", Color::Yellow(), Color::White(), true},
    {5, 200.0f, "BEST DRIFT!", Color::Green(), Color::Red(), true},
    {6, 250.0f, "EXTEME DRIFT!", Color::White(), Color::Yellow(), true},
    {7, 300.0f, "OUTSTANDING DRIFT!", Color::Cyan(), Color::Green(), true},
};

constexpr const char* kFirstShout = "DRIFT!";

bool HasTag(const engine::Collision& collision, const char* tag) {
    // The tag may sit on the object that was hit or on the one holding its rigidbody, so both are
    // tried.
    if (collision.gameObject && collision.gameObject->CompareTag(tag)) return true;
    return collision.rigidbody && collision.rigidbody->gameObject().CompareTag(tag);
}

void SetShout(DriftCanvasManager* panel, const char* shout, Color color) {
    if (!panel || !panel->Driftext) return;
    panel->Driftext->text = shout;
    panel->Driftext->color = color;
}

}  // namespace

void DriftPhysics::Awake() {
    // A panel that is already assigned wins; the level manager's is only a fallback.
    if (!driftCanvasManager) {
        if (ZVK_LevelManager* level = ZVK_LevelManager::instace)
            driftCanvasManager = level->driftCanvasManagerNow;
    }
    Awakewhenicall();
}

void DriftPhysics::Awakewhenicall() {
    if (driftCanvasManager) driftCanvasManager->gameObject().SetActive(true);
    thisRigidbody = GetComponent<engine::Rigidbody>();
    vehicleController = GetComponent<CarController>();
    thisTransform = &transform();
    if (vehicleController) {
        // Divides the controller's current values in place, so the effect adds up with each call:
        // one call leaves 1/1.5 of the anti-roll, two leave 1/2.25.
        vehicleController->antiRollFrontHorizontal /= kAntiRollDivisor;
        vehicleController->antiRollRearHorizontal /= kAntiRollDivisor;
        vehicleController->counterSteering = true;
    }
    speedDelayDrift = maxspeedDelayDrift;
}

void DriftPhysics::OnEnable() {
    Hook(true);
    if (driftCanvasManager) driftCanvasManager->ShowForDriving(true);
}

void DriftPhysics::Start() {
    SetShout(driftCanvasManager, kFirstShout, Color::White());
}

void DriftPhysics::OnDisable() {
    Hook(false);
    ShowMeter(false);
    if (driftCanvasManager) driftCanvasManager->ShowForDriving(false);
}

void DriftPhysics::OnDestroy() {
    // Keeps the controller from holding a pointer to a destroyed scorer. After OnDisable has
    // unhooked, this changes nothing.
    Hook(false);
}

void DriftPhysics::Hook(bool hooked) {
    if (!vehicleController) return;
    if (hooked)
        vehicleController->carPhysics = this;
    else if (vehicleController->carPhysics == this)
        vehicleController->carPhysics = nullptr;
}

void DriftPhysics::ShowMeter(bool shown) {
    if (driftCanvasManager && driftCanvasManager->canvasWheelAll)
        driftCanvasManager->canvasWheelAll->SetActive(shown);
}

void DriftPhysics::UpdateDriftStatus(bool isdrift) {
    // A new drift needs the cool-down to be over, and one already running is not started again.
    if (isdrift && !isDrifting && waitDriftFailed <= 0.0f) {
        isDrifting = true;
        ShowMeter(true);
        SetShout(driftCanvasManager, kFirstShout, Color::White());
    }
    // A report of no slide does not end the drift; it only turns the rate downwards, and the drift
    // ends when the meter is empty.
    sensDrift = isdrift ? 1 : -1;
}

void DriftPhysics::Update() {
    const float dt = engine::Time::deltaTime();
    if (thisRigidbody) {
        Speed = engine::Vector3::Dot(thisRigidbody->velocity(), thisTransform->forward());
        // The sign is dropped, so 15 m/s reads as 0.5 both forwards and in reverse.
        Speed01 = engine::Mathf::Clamp01(std::fabs(Speed / kSpeedForFullScale));
        if (!thisRigidbody->useGravity)
            thisRigidbody->AddForce(engine::Vector3::Down() * kGravityWithoutGravity,
                                    engine::ForceMode::Acceleration);
    }
    if (isDrifting) RunMeter(dt);
    if (waitDriftFailed > 0.0f) waitDriftFailed -= dt;
}

void DriftPhysics::RunMeter(float dt) {
    // The reports change the rate, not the meter itself, so the meter reacts with a lag. With the
    // default fields the rate moves by 0.1 per second and stays between -0.0264 and 0.0605; a
    // starting rate of 0.055 fills about 2.5 of the meter per second, so it reaches 1 in roughly
    // 0.4 s.
    speedDelayDrift += dt * accspeedDelayDrift * static_cast<float>(sensDrift);
    speedDelayDrift = engine::Mathf::Clamp(speedDelayDrift, kLowestRate * maxspeedDelayDrift,
                                           kHighestRate * maxspeedDelayDrift);
    delayDrift += speedDelayDrift * dt * kMeterGain;
    if (driftCanvasManager) driftCanvasManager->UpdateWheel(delayDrift);
    isDriftScoring = false;
    if (delayDrift <= 0.0f) {
        delayDrift = 0.0f;
        DriftEnd(true);
        return;
    }
    if (delayDrift < 1.0f) return;
    isDriftScoring = true;
    // The stretch between 1 and 1.2 is a reserve: points keep running until the meter falls below
    // 1, about 0.3 s after the slide stops with the default fields. Zeroing the rate lets the fall
    // begin at once, without first using up a positive rate.
    if (delayDrift >= kMeterHold) {
        delayDrift = kMeterHold;
        speedDelayDrift = 0.0f;
    }
    // Driving the wrong way stops the points, but the meter goes on filling and draining.
    if (!isWrongWay) RunPoints(dt);
}

void DriftPhysics::RunPoints(float dt) {
    // Factor 3 earns 75 points a second. In a drift's first scoring frame the factor is still 0,
    // so nothing is added until StepUpFactor has raised it to 1.
    driftPoint += dt * static_cast<float>(driftFactor) * kPointsPerFactorSecond;
    if (driftCanvasManager) driftCanvasManager->UpdatePoint(driftPoint);
    // The number shown after the factor: 90 points at factor 2 give 90 / 40 = 2, shown as "x 2.2".
    // The divisor is picked before the step-up, so the frame that raises the factor still uses the
    // old one.
    DevidedNumber = static_cast<int>(driftPoint / TargetValuesDevided[driftFactor]);
    StepUpFactor();
    if (driftCanvasManager) driftCanvasManager->UpdateFactor(driftFactor, DevidedNumber);
    if (PrefsManager::GetPlayerState(Slectedplayer) >= 0) SaveValue(driftPoint);
}

void DriftPhysics::StepUpFactor() {
    if (driftFactor == 0) {
        driftFactor = 1;
        return;
    }
    for (const StepUp& step : kStepUps) {
        if (step.factor != driftFactor + 1) continue;
        // The limit itself is not enough: at exactly 50 points the factor stays 1, and anything
        // above makes it 2. One call climbs one step at most.
        if (driftPoint <= step.pointsAbove) return;
        driftFactor = step.factor;
        SetShout(driftCanvasManager, step.shout, step.shoutColor);
        if (driftCanvasManager && driftCanvasManager->textPoint) {
            engine::Text* points = driftCanvasManager->textPoint;
            points->color = step.pointColor;
            if (step.pulse) {
                if (auto* animator = points->gameObject().GetComponent<engine::Animator>())
                    animator->Play(DriftCanvasManager::kPulseState, 0.0f);
            }
        }
        return;
    }
}

void DriftPhysics::SaveValue(float newValue) {
    currentSavedValue = engine::Prefs::GetFloat(PrefKey, 0.0f);
    // Called on scoring frames, so prefs are written only while the record is being beaten. A
    // drift that is lost later keeps the record it set on the way.
    if (newValue <= currentSavedValue) return;
    engine::Prefs::SetFloat(PrefKey, newValue);
    engine::Prefs::Save();
}

void DriftPhysics::DriftEnd(bool isOK) {
    // Comes first because the panel copies the points text, which is blanked further down.
    if (driftCanvasManager) driftCanvasManager->UpdatePointEnd(isOK);
    if (isOK) {
        // Rounds to whole points, so 257.4 banks 257; the panel works out the coins from that
        // number.
        const int banked = static_cast<int>(std::lround(driftPoint));
        driftPointTotal += banked;
        if (driftCanvasManager) driftCanvasManager->UpdatePointFreeFlight(banked);
    } else {
        waitDriftFailed = kFailedCoolDown;
    }
    driftPoint = 0.0f;
    driftFactor = 0;
    if (driftCanvasManager) {
        driftCanvasManager->UpdatePoint(0.0f);
        driftCanvasManager->UpdateFactor(0, 0);
    }
    // After a banked drift the meter is at 0, and a leftover negative rate would end the next
    // drift in its first frame.
    speedDelayDrift = maxspeedDelayDrift;
    ShowMeter(false);
    isDrifting = false;
}

void DriftPhysics::FixedUpdate() {
    if (!thisRigidbody) return;
    // Keeps the velocities of the latest physics step for OnCollisionEnter to put back.
    currentVel = thisRigidbody->velocity();
    currentVelAngle = thisRigidbody->angularVelocity();
}

void DriftPhysics::OnCollisionEnter(const engine::Collision& collision) {
    const bool kinematic = HasTag(collision, kKinematicTag);
    if (kinematic || HasTag(collision, kTrafficTag)) {
        // Frees the other body to be pushed away, while the car gets its recorded velocities back
        // and drives on as if the hit had not slowed or turned it.
        if (collision.rigidbody) collision.rigidbody->isKinematic = false;
        if (thisRigidbody) {
            thisRigidbody->SetVelocity(currentVel);
            thisRigidbody->SetAngularVelocity(currentVelAngle);
        }
    }
    // Hitting traffic loses the drift even though the car keeps its speed; the kinematic and
    // harmless tags spare it. During the cool-down a hit is ignored here, so it does not extend
    // the wait.
    if (waitDriftFailed <= 0.0f && !kinematic && !HasTag(collision, kHarmlessTag)) DriftEnd(false);
}
