#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a preference store cannot be opened at all (in use, unwritable, unreadable).
// A damaged store file is not an error of this kind: it is set aside and the store starts fresh.
class PreferenceStoreError : public std::runtime_error {
  public:
    explicit PreferenceStoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
