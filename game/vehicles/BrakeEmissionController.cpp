/*
 * Turns a material's emission on and off with the car's brake input. Awake resolves the material
 * by name, then Update polls the input every frame and passes changes to SwitchEmission. Without a
 * car or a material nothing is lit.
 */
#include "game/vehicles/BrakeEmissionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "packages/vehicle/CarController.h"

HT_REFLECT(BrakeEmissionController, engine::Component) {
    type.Field("carController", &BrakeEmissionController::carController);
    // The scene key "emissionMaterial" fills the name string, not the material pointer, which
    // Awake looks up from it.
    type.Field("emissionMaterial", &BrakeEmissionController::emissionMaterialName);
    type.Field("emissionIntensity", &BrakeEmissionController::emissionIntensity);
}

void BrakeEmissionController::Awake() {
    // A material set in code wins over the name. An empty name is accepted silently, while an
    // unknown one is logged and leaves the pointer null.
    if (emissionMaterial || emissionMaterialName.empty()) return;
    emissionMaterial = world().Service<engine::MaterialLibrary>().Find(emissionMaterialName);
    if (!emissionMaterial)
        engine::Log::Warning("BrakeEmissionController on " + gameObject().Path() +
                             ": no material named \"" + emissionMaterialName + "\"");
}

void BrakeEmissionController::Update() {
    if (!carController) return;
    if (carController->brakeInput > 0.0f) {
        isBraking = true;
        // Repeated on every braking frame, whereas switching off happens once, on the first frame
        // after release. A car that has not braked therefore never touches the material.
        SwitchEmission(true);
    } else if (isBraking) {
        isBraking = false;
        SwitchEmission(false);
    }
}

void BrakeEmissionController::SwitchEmission(bool on) {
    // A parked car (controller disabled) keeps its lights as they are.
    if (!carController->enabled() || !emissionMaterial) return;
    if (on) {
        emissionMaterial->EnableKeyword(kEmissionKeyword);
        // The keyword controls the glow of the surface itself; this flag controls whether the glow
        // feeds global illumination, so the two change together.
        emissionMaterial->globalIlluminationFlags =
            engine::MaterialGlobalIlluminationFlags::RealtimeEmissive;
    } else {
        emissionMaterial->DisableKeyword(kEmissionKeyword);
        emissionMaterial->globalIlluminationFlags =
            engine::MaterialGlobalIlluminationFlags::EmissiveIsBlack;
    }
}
