#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/ScriptCommand.h"

namespace app {

// Command names and the member functions of `Owner` that run them. A family of commands
// (input, expectations...) keeps one of these; the executor asks each family whether it
// handles a command.
template <class Owner>
class ScriptHandlerTable {
  public:
    using Handler = std::string (Owner::*)(const ScriptCommand&);

    ScriptHandlerTable(std::initializer_list<std::pair<const std::string, Handler>> entries)
        : handlers_(entries) {}

    bool Handles(std::string_view name) const { return handlers_.contains(name); }
    // Only for a command it handles.
    std::string Run(Owner& owner, const ScriptCommand& command) const {
        return (owner.*(handlers_.find(command.name)->second))(command);
    }

  private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace app
