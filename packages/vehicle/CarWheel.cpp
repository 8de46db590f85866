/*
 * Registers a wheel's tuning values and resets its readings, which are not registered.
 */
#include "packages/vehicle/CarWheel.h"

#include "engine/reflection/Reflect.h"

// Leaves the wheel ungrounded with its numeric readings at 0; the settings are untouched. Being
// private, it is reachable by CarController through friendship.
void CarWheel::ClearReadings() {
    grounded_ = false;
    sidewaysSlip_ = forwardSlip_ = compression_ = steerAngle_ = rpm_ = 0.0f;
}

HT_REFLECT(CarWheel, engine::Component) {
    type.Field("radius", &CarWheel::radius);
    type.Field("suspensionRestLength", &CarWheel::suspensionRestLength);
    type.Field("suspensionTravel", &CarWheel::suspensionTravel);
    type.Field("suspensionStiffness", &CarWheel::suspensionStiffness);
    type.Field("dampingCompression", &CarWheel::dampingCompression);
    type.Field("dampingRelaxation", &CarWheel::dampingRelaxation);
    type.Field("frictionSlip", &CarWheel::frictionSlip);
}
