/*
 * Turns the world's figures and lamps into a flat list of primitives for one camera. Collect drops
 * what the camera cannot show, then has StepFigure bring each remaining posed figure up to the
 * current frame: CuesFor gathers evidence, the picker turns it into an action, and the motion
 * advances by time and distance. That motion lives in tracked_, stamped with the frame it was last
 * stepped in, so a second camera in the same frame reuses the pose. Rigid figures and lamps keep
 * no state here.
 */
#include "engine/render/FigureScene.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureActionPicker.h"
#include "engine/render/FigureDrawList.h"
#include "engine/render/FigureModelLibrary.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/Lamp.h"

namespace engine {

namespace {

constexpr float kFigureReach = 1.3f;  // m around the origin a posed figure stays within
constexpr int64_t kSweepFrames = 300;
// Time constant of the smoothing: a frame of 1/60 s closes about a tenth of the gap to the
// measured speed, and 0.15 s closes about 63 % of it.
constexpr float kSpeedSmoothingSeconds = 0.15f;
constexpr float kLampMetres = 80.0f;  // further off, a lens is under a pixel

// Height is left out, so a straight drop or a jump on the spot does not count as walking.
float GroundDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

}  // namespace

// Cues whose source is absent keep the defaults of FigureCues.
FigureCues FigureScene::CuesFor(const FigureRenderer& figure, float seconds, Vector3 lastPosition) {
    FigureCues cues;
    cues.fixedPose = figure.pose;
    if (const Animator* animator = figure.GetComponentInParent<Animator>();
        animator && animator->runtimeAnimatorController()) {
        const AnimatorStateInfo state = animator->GetCurrentStateInfo();
        cues.animatorState = state.name;
        cues.animatorTime = state.normalizedTime;
        if (animator->HasParameter("Speed")) cues.speedParameter = animator->GetFloat("Speed");
        // An animator without these parameters counts as standing on the ground, so a simple
        // controller does not leave its figure airborne.
        const bool grounded = !animator->HasParameter("Grounded") || animator->GetBool("Grounded");
        const bool falling = animator->HasParameter("FreeFall") && animator->GetBool("FreeFall");
        cues.airborne = !grounded || falling;
    }
    // A body that may tumble is a ragdoll; one kept upright is a character's motor.
    if (const Rigidbody* body = figure.GetComponentInParent<Rigidbody>())
        cues.physicsDriven = !body->isKinematic && body->isActiveAndEnabled() &&
                             (body->constraints & kFreezeRotation) != kFreezeRotation;
    // A frame of zero length would divide by zero.
    if (seconds > 0.0f)
        cues.measuredSpeed = GroundDistance(figure.transform().position(), lastPosition) / seconds;
    return cues;
}

void FigureScene::StepFigure(const FigureRenderer& figure, Tracked& tracked, int64_t frame,
                             float seconds) {
    const Vector3 position = figure.transform().position();
    // Out of sight for a while, it has moved on without us: measure from here.
    if (tracked.frame != frame - 1) {
        // Without this, 50 m covered while culled would read as 3000 m/s in a frame of 1/60 s.
        tracked.lastPosition = position;
        tracked.speed = 0.0f;
    }
    // Must run before lastPosition is overwritten below, or the distance moved would be zero.
    FigureCues cues = CuesFor(figure, seconds, tracked.lastPosition);
    // Bodies move in physics steps, not every drawn frame: smoothed, the speed does not
    // flicker between standing and walking.
    tracked.speed +=
        (cues.measuredSpeed - tracked.speed) * (1.0f - std::exp(-seconds / kSpeedSmoothingSeconds));
    // The picker sees the smoothed speed. In a frame of zero length the blend factor is 0, so the
    // speed holds.
    cues.measuredSpeed = tracked.speed;
    const FigureAction action = FigureActionPicker::Pick(cues);
    // Idle, Walk and Run do not take the animator's time even when it has a state; they pass -1 in
    // its place.
    const bool animatorTimed = !cues.animatorState.empty() && action != FigureAction::Idle &&
                               action != FigureAction::Walk && action != FigureAction::Run;
    // The animator's speed where it gives one: a figure striding on the spot (the shop's
    // turntable) still steps.
    const float speed = cues.speedParameter >= 0.0f ? cues.speedParameter : tracked.speed;
    // The third argument is the distance covered in metres: 1.5 m/s over 0.02 s gives 0.03.
    tracked.motion.Step(action, seconds, speed * seconds,
                        animatorTimed ? cues.animatorTime : -1.0f);
    tracked.lastPosition = position;
    tracked.frame = frame;
}

// Appends to `out` without clearing it. A figure that fails a test here is not stepped either,
// which is why StepFigure has to cope with gaps between frames.
void FigureScene::Collect(const Camera& camera, std::vector<FigureDrawItem>& out) {
    World& world = camera.world();
    const int64_t frame = world.time().frameCount;
    const float seconds = static_cast<float>(world.time().deltaMicros) * 1e-6f;
    const FigureModelLibrary& library = FigureModelLibrary::Shared();
    const Vector3 eye = camera.transform().position();
    const ViewFrustum view = camera.frustum();
    for (const FigureRenderer* figure : world.FindObjectsOfType<FigureRenderer>()) {
        if (!figure->isActiveAndEnabled() || figure->destroyed()) continue;
        const FigureModel* model = library.Find(figure->model);
        if (!model) continue;
        const Transform& transform = figure->transform();
        const float distance = (transform.position() - eye).magnitude();
        // A draw distance of zero or less sets no limit.
        if (figure->drawDistance > 0.0f && distance > figure->drawDistance) continue;
        if (!FigurePart::ShowsAt(model->coarsestDetail(), distance)) continue;
        // The length of the scale vector is at least as large as its scale on each axis, so the
        // box errs on the large side: at scale 1 it is 1.73, for a reach of about 2.25 m.
        const float reach = kFigureReach * transform.lossyScale().magnitude();
        const Bounds bounds{transform.position(), {reach, reach, reach}};
        if (!camera.DrawsLayer(figure->gameObject().layer()) || !view.Overlaps(bounds)) continue;
        if (!model->posed()) {  // a rigid figure: drawn as modelled
            FigureDrawList::Append(*model, {}, transform.localToWorldMatrix(), out, distance);
            continue;
        }
        // Creates the entry when the figure is first seen.
        Tracked& tracked = tracked_[figure];
        if (tracked.frame != frame) StepFigure(*figure, tracked, frame, seconds);
        FigureDrawList::Append(*model, tracked.motion.pose(), transform.localToWorldMatrix(), out,
                               distance);
    }
    // Runs after the loop because Forget replaces the map, which would leave `tracked` dangling.
    if (frame - lastSweep_ > kSweepFrames) Forget(world);
    CollectLamps(camera, view, out);
}

void FigureScene::CollectLamps(const Camera& camera, const ViewFrustum& view,
                               std::vector<FigureDrawItem>& out) {
    const Vector3 eye = camera.transform().position();
    for (const Lamp* lamp : camera.world().FindObjectsOfType<Lamp>()) {
        if (!lamp->isActiveAndEnabled() || lamp->destroyed()) continue;
        if ((lamp->transform().position() - eye).magnitude() > kLampMetres) continue;
        // The scale stands on the right, so it stretches the cube along the lamp's own axes before
        // the lamp's transform places it.
        const Matrix4x4 world =
            lamp->transform().localToWorldMatrix() * Matrix4x4::Scale(lamp->size);
        const Bounds bounds{lamp->transform().position(), lamp->size};
        if (!camera.DrawsLayer(lamp->gameObject().layer()) || !view.Overlaps(bounds)) continue;
        out.push_back({PrimitiveMesh::Cube, world, lamp->drawnColor(), true});
    }
}

// Drops the motion of figures that have gone, so that the map does not grow for ever.
void FigureScene::Forget(const World& world) {
    lastSweep_ = world.time().frameCount;
    std::unordered_map<const FigureRenderer*, Tracked> kept;
    for (const FigureRenderer* figure : world.FindObjectsOfType<FigureRenderer>(true)) {
        // The walk covers the world's figures, not the stored keys, so a pointer to a figure that
        // is gone is not followed.
        auto found = tracked_.find(figure);
        if (found != tracked_.end()) kept.emplace(found->first, std::move(found->second));
    }
    tracked_ = std::move(kept);
}

}  // namespace engine
