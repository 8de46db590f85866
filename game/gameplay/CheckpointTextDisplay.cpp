/*
 * Rewrites the constant instruction into the assigned widget every time the component is enabled.
 */
#include "game/gameplay/CheckpointTextDisplay.h"

#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"

HT_REFLECT(CheckpointTextDisplay, engine::Component) {
    type.Field("missionText", &CheckpointTextDisplay::missionText);
}

void CheckpointTextDisplay::OnEnable() {
    if (!missionText) {
        engine::Log::Error("Mission Text is not assigned in the Inspector.");
        return;
    }
    // kInstruction carries colour tags, which would show as plain characters without this.
    missionText->supportRichText = true;
    missionText->text = kInstruction;
}
