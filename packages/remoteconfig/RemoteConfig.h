#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/WorldService.h"
#include "packages/remoteconfig/ConfigInfo.h"
#include "packages/remoteconfig/ConfigValue.h"
#include "packages/remoteconfig/RemoteConfigTask.h"

namespace engine {
class WebRequest;
}

// The remote configuration service: a JSON document of keys and values, fetched from the
// source (an http(s) address, or a file path, `file://` or plain), activated, then read by key.
// The document is an object of keys, or has one under "parameters"; values are booleans,
// numbers or strings. Fetches run off the main thread (web requests) or end at the next frame
// (files); every continuation runs on the main thread. A fetch fails with reason Error when
// there is no source, the address does not answer in time, answers an HTTP error, sends more
// than the size limit or not a JSON object (one log line says which); an HTTP 429 answer
// throttles fetches for a minute (reason Throttled). A fetch started while one runs ends at
// once with status Pending.
class RemoteConfig : public engine::WorldService {
  public:
    static constexpr int kDefaultTimeoutSeconds = 10;
    static constexpr size_t kMaxDocumentBytes = 64 * 1024;
    static constexpr int64_t kThrottleMicros = 60'000'000;

    explicit RemoteConfig(engine::World& world);
    ~RemoteConfig() override;

    // Where the fetch goes (the app sets it from the command line or its settings); empty
    // means none.
    void SetSource(std::string source) { source_ = std::move(source); }
    const std::string& source() const { return source_; }
    int timeoutSeconds = kDefaultTimeoutSeconds;
    size_t maxDocumentBytes = kMaxDocumentBytes;

    RemoteConfigTask SetDefaultsAsync(std::map<std::string, ConfigValue> defaults);
    // Asks the source unless the last successful fetch is younger than `cacheExpirySeconds`.
    RemoteConfigTask FetchAsync(double cacheExpirySeconds);
    // Makes the fetched values the ones read; the result is true when there were any.
    RemoteConfigTask ActivateAsync();

    ConfigValue GetValue(const std::string& key) const;
    const ConfigInfo& Info() const { return info_; }
    int fetchCount() const { return fetchCount_; }

    static RemoteConfig* Current();

    void BeginFrame() override;

  private:
    RemoteConfigTask NewTask();
    void StartFile(const std::string& path);
    void StartWeb(const std::string& url);
    void Finish(const std::string& body);
    void Fail(FetchFailureReason reason, const std::string& why);
    int64_t Now() const;

    std::string source_;
    std::map<std::string, ConfigValue> defaults_;
    std::map<std::string, ConfigValue> fetched_;
    std::map<std::string, ConfigValue> active_;
    bool hasFetched_ = false;
    ConfigInfo info_;
    std::optional<RemoteConfigTask> running_;
    std::unique_ptr<engine::WebRequest> request_;
    int fetchCount_ = 0;
};
