#pragma once

#include <string>
#include <vector>

#include "engine/render/FigurePart.h"

namespace engine {

// An articulated low-poly model described as data: parts in parent-before-child order, so a
// single pass from the front places every part after the one it hangs from.
class FigureModel {
  public:
    explicit FigureModel(std::string name) : name_(std::move(name)) {}

    // Appends a part and returns its index. Throws std::invalid_argument naming the model and
    // the part when the parent is not an earlier part, or the name is already taken.
    int Add(FigurePart part);
    // The index of the part named `name`, or -1.
    int Find(const std::string& name) const;

    const std::string& name() const { return name_; }
    const std::vector<FigurePart>& parts() const { return parts_; }
    // The least detail of any part: from where that does not show, nothing of it does.
    int coarsestDetail() const { return coarsestDetail_; }
    // Whether poses move it: it has a "hips" joint, the root of a person. Others are rigid.
    bool posed() const { return posed_; }

  private:
    std::string name_;
    std::vector<FigurePart> parts_;
    int coarsestDetail_ = 0;
    bool posed_ = false;
};

}  // namespace engine
