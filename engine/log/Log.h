#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The platform log. Lines go to stderr (unless muted), to the log file in the data
// directory once one is set (each line with its UTC time; the file rotates to `<name>.1` at
// its size limit), and to every attached sink (tests capture through LogCapture).
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static constexpr std::uintmax_t kDefaultFileLimit = 4u << 20;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Appends to `file`; returns false (and says why on stderr) when it cannot be opened.
    static bool SetFile(const std::filesystem::path& file);
    static void CloseFile();
    static void SetFileLimit(std::uintmax_t bytes);
    static void SetStderrEnabled(bool enabled);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace engine
