#pragma once

#include <filesystem>

namespace engine {

// Advisory lock on `<store>.lock` held for a store's lifetime, so that one process (and one
// store object) owns a store file at a time. The kernel drops it when the owner dies.
class PreferenceStoreLock {
  public:
    // Throws PreferenceStoreError when the lock is held elsewhere or cannot be created.
    explicit PreferenceStoreLock(const std::filesystem::path& storeFile);
    ~PreferenceStoreLock();
    PreferenceStoreLock(PreferenceStoreLock&& other) noexcept;
    PreferenceStoreLock& operator=(PreferenceStoreLock&&) = delete;
    PreferenceStoreLock(const PreferenceStoreLock&) = delete;
    PreferenceStoreLock& operator=(const PreferenceStoreLock&) = delete;

    static std::filesystem::path LockFileFor(const std::filesystem::path& storeFile);

  private:
    int fd_ = -1;
};

}  // namespace engine
