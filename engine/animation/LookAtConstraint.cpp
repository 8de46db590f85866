/*
 * Blends the object's world rotation between a rest pose and one that faces the weighted centre of
 * its sources. LateUpdate gets the point from WeightedTarget and leaves the rotation alone when
 * there is no usable target or direction. The editing methods keep sources and weights matched by
 * index, while the readers accept a weight list that is too short.
 */
#include "engine/animation/LookAtConstraint.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/Reflect.h"

namespace engine {

int LookAtConstraint::AddSource(Transform& source, float sourceWeight) {
    // Evens out the lists so that both pushes land on the same index: 3 sources with 1 weight get
    // 3 weights, then 4 of each.
    sourceWeights.resize(sources.size(), 1.0f);
    sources.push_back(&source);
    sourceWeights.push_back(sourceWeight);
    return static_cast<int>(sources.size()) - 1;
}

void LookAtConstraint::SetSource(int index, Transform& source, float sourceWeight) {
    if (index < 0) return;
    auto size = static_cast<size_t>(index) + 1;
    // An index past the end leaves null sources in the gap, which WeightedTarget skips.
    if (sources.size() < size) sources.resize(size, nullptr);
    sourceWeights.resize(std::max(sourceWeights.size(), sources.size()), 1.0f);
    sources[index] = &source;
    sourceWeights[index] = sourceWeight;
}

void LookAtConstraint::RemoveSource(int index) {
    if (index < 0 || index >= sourceCount()) return;
    sources.erase(sources.begin() + index);
    if (index < static_cast<int>(sourceWeights.size()))
        sourceWeights.erase(sourceWeights.begin() + index);
}

float LookAtConstraint::SourceWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(sourceWeights.size())) return 1.0f;
    return sourceWeights[index];
}

bool LookAtConstraint::WeightedTarget(Vector3& out) const {
    Vector3 sum;
    float total = 0.0f;
    for (int i = 0; i < sourceCount(); ++i) {
        Transform* source = sources[i];
        float w = SourceWeight(i);
        if (!source || source->destroyed() || w <= 0.0f) continue;
        sum += source->position() * w;
        total += w;
    }
    // Zero and negative weights were skipped, so this means nothing counted, and out stays
    // untouched. Weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3.
    if (total <= 0.0f) return false;
    out = sum / total;
    return true;
}

void LookAtConstraint::LateUpdate() {
    Vector3 target;
    if (!constraintActive || !WeightedTarget(target)) return;
    Vector3 direction = target - transform().position();
    if (direction.sqrMagnitude() < Mathf::Epsilon) return;  // no direction to face
    // The roll is the right-hand factor, so it turns about the aimed forward axis and not the
    // world's.
    Quaternion aimed = Quaternion::LookRotation(direction, worldUp) *
                       Quaternion::AngleAxis(roll, Vector3::Forward());
    Transform* parent = transform().parent();
    // The rest angles are local; the parent's rotation brings them into world space, where aimed
    // already is.
    Quaternion rest =
        (parent ? parent->rotation() : Quaternion::Identity()) * Quaternion::Euler(rotationAtRest);
    transform().SetRotation(Quaternion::Slerp(rest, aimed, Mathf::Clamp01(weight)));
}

HT_REFLECT(LookAtConstraint, Component) {
    type.Field("sources", &LookAtConstraint::sources);
    type.Field("sourceWeights", &LookAtConstraint::sourceWeights);
    type.Field("constraintActive", &LookAtConstraint::constraintActive);
    type.Field("weight", &LookAtConstraint::weight);
    type.Field("roll", &LookAtConstraint::roll);
    type.Field("rotationAtRest", &LookAtConstraint::rotationAtRest);
    type.Field("worldUp", &LookAtConstraint::worldUp);
}

}  // namespace engine
