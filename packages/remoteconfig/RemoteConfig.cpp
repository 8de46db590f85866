/*
 * Key-value settings are fetched as a JSON document from a file or web address and served with
 * defaults behind them. FetchAsync starts a fetch and keeps its task in running_; a file's text is
 * posted to the executor, while BeginFrame polls a web request. Both paths end in Finish or Fail,
 * which clear running_ and settle the task. A fetched document stays in fetched_ until
 * ActivateAsync copies it to active_, so GetValue does not change in between.
 */
#include "packages/remoteconfig/RemoteConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/web/WebRequest.h"

namespace {

// The comparison is case-sensitive; a source without either prefix is treated as a file.
bool IsWebAddress(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

ConfigValue FromJson(const nlohmann::json& value) {
    if (value.is_boolean()) return ConfigValue::Boolean(value.get<bool>());
    // Integers must be tested before is_number, which is true for them too: 3 becomes Integer and
    // 3.0 becomes Real. Null, arrays and objects end up as their JSON text.
    if (value.is_number_integer()) return ConfigValue::Integer(value.get<int64_t>());
    if (value.is_number()) return ConfigValue::Real(value.get<double>());
    if (value.is_string()) return ConfigValue::String(value.get<std::string>());
    return ConfigValue::Other(value.dump());
}

void Warn(const std::string& message) {
    engine::Log::Warning("remote configuration: " + message);
}

}  // namespace

RemoteConfig::RemoteConfig(engine::World& world) : WorldService(world) {}

// Defined here, where WebRequest is a complete type, as the unique_ptr holding the request needs
// in order to delete it.
RemoteConfig::~RemoteConfig() = default;

// Returns null when there is no current world, so callers must check.
RemoteConfig* RemoteConfig::Current() {
    engine::World* world = engine::World::Current();
    return world ? &world->Service<RemoteConfig>() : nullptr;
}

int64_t RemoteConfig::Now() const {
    return world().clock().NowMicros();
}

RemoteConfigTask RemoteConfig::NewTask() {
    return RemoteConfigTask(world().executor());
}

// The new set replaces the old one entirely; keys left out lose their default. Values are stamped
// as Default because the ConfigValue factories mark them Remote unless told otherwise. The task is
// already complete on return.
RemoteConfigTask RemoteConfig::SetDefaultsAsync(std::map<std::string, ConfigValue> defaults) {
    defaults_.clear();
    for (const auto& [key, value] : defaults)
        defaults_.emplace(key, value.WithSource(ConfigValue::Source::Default));
    RemoteConfigTask task = NewTask();
    task.Complete();
    return task;
}

// The order of the checks matters: a fetch in flight comes first, then the cache, then throttling,
// so a fresh cached document still completes the task during a throttled period.
RemoteConfigTask RemoteConfig::FetchAsync(double cacheExpirySeconds) {
    RemoteConfigTask task = NewTask();
    if (running_) {
        // The one in flight goes on; this call only learns that it has not ended yet.
        info_.LastFetchStatus = FetchStatus::Pending;
        task.Complete();
        return task;
    }
    // Seconds become microseconds: an expiry of 60 allows a document up to 60,000,000 old. With 0
    // the test fails for any age, so a new fetch goes ahead. hasFetched_ keeps the initial
    // FetchTime of 0 from passing as a real fetch.
    if (hasFetched_ && Now() - info_.FetchTime < static_cast<int64_t>(cacheExpirySeconds * 1e6)) {
        task.Complete();  // the cached document is fresh enough
        return task;
    }
    if (Now() < info_.ThrottledEndTime) {
        info_.LastFetchStatus = FetchStatus::Failure;
        info_.LastFetchFailureReason = FetchFailureReason::Throttled;
        task.Fault("fetches are throttled");
        return task;
    }
    ++fetchCount_;
    // Set before the start, since Fail can run inside this very call and needs running_ to fault
    // the task.
    running_ = task;
    info_.LastFetchStatus = FetchStatus::Pending;
    if (source_.empty())
        Fail(FetchFailureReason::Error, "no source is configured; the defaults stay");
    else if (IsWebAddress(source_))
        StartWeb(source_);
    else
        StartFile(source_.starts_with("file://") ? source_.substr(7) : source_);
    return task;
}

RemoteConfigTask RemoteConfig::ActivateAsync() {
    RemoteConfigTask task = NewTask();
    // Compared before the copy, which would make the two equal. A second activation of the same
    // document therefore reports false.
    const bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_) active_ = fetched_;
    task.Complete(changed);
    return task;
}

// Activated values win over defaults, and a key in neither gives a Missing value. Fetched values
// that were not activated are not consulted.
ConfigValue RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return ConfigValue();
}

void RemoteConfig::StartFile(const std::string& path) {
    std::error_code error;
    // The error_code overload reports a missing file without throwing, and the size is checked
    // before anything is loaded into memory.
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return Fail(FetchFailureReason::Error, "cannot read " + path + ": " + error.message());
    if (size > maxDocumentBytes)
        return Fail(FetchFailureReason::Error, path + " is " + std::to_string(size) +
                                                   " bytes, over the limit of " +
                                                   std::to_string(maxDocumentBytes));
    std::ifstream in(path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return Fail(FetchFailureReason::Error, "cannot read " + path);
    // A file answers at the next frame, as an asynchronous fetch would.
    world().executor().Post([this, body = std::move(body)] { Finish(body); });
}

// Sends the request and returns; BeginFrame picks up the answer in a later frame.
void RemoteConfig::StartWeb(const std::string& url) {
    request_ = std::make_unique<engine::WebRequest>(engine::WebRequest::Get(url));
    request_->timeout = timeoutSeconds;
    request_->maxBodyBytes = maxDocumentBytes;
    request_->Send();
}

void RemoteConfig::BeginFrame() {
    if (!request_ || !request_->isDone()) return;
    // Moving the request out empties request_, so the next frame does not handle the same answer
    // again.
    const std::unique_ptr<engine::WebRequest> done = std::move(request_);
    if (done->result() == engine::WebRequestResult::Success) return Finish(done->text());
    if (done->responseCode() == 429) {
        // Until this time FetchAsync faults its task without sending anything, unless the cached
        // document is fresh enough.
        info_.ThrottledEndTime = Now() + kThrottleMicros;
        return Fail(FetchFailureReason::Throttled, done->url() + " asked to wait (HTTP 429)");
    }
    Fail(FetchFailureReason::Error, done->url() + ": " +
                                        engine::WebRequestResultName(done->result()) + " (" +
                                        done->error() + ")");
}

void RemoteConfig::Finish(const std::string& body) {
    if (!running_) return;
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& e) {  // syntax, and numbers out of range
        return Fail(FetchFailureReason::Error,
                    "the document from " + source_ + " is not JSON: " + e.what());
    }
    // Both {"parameters": {"a": 1}} and {"a": 1} yield a = 1. A "parameters" entry that is not an
    // object is kept as an ordinary key.
    if (document.is_object() && document.contains("parameters") &&
        document["parameters"].is_object())
        document = document["parameters"];
    if (!document.is_object())
        return Fail(FetchFailureReason::Error,
                    "the document from " + source_ + " is not a JSON object of keys");
    // Reached after all checks have passed, so a bad document leaves the earlier one intact. Keys
    // absent from the new document disappear.
    fetched_.clear();
    for (const auto& [key, value] : document.items()) fetched_.emplace(key, FromJson(value));
    hasFetched_ = true;
    info_.LastFetchStatus = FetchStatus::Success;
    info_.FetchTime = Now();
    // The task is copied and running_ cleared before completion, so code reacting to it finds no
    // fetch in flight and can start another.
    const RemoteConfigTask task = *running_;
    running_.reset();
    task.Complete();
}

// fetched_, active_ and FetchTime are left alone, so values from an earlier successful fetch stay
// usable. As in Finish, running_ is cleared before the task is settled.
void RemoteConfig::Fail(FetchFailureReason reason, const std::string& why) {
    Warn("fetch failed: " + why);
    info_.LastFetchStatus = FetchStatus::Failure;
    info_.LastFetchFailureReason = reason;
    if (!running_) return;
    const RemoteConfigTask task = *running_;
    running_.reset();
    task.Fault(why);
}
