#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FigureModel.h"

namespace engine {

// The figure models scene data can name: "human" and its looks ("human.sam", "human.walker2",
// ...), and "wheel.hub" (see WheelFigure). Built on first use, which only drawing asks for.
class FigureModelLibrary {
  public:
    static const FigureModelLibrary& Shared();

    // Null for a name that is not a model.
    const FigureModel* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

  private:
    FigureModelLibrary();
    void Put(FigureModel model);

    std::map<std::string, std::unique_ptr<FigureModel>> models_;
};

}  // namespace engine
