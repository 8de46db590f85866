/*
 * Colours the Text on the animator's own object while a state plays: full alpha on entry, then a
 * fade driven by the state's normalized time. Without a Text nothing happens.
 */
#include "game/vehicles/DriftPointFade.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"

namespace {

void Tint(engine::Animator& animator, engine::Color color, float alpha) {
    if (auto* text = animator.gameObject().GetComponent<engine::Text>()) {
        color.a = alpha;
        text->color = color;
    }
}

}  // namespace

void DriftPointFade::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
    Tint(animator, color_, 1.0f);
}

void DriftPointFade::OnStateUpdate(engine::Animator& animator,
                                   const engine::AnimatorStateInfo& info) {
    // Below 0 until kFadeFrom, so the clamp holds full alpha; halfway from there to 1 the alpha is
    // 0.5. kFadeFrom must not be 1, which would divide by zero.
    const float fade = (info.normalizedTime - kFadeFrom) / (1.0f - kFadeFrom);
    Tint(animator, color_, 1.0f - engine::Mathf::Clamp01(fade));
}
