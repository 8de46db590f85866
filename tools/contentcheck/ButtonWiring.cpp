/*
 * Merges what each observed state of a scene shows about its buttons and passes judgement only at
 * the end, so Observe must have seen all the states of interest before Report is called.
 */
#include "tools/contentcheck/ButtonWiring.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace contentcheck {

void ButtonWiring::Observe(const engine::World& world) {
    for (const engine::Button* button : world.FindObjectsOfType<engine::Button>(true)) {
        if (button->gameObject().destroyed()) continue;
        // Buttons that share a path share one entry, so one wired button among them makes the path
        // count as wired.
        Seen& seen = buttons_[button->gameObject().Path()];
        seen.wired = seen.wired || !button->onClick.empty();
        if (!button->noHandler.empty()) seen.reason = button->noHandler;
    }
}

void ButtonWiring::Report(std::vector<ContentProblem>& out) const {
    for (const auto& [path, seen] : buttons_) {
        if (!seen.wired && seen.reason.empty())
            out.push_back(
                {scene_, path, "Button has no onClick handler and no noHandler reason", ""});
        else if (seen.wired && !seen.reason.empty())
            out.push_back({scene_, path, "Button has a handler but still says noHandler",
                           "\"" + seen.reason + "\""});
    }
}

}  // namespace contentcheck
