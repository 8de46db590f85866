#pragma once

#include <functional>
#include <vector>

#include "engine/reflection/CallList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue (whole numbers if asked), dragged left to right.
// The value always reads clamped and, with wholeNumbers, rounded, whatever order scene data
// set the limits in. Each change notifies once: scene calls without an argument of their own
// receive the new value, code listeners get it as a float.
// A fill rectangle, when given, spans its parent from the left edge to the value's place.
class Slider : public Selectable {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    CallList onValueChanged;
    RectTransform* fillRect = nullptr;

    float value() const { return Constrain(value_); }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    void AddValueListener(std::function<void(float)> listener);

    // A tap sets the value from where it lands across the slider's rectangle.
    void OnTap(Vector2 screenPoint) override;
    void Awake() override { UpdateFill(); }

  private:
    friend struct SliderFields;
    float Constrain(float value) const;
    void UpdateFill();

    float value_ = 0.0f;
    std::vector<std::function<void(float)>> valueListeners_;
};

}  // namespace engine
