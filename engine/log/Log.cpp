#include "engine/log/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& State() {
    static LogState state;
    return state;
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
            s.file << "[" << LogLevelName(level) << "] " << message << '\n';
            s.file.flush();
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
    s.file.clear();
    s.file.open(file, std::ios::app);
    if (!s.file.is_open()) {
        std::cerr << "[error] cannot open log file " << file.string() << '\n';
        return false;
    }
    return true;
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::SetStderrEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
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
