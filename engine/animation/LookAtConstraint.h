#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Turns its object, every LateUpdate, to face the weighted average position of its sources.
// `weight` blends from the rest rotation (local Euler angles `rotationAtRest`) to the aimed
// one; `roll` turns about the aimed forward axis. Sources and their weights are parallel
// lists so that scene data can set them (a missing weight counts as 1).
class LookAtConstraint : public Component {
  public:
    std::vector<Transform*> sources;
    std::vector<float> sourceWeights;
    bool constraintActive = true;
    float weight = 1.0f;
    float roll = 0.0f;  // degrees
    Vector3 rotationAtRest;
    Vector3 worldUp = Vector3::Up();

    // Returns the new source's index.
    int AddSource(Transform& source, float sourceWeight = 1.0f);
    void SetSource(int index, Transform& source, float sourceWeight = 1.0f);
    void RemoveSource(int index);
    int sourceCount() const { return static_cast<int>(sources.size()); }
    float SourceWeight(int index) const;

    // Where the sources are, weighted; false when no source with a positive weight remains.
    bool WeightedTarget(Vector3& out) const;

    void LateUpdate() override;
};

}  // namespace engine
