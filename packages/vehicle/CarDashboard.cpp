/*
 * Polls the shown car for speed and gear each frame, and reads the nitro count from a static
 * function, so the charges still show when there is no car.
 */
#include "packages/vehicle/CarDashboard.h"

#include <string>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "packages/vehicle/CarController.h"

namespace {

// Gear -1 gives "R", 0 gives "N" and 3 gives "3".
std::string GearName(int gear) {
    if (gear < 0) return "R";
    if (gear == 0) return "N";
    return std::to_string(gear);
}

void Show(engine::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace

CarController* CarDashboard::shownCar() const {
    return car ? car : CarController::FindPlayerCar(world());
}

void CarDashboard::RefreshNitro() {
    nitroCharges_ = CarController::NitroCharges();
    Show(nitroText, std::to_string(nitroCharges_));
}

void CarDashboard::OnEnable() {
    // Fills the count before the first Update needs it.
    RefreshNitro();
}

void CarDashboard::Update() {
    CarController* shown = shownCar();
    kmh_ = shown ? shown->speed() : 0.0f;
    // Only the label is rounded: 87.6 shows as 88 while KMH() keeps the fraction.
    Show(speedText, std::to_string(engine::Mathf::RoundToInt(kmh_)));
    Show(gearText, GearName(shown ? shown->currentGear() : 0));
    RefreshNitro();
}

HT_REFLECT(CarDashboard, engine::Component) {
    type.Field("car", &CarDashboard::car);
    type.Field("speedText", &CarDashboard::speedText);
    type.Field("nitroText", &CarDashboard::nitroText);
    type.Field("gearText", &CarDashboard::gearText);
    type.Method("RefreshNitro", &CarDashboard::RefreshNitro);
}
