/*
 * Collects log lines in memory by attaching a sink to Log on construction and detaching it on
 * destruction; the queries then search the stored messages for a fragment.
 */
#include "engine/log/LogCapture.h"

#include <algorithm>

namespace engine {

LogCapture::LogCapture()
    : sinkId_(Log::AddSink([this](LogLevel level, std::string_view message) {
          // The message is a view, so its text is copied to outlive the call.
          lines_.push_back({level, std::string(message)});
      })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.message.find(fragment) != std::string::npos;
    });
}

// Counts matching lines, not occurrences: a fragment found twice in one line adds one.
int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.message.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
