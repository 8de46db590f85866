/*
 * Numbers analytics events, writes them as JSON lines and passes them on to observers. OpenFile
 * reads the end of the existing file so that lastSequence_ carries on from it, and Record then
 * advances that counter for each event. The counter, the kept events and the observers outlive a
 * change of file. Events recorded before a file is open stay in memory and are not written to it
 * later, so open the file before the first Record if they must reach the disk.
 */
#include "packages/analytics/AnalyticsLog.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

// The tail of the file that is read to find the last line's number; lines are far shorter.
constexpr std::uintmax_t kTailBytes = 64 * 1024;

// Sets `at` to the file offset where the returned text begins, which the caller needs to turn a
// position in the tail into one in the file. For a file of 102400 bytes, `at` is 36864 and 65536
// bytes are read.
std::string ReadTail(const std::filesystem::path& file, std::uintmax_t size, std::uintmax_t& at) {
    at = size > kTailBytes ? size - kTailBytes : 0;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(at));
    std::string tail(static_cast<size_t>(size - at), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // A short or failed read leaves fewer bytes than asked for; trimming keeps the zero padding
    // from being taken for file content.
    tail.resize(static_cast<size_t>(in.gcount()));
    return tail;
}

}  // namespace

// The first parameter with this key wins, and numbers come back as decimal text. A missing key
// gives an empty string, the same as a parameter holding empty text.
std::string AnalyticsEvent::Text(const std::string& key) const {
    for (const auto& [name, value] : params) {
        if (name != key) continue;
        if (const auto* s = std::get_if<std::string>(&value)) return *s;
        return std::to_string(std::get<int64_t>(value));
    }
    return {};
}

AnalyticsLog::AnalyticsLog(engine::World& world) : WorldService(world) {}

AnalyticsLog::~AnalyticsLog() {
    CloseFile();
}

AnalyticsLog* AnalyticsLog::Current() {
    engine::World* world = engine::World::Current();
    return world ? &world->Service<AnalyticsLog>() : nullptr;
}

bool AnalyticsLog::OpenFile(const std::filesystem::path& file) {
    CloseFile();
    // Done before the file is opened for appending, as it may shorten the file. The larger number
    // wins: with 12 already recorded and a file ending at 5, the next event is 13.
    lastSequence_ = std::max(lastSequence_, LastSequenceIn(file));
    file_ = std::fopen(file.string().c_str(), "ab");
    if (!file_) {
        engine::Log::Error("analytics: cannot append to " + file.string() +
                           "; events are kept in memory only");
        return false;
    }
    return true;
}

void AnalyticsLog::CloseFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// The number on the last complete line. A last line without its line end is what a crash
// left half written: it is cut off so that every line of the file stays whole.
int64_t AnalyticsLog::LastSequenceIn(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A missing file ends up here too, so a fresh log numbers its first event 1.
    if (error || size == 0) return 0;
    std::uintmax_t tailStart = 0;
    std::string tail = ReadTail(file, size, tailStart);
    if (!tail.empty() && tail.back() != '\n') {
        const size_t lastEnd = tail.rfind('\n');
        const std::uintmax_t keep =
            lastEnd == std::string::npos ? tailStart : tailStart + lastEnd + 1;
        std::filesystem::resize_file(file, keep, error);
        engine::Log::Warning("analytics: " + file.string() +
                             " ended in a torn line (the game stopped while writing it); it was "
                             "cut off");
        tail.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    // Guards the subtraction below, which would wrap around for a tail of 0 or 1 characters.
    if (tail.size() < 2) return 0;
    // Starts the search before the final line end, so it finds the end of the line before the last
    // one.
    const size_t lineStart = tail.rfind('\n', tail.size() - 2);
    const std::string line =
        tail.substr(lineStart == std::string::npos ? 0 : lineStart + 1, std::string::npos);
    // With exceptions turned off, malformed text gives a discarded value that fails the is_object
    // test.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json.contains("seq") && json["seq"].is_number_integer())
        return json["seq"].get<int64_t>();
    engine::Log::Warning("analytics: the last line of " + file.string() +
                         " carries no sequence number; numbering starts again at 1");
    return 0;
}

std::string AnalyticsLog::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["seq"] = event.sequence;
    line["service"] = event.service;
    line["event"] = event.name;
    for (const auto& [key, value] : event.params) {
        if (const auto* s = std::get_if<std::string>(&value))
            line[key] = *s;
        else
            line[key] = std::get<int64_t>(value);
    }
    // Invalid UTF-8 in a name from scene data is replaced rather than thrown.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The number is used up even if writing fails, and the event is still kept and observed. It is
// stored before the observers run, so they find it in recorded(). They get the local copy because
// a nested Record may reallocate recorded_.
int64_t AnalyticsLog::Record(AnalyticsEvent event) {
    event.sequence = ++lastSequence_;
    if (file_) {
        const std::string line = ToJsonLine(event) + '\n';
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
            std::fflush(file_) != 0)
            engine::Log::Error("analytics: writing event " + std::to_string(event.sequence) +
                               " failed (disk full?)");
    }
    recorded_.push_back(event);
    // Observers may add or remove observers, or record: go over copies.
    const auto observers = observers_;
    for (const auto& [handle, observer] : observers) observer(event);
    return event.sequence;
}

// Handles count up from 1 and are not reused after a removal, so an old handle cannot remove a
// newer observer.
int AnalyticsLog::AddObserver(Observer observer) {
    observers_[nextHandle_] = std::move(observer);
    return nextHandle_++;
}

void AnalyticsLog::RemoveObserver(int handle) {
    observers_.erase(handle);
}
