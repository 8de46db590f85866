/*
 * Claims a store by holding an exclusive flock on a separate file beside it for as long as fd_
 * stays open. The constructor either ends with the lock held or throws, a move hands the
 * descriptor on, and closing it in the destructor gives the lock up.
 */
#include "engine/prefs/PreferenceStoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/prefs/PreferenceStoreError.h"

namespace engine {

std::filesystem::path PreferenceStoreLock::LockFileFor(const std::filesystem::path& storeFile) {
    std::filesystem::path lockFile = storeFile;
    lockFile += ".lock";
    return lockFile;
}

PreferenceStoreLock::PreferenceStoreLock(const std::filesystem::path& storeFile) {
    const std::filesystem::path lockFile = LockFileFor(storeFile);
    // Close-on-exec: a spawned child must not inherit, and so keep, our ownership.
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw PreferenceStoreError("cannot create lock file " + lockFile.string() +
                                   " for preference store " + storeFile.string() + ": " +
                                   std::strerror(errno));
    }
    // LOCK_NB makes a held lock fail at once instead of waiting. flock belongs to the open file,
    // not the process, so a second store object in this process is refused as well.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno. The close is needed here, as no destructor runs
        // for an object whose constructor throws.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            throw PreferenceStoreError("preference store " + storeFile.string() +
                                       " is in use by another process (lock " + lockFile.string() +
                                       " is held)");
        }
        throw PreferenceStoreError("cannot lock preference store " + storeFile.string() + ": " +
                                   std::strerror(error));
    }
}

// The source is left with -1, so its destructor closes nothing and the lock survives the move.
PreferenceStoreLock::PreferenceStoreLock(PreferenceStoreLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

PreferenceStoreLock::~PreferenceStoreLock() {
    // The lock file stays: deleting it would let two openers lock two different files.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
