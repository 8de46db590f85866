#pragma once

#include <functional>
#include <vector>

#include "engine/reflection/CallList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value between minValue and maxValue (whole numbers if asked), dragged left to right.
// The value always reads clamped and, with wholeNumbers, rounded, whatever order scene data
// set the limits in. Each change notifies once: scene calls without an argument of their own
// receive the new value, code listeners get it as a float.
class Slider : public Selectable {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    CallList onValueChanged;

    float value() const { return Constrain(value_); }
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { value_ = Constrain(value); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    void AddValueListener(std::function<void(float)> listener);

    // A tap sets the value from where it lands across the slider's rectangle.
    void OnTap(Vector2 screenPoint) override;

  private:
    friend struct SliderFields;
    float Constrain(float value) const;

    float value_ = 0.0f;
    std::vector<std::function<void(float)>> valueListeners_;
};

}  // namespace engine
