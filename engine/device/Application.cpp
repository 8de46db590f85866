/*
 * Answers application-level calls by forwarding them to the current world or to its Device
 * service, so nothing is stored here. The frame rate lives in the device's application state,
 * quitting goes to the world, and an address must pass a scheme check before the device receives
 * it. With no current world, setters do nothing and getters give defaults.
 */
#include "engine/device/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"

#ifndef HT_VERSION
// Used only when the build does not define HT_VERSION itself.
#define HT_VERSION "0.1.0"
#endif

namespace engine {

namespace {

std::string SchemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme(url.substr(0, colon));
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

bool HasControlCharacters(std::string_view url) {
    return std::any_of(url.begin(), url.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

int Application::targetFrameRate() {
    Device* d = Device::Current();
    return d ? d->app().targetFrameRate : -1;
}

void Application::SetTargetFrameRate(int fps) {
    if (Device* d = Device::Current()) d->app().targetFrameRate = fps;
}

void Application::Quit() {
    if (World* w = World::Current()) w->Quit();
}

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.empty() || HasControlCharacters(url)) return false;
    std::string scheme = SchemeOf(url);
    bool web =
        (scheme == "http" || scheme == "https") && url.substr(scheme.size()).starts_with("://");
    return web || scheme == "market" || scheme == "itms-apps";
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open \"" + std::string(url) +
                     "\": only http, https and store addresses are opened");
        return false;
    }
    Device* d = Device::Current();
    return d && d->OpenUrl(std::string(url));
}

NetworkReachability Application::internetReachability() {
    // A single reachable flag feeds this, so ReachableViaCarrier is never returned.
    return Device::Facts().internetReachable ? NetworkReachability::ReachableViaLocalArea
                                             : NetworkReachability::NotReachable;
}

std::string Application::version() {
    return HT_VERSION;
}

}  // namespace engine
