/*
 * Builds up a model part by part, checking the parent and the name before anything is changed, so
 * a rejected part leaves the model as it was.
 */
#include "engine/render/FigureModel.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

int FigureModel::Add(FigurePart part) {
    const int index = static_cast<int>(parts_.size());
    if (part.parent < -1 || part.parent >= index)
        throw std::invalid_argument("figure model \"" + name_ + "\": part \"" + part.name +
                                    "\" hangs from part " + std::to_string(part.parent) +
                                    ", which is not an earlier part");
    // Names must be unique because poses find joints by name.
    if (Find(part.name) >= 0)
        throw std::invalid_argument("figure model \"" + name_ + "\": part \"" + part.name +
                                    "\" is named twice");
    // The first part sets the value outright, as the initial 0 would win every minimum. Details 2
    // then 1 give 1.
    coarsestDetail_ = parts_.empty() ? part.detail : std::min(coarsestDetail_, part.detail);
    posed_ = posed_ || part.name == "hips";
    parts_.push_back(std::move(part));
    return index;
}

int FigureModel::Find(const std::string& name) const {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
