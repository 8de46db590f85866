/*
 * Walks the player through a list of checkpoints by subscribing to one at a time. OnEnable
 * prepares the list and selects the first entry; when that checkpoint fires, its handler calls
 * CheckpointActivated, which advances CheckpointId and selects the next or finishes the chain.
 * CheckpointId must be updated before SetCurrentCheckpoint runs, because the route and the counter
 * are taken from it and not from the argument.
 */
#include "game/gameplay/CheckpointController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Checkpoint.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "packages/navigation/MapPathDrawer.h"

HT_REFLECT(CheckpointController, engine::Component) {
    using C = CheckpointController;
    type.Field("CheckpointsList", &C::CheckpointsList);
    type.Field("CurrentCheckpoint", &C::CurrentCheckpoint);
    type.Field("CheckpointId", &C::CheckpointId);
    type.Method("CheckpointActivated", &C::CheckpointActivated);
}

void CheckpointController::OnEnable() {
    // Must come first: the loop below dereferences its entries without a null test.
    DropMissingCheckpoints();
    if (CheckpointsList.empty()) {
        engine::Log::Warning(gameObject().Path() + ": CheckpointController has no checkpoints");
        return;
    }
    for (Checkpoint* checkpoint : CheckpointsList) checkpoint->gameObject().SetActive(false);
    CheckpointId = 0;
    SetCurrentCheckpoint(CheckpointsList[0]);
}

void CheckpointController::OnDisable() {
    // A stopped chain counts nothing: the checkpoint that was next lets go of this controller.
    if (CurrentCheckpoint && !CurrentCheckpoint->destroyed()) Unsubscribe(*CurrentCheckpoint);
    for (Checkpoint* checkpoint : CheckpointsList)
        if (checkpoint && !checkpoint->destroyed()) checkpoint->gameObject().SetActive(true);
    // Re-activating the mission object alone must not restart the chain: only the mission's
    // start enables it again.
    if (!CheckpointsList.empty()) SetEnabled(false);
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint* checkpoint) {
    // The old checkpoint is released before the new one is subscribed. On a restart both can be
    // the same object, and the reverse order would remove the handler just added and hide the
    // checkpoint.
    if (CurrentCheckpoint && !CurrentCheckpoint->destroyed()) {
        CurrentCheckpoint->gameObject().SetActive(false);
        Unsubscribe(*CurrentCheckpoint);
    }
    if (CheckpointId >= 0 && CheckpointId < static_cast<int>(CheckpointsList.size()))
        AimRouteAt(*CheckpointsList[CheckpointId]);
    CurrentCheckpoint = checkpoint;
    if (checkpoint) {
        // The handler captures this controller, so it must be removed before the controller goes
        // away; using the controller as key leaves other subscribers untouched.
        checkpoint->CheckpointActivated.Add(this, [this] { CheckpointActivated(); });
        checkpoint->gameObject().SetActive(true);
    }
    ShowCounter();
}

void CheckpointController::CheckpointActivated() {
    // With three checkpoints, passing the second raises the number from 1 to 2 and the counter
    // reads 2/3; passing the third gives 3, which is past the list, so the chain ends.
    ++CheckpointId;
    if (CheckpointId < static_cast<int>(CheckpointsList.size())) {
        SetCurrentCheckpoint(CheckpointsList[CheckpointId]);
        return;
    }
    RunAsync(FinishChain());
}

engine::Routine CheckpointController::FinishChain() {
    // Unsubscribing before the delay keeps a second pass through the last checkpoint from
    // finishing the chain twice.
    if (CurrentCheckpoint && !CurrentCheckpoint->destroyed()) {
        CurrentCheckpoint->gameObject().SetActive(false);
        Unsubscribe(*CurrentCheckpoint);
    }
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->HideGamePlay();
    co_await engine::Delay{kCompleteDelayMs};
    // The UI manager is looked up again because it may have gone during the wait.
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->ShowComplete();
}

void CheckpointController::DropMissingCheckpoints() {
    for (size_t i = 0; i < CheckpointsList.size();) {
        if (CheckpointsList[i]) {
            ++i;
            continue;
        }
        engine::Log::Warning(gameObject().Path() + ": CheckpointController.CheckpointsList[" +
                             std::to_string(i) + "] is missing; the chain goes on without it");
        // The index stays put after an erase since the next entry slides into its place. Logged
        // positions therefore refer to the shortened list: two gaps in a row at 1 and 2 are both
        // reported as 1.
        CheckpointsList.erase(CheckpointsList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CheckpointController::Unsubscribe(Checkpoint& checkpoint) {
    checkpoint.CheckpointActivated.Remove(this);
}

void CheckpointController::AimRouteAt(Checkpoint& checkpoint) {
    ZVK_GameManager* game = ZVK_GameManager::Instance;
    // Without a map path there is no route to aim, but the chain itself still runs.
    if (!game || !game->DefultMapath) return;
    const auto& children = checkpoint.gameObject().children();
    if (children.empty()) {
        engine::Log::Warning(checkpoint.gameObject().Path() +
                             ": Checkpoint has no child for the route to aim at; it aims at the "
                             "checkpoint itself");
        game->DefultMapath->SetTarget(&checkpoint.transform());
        return;
    }
    game->DefultMapath->SetTarget(&children.front()->transform());
}

void CheckpointController::ShowCounter() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    if (!ui || !ui->displayText) return;
    ui->displayText->text =
        std::to_string(CheckpointId) + "/" + std::to_string(CheckpointsList.size());
}
