/*
 * Maps action names to actions through a fixed table. The match is exact and case-sensitive, so
 * callers with free-form text must lower it first. On failure the output is left untouched, which
 * lets a caller keep its default.
 */
#include "engine/render/FigureAction.h"

#include <array>
#include <utility>

namespace engine {

bool TryParseFigureAction(std::string_view text, FigureAction& out) {
    static constexpr std::array<std::pair<std::string_view, FigureAction>, 9> kNames{{
        {"idle", FigureAction::Idle},
        {"walk", FigureAction::Walk},
        {"run", FigureAction::Run},
        {"sit", FigureAction::Sit},
        {"fetch", FigureAction::Fetch},
        {"jump", FigureAction::Jump},
        {"ragdoll", FigureAction::Ragdoll},
        {"fall", FigureAction::Fall},
        {"drive", FigureAction::Drive},
    }};
    for (const auto& [name, action] : kNames)
        if (name == text) {
            out = action;
            return true;
        }
    return false;
}

}  // namespace engine
