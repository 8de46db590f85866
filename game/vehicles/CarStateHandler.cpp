/*
 * Copies the car's linear and angular velocity out of its Rigidbody on save and writes them back
 * on restore. Without a body both do nothing, and a restore before the first save leaves the
 * motion alone.
 */
#include "game/vehicles/CarStateHandler.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(CarStateHandler, engine::Component) {
    type.Method("SaveState", &CarStateHandler::SaveState);
    type.Method("RestoreState", &CarStateHandler::RestoreState);
}

void CarStateHandler::Awake() {
    rb = GetComponent<engine::Rigidbody>();
}

void CarStateHandler::SaveState() {
    if (!rb) return;
    savedVelocity = rb->velocity();
    savedAngularVelocity = rb->angularVelocity();
    isSaved = true;
}

void CarStateHandler::RestoreState() {
    if (!rb || !isSaved) return;
    rb->SetVelocity(savedVelocity);
    rb->SetAngularVelocity(savedAngularVelocity);
}
