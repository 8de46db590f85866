/*
 * Delivers each message to stderr, the open log file and the attached sinks, with a single
 * LogState behind the static methods. Info, Warning and Error all go through Write, which prints
 * and appends under the mutex, rotates a full file, and calls the sinks after letting the lock go.
 * The setters take the same mutex, so settings can change while other threads log.
 */
#include "engine/log/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::filesystem::path path;
    // Running size of the current file, counted here so that a write need not ask the file system.
    std::uintmax_t fileBytes = 0;
    std::uintmax_t fileLimit = Log::kDefaultFileLimit;
    bool toStderr = true;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

// UTC to the second, for the file only: what reaches stderr and sinks stays as said.
std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the caller's own struct instead of a shared static one.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Past its limit the file becomes `<name>.1` (replacing the one before) and a new one starts,
// so the log keeps at most about twice the limit on disk. Called with the lock held.
void RotateIfFull(LogState& s) {
    // An empty path means there is no file to rename.
    if (s.fileBytes < s.fileLimit || s.path.empty()) return;
    s.file.close();
    std::error_code ec;
    std::filesystem::path old = s.path;
    old += ".1";
    std::filesystem::rename(s.path, old, ec);
    s.file.clear();
    // If the rename failed, the old lines are still in this file, so it is opened for appending
    // rather than emptied.
    s.file.open(s.path, ec ? std::ios::app : std::ios::trunc);
    s.fileBytes = 0;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) std::cerr << "[" << LogLevelName(level) << "] " << message << '\n';
        if (s.file.is_open()) {
            const std::string line =
                Timestamp() + " [" + LogLevelName(level) + "] " + std::string(message) + "\n";
            s.file << line;
            s.file.flush();
            // Counted before the check, so the line that crosses the limit stays in the old file:
            // with a limit of 100, 95 bytes plus a line of 20 gives 115, and then it rotates.
            s.fileBytes += line.size();
            RotateIfFull(s);
        }
        sinks = s.sinks;
    }
    // Sinks run outside the lock so that a sink may itself log or detach.
    for (auto& [id, sink] : sinks) sink(level, message);
}

bool Log::SetFile(const std::filesystem::path& file) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    // Closing a stream that was not open sets its fail bit, which is cleared before reopening.
    s.file.clear();
    s.file.open(file, std::ios::app);
    if (!s.file.is_open()) {
        std::cerr << "[error] cannot open log file " << file.string() << '\n';
        s.path.clear();
        return false;
    }
    s.path = file;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    s.fileBytes = ec ? 0 : size;
    // A file already at its limit from an earlier run rotates before the first new line.
    RotateIfFull(s);
    return true;
}

void Log::SetFileLimit(std::uintmax_t bytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fileLimit = bytes;
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.path.clear();
}

void Log::SetStderrEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids only count up, so removing a sink twice cannot detach a later one.
    int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

}  // namespace engine
