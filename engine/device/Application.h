#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

// The application as the game sees it, for the current world.
class Application {
  public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Asks the world to quit (OnApplicationQuit everywhere, preferences saved).
    static void Quit();
    // Opens an address in the browser or the store. Only http, https and the store's
    // schemes (market, itms-apps) are accepted; anything else is refused and logged.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    static NetworkReachability internetReachability();
    static std::string version();
};

}  // namespace engine
