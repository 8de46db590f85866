/*
 * Declares a scoped recorder of log lines, with queries over what it has stored.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

struct LogLine {
    LogLevel level;
    std::string message;
};

// Records every log line written while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    // The sink holds this object's address and one id, so a copy would receive nothing and detach
    // the original's sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    // Declared before sinkId_ so that it exists before the sink is attached.
    std::vector<LogLine> lines_;
    int sinkId_;
};

}  // namespace engine
