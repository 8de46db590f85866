#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/WorldService.h"
#include "packages/analytics/AnalyticsEvent.h"

// Where the analytics services deliver: every event becomes one JSON line in the log file
// (`analytics.jsonl` in the data directory), numbered on from the last line already there,
// and is handed to the observers. Each line is flushed as it is written, so a crash loses at
// most the line being written; a torn last line left by one is cut off when the file opens
// again. Without a file the events are still numbered, kept and observed (tests).
class AnalyticsLog : public engine::WorldService {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    using Observer = std::function<void(const AnalyticsEvent&)>;

    explicit AnalyticsLog(engine::World& world);
    ~AnalyticsLog() override;

    // Appends to `file` from now on; false (and a log line saying why) when it cannot.
    bool OpenFile(const std::filesystem::path& file);
    void CloseFile();

    // Numbers the event, writes and keeps it, and tells the observers; returns its number.
    int64_t Record(AnalyticsEvent event);
    const std::vector<AnalyticsEvent>& recorded() const { return recorded_; }

    // Which services were started in this launch (a world is one launch).
    void MarkStarted(const std::string& service) { started_.insert(service); }
    bool IsStarted(const std::string& service) const { return started_.count(service) > 0; }

    int AddObserver(Observer observer);
    void RemoveObserver(int handle);

    // The current world's log, or null without a world.
    static AnalyticsLog* Current();
    // One event as its JSON line (without the line end).
    static std::string ToJsonLine(const AnalyticsEvent& event);

  private:
    int64_t LastSequenceIn(const std::filesystem::path& file);

    std::FILE* file_ = nullptr;
    int64_t lastSequence_ = 0;
    std::vector<AnalyticsEvent> recorded_;
    std::map<int, Observer> observers_;
    int nextHandle_ = 1;
    std::set<std::string> started_;
};
