/*
 * Reads the promotion feed into a list and fills in the missing pictures and links by download, on
 * a single object that survives scene changes. Awake picks the surviving instance and loads the
 * list; Start then runs pictures and links as two separate chains of requests. Each download
 * writes straight into its list element. When the backend switch is on, two status texts are
 * fetched as well and the version numbers are parsed.
 */
#include "game/services/ZVK_cpManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/web/WebRequest.h"
#include "packages/crosspromo/PromotionFeed.h"

namespace {

// std::stof reads the leading number and ignores the rest, so "1.2.3" gives 1.2. Text that is
// empty, does not start with a number or is out of range throws, and becomes 0.
float AsNumber(const std::string& text) {
    try {
        return std::stof(text);
    } catch (const std::exception&) {
        return 0.0f;
    }
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // The last match must exist once the first was found. For " ab\n" the first is 1 and the last
    // is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void ZVK_cpManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
    // A second manager, such as one from a reloaded scene, removes itself before loading a feed,
    // so the first keeps its downloaded entries. OnDestroy compares the pointer so that this
    // removal does not clear the survivor's.
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    LoadFeed();
}

void ZVK_cpManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ZVK_cpManager::LoadFeed() {
    std::filesystem::path file = feedFile;
    if (file.is_relative()) file = std::filesystem::path(HT_CONTENT_DIR) / file;
    std::string error;
    for (const PromotionFeed::Entry& entry : PromotionFeed::Load(file, error)) {
        Links links;
        links.name = entry.name;
        links.TextUrl = entry.TextUrl;
        links.ImageUrl = entry.ImageUrl;
        // Bundled entries are complete here. The others keep an empty link and no picture until
        // the coroutines from Start fill them.
        if (entry.bundled()) {
            links.Link = entry.bundledLink;
            links.CpTexture = PromotionFeed::DrawPicture(entry);
        }
        _links.push_back(std::move(links));
    }
    if (!error.empty()) engine::Log::Warning("cross-promotion feed: " + error + "; no tiles");
}

void ZVK_cpManager::Start() {
    // Keeps a rejected duplicate from starting downloads, should its Start still run.
    if (instance != this) return;
    StartCoroutine(GetTexture());
    StartCoroutine(GetText());
    if (isAdBackendCall) {
        StartCoroutine(checkAdsStatus());
        StartCoroutine(checkBannerAds());
        versionID = AsNumber(engine::Application::version());
    }
}

// The address is taken by value because the coroutine outlives the call that made it. `out` is a
// reference written after the wait, so its target must still exist then; it is left alone on
// failure.
engine::Routine ZVK_cpManager::FetchTexture(std::string url, int timeoutSeconds,
                                            std::shared_ptr<engine::Texture2D>& out) {
    engine::WebRequest request = engine::WebRequest::GetTexture(url);
    request.timeout = timeoutSeconds;
    request.maxBodyBytes = kMaxPictureBytes;
    co_await request;
    if (request.result() == engine::WebRequestResult::Success)
        out = request.texture();
    else
        engine::Log::Warning("cross-promotion: no picture from " + url + ": " +
                             engine::WebRequestResultName(request.result()) + " (" +
                             request.error() + ")");
}

engine::Routine ZVK_cpManager::FetchText(std::string url, int timeoutSeconds, std::string& out) {
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.timeout = timeoutSeconds;
    request.maxBodyBytes = kMaxLinkBytes;
    co_await request;
    if (request.result() == engine::WebRequestResult::Success) {
        engine::Log::Info(request.text());
        // Whitespace around the body, such as a trailing newline in a served text file, would
        // otherwise become part of the link.
        out = Trimmed(request.text());
    } else {
        engine::Log::Warning("cross-promotion: no link from " + url + ": " +
                             engine::WebRequestResultName(request.result()) + " (" +
                             request.error() + ")");
    }
}

// One request at a time, in feed order; an entry that fails stays empty.
engine::Routine ZVK_cpManager::GetTexture() {
    // The reference to the element is held across the wait, so `_links` must not grow or shrink
    // while the downloads run.
    for (size_t i = 0; i < _links.size(); ++i)
        if (!_links[i].ImageUrl.empty())
            co_await FetchTexture(_links[i].ImageUrl, requestTimeoutSeconds, _links[i].CpTexture);
}

engine::Routine ZVK_cpManager::GetText() {
    for (size_t i = 0; i < _links.size(); ++i)
        if (!_links[i].TextUrl.empty())
            co_await FetchText(_links[i].TextUrl, requestTimeoutSeconds, _links[i].Link);
}

// The backend's status texts: whatever came back is kept, network errors are not told apart.
engine::Routine ZVK_cpManager::GetStatusText(std::string url, std::string& out) {
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.maxBodyBytes = kMaxLinkBytes;
    co_await request;
    engine::Log::Info(request.text());
    out = request.text();
}

engine::Routine ZVK_cpManager::checkAdsStatus() {
    co_await GetStatusText(AdsStatusLink, getAdsStatus);
    // Must follow the wait, since the text is only filled in by then. An empty or non-numeric
    // reply gives 0, the same as the initial value.
    AdsVersionID = AsNumber(getAdsStatus);
}

engine::Routine ZVK_cpManager::checkBannerAds() {
    co_await GetStatusText(bannerAdLink, getBannerStatus);
}

HT_REFLECT(ZVK_cpManager, engine::Component) {
    using M = ZVK_cpManager;
    type.Field("feedFile", &M::feedFile);
    type.Field("requestTimeoutSeconds", &M::requestTimeoutSeconds);
    type.Field("isAdBackendCall", &M::isAdBackendCall);
    type.Field("AdsStatusLink", &M::AdsStatusLink);
    type.Field("bannerAdLink", &M::bannerAdLink);
}
