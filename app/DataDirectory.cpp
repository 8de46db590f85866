/*
 * Chooses the folder for the files the game writes and creates it on request. Locate only works
 * out a path, reading variables through the function it is given, and leaves the disk alone;
 * Create is the separate step that makes the folder exist.
 */
#include "app/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace {
constexpr const char* kFolderName = "houndtown";
}  // namespace

DataDirectory::Environment DataDirectory::ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        // Copied out at once, because a later change to the environment may overwrite the buffer
        // getenv returns.
        return std::string(value);
    };
}

std::optional<DataDirectory> DataDirectory::Locate(
    const std::optional<std::filesystem::path>& explicitDir, const Environment& environment,
    std::string& error) {
    if (explicitDir) {
        if (explicitDir->empty()) {
            error = "the data directory given is empty";
            return std::nullopt;
        }
        return DataDirectory(*explicitDir);
    }
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return DataDirectory(std::filesystem::path(*xdg) / kFolderName);
    // An empty HOME counts as unset: it would give a relative path, under whatever the working
    // directory is.
    if (auto home = environment("HOME"); home && !home->empty())
        return DataDirectory(std::filesystem::path(*home) / ".local" / "share" / kFolderName);
    error = "no data directory: neither XDG_DATA_HOME nor HOME is set (pass --data-dir DIR)";
    return std::nullopt;
}

bool DataDirectory::Create(std::string& error) const {
    std::error_code code;
    // With an error code this does not throw for file system errors, and a directory that already
    // exists is no error.
    std::filesystem::create_directories(root_, code);
    if (code) {
        error = "cannot create the data directory " + root_.string() + ": " + code.message();
        return false;
    }
    if (!std::filesystem::is_directory(root_, code)) {
        error = "the data directory " + root_.string() + " is not a directory";
        return false;
    }
    return true;
}

}  // namespace app
