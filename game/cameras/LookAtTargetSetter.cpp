/*
 * Picks a constraint, the assigned lookAt first and otherwise one on the same object, and makes
 * the target its first source.
 */
#include "game/cameras/LookAtTargetSetter.h"

#include "engine/animation/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(LookAtTargetSetter, engine::Component) {
    type.Field("lookAt", &LookAtTargetSetter::lookAt);
    type.Method("SetTarget", &LookAtTargetSetter::SetTarget);
}

void LookAtTargetSetter::SetTarget(engine::GameObject* target) {
    if (!target) return;
    engine::LookAtConstraint* constraint =
        lookAt ? lookAt : gameObject().GetComponent<engine::LookAtConstraint>();
    if (!constraint) return;
    // Later calls overwrite slot 0, so switching vehicles does not pile up sources.
    if (constraint->sourceCount() == 0)
        constraint->AddSource(target->transform());
    else
        constraint->SetSource(0, target->transform());
}
