#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One analytics event as the log keeps it: its place in the log, the service it went to, its
// name and its parameters in the order they were given.
struct AnalyticsEvent {
    using Param = std::variant<std::string, int64_t>;

    int64_t sequence = 0;
    std::string service;
    std::string name;
    std::vector<std::pair<std::string, Param>> params;

    // The parameter's text (numbers written out), or empty when it is missing.
    std::string Text(const std::string& key) const;
};
