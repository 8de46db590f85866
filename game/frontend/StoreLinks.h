#pragma once

#include <string>

// Where the store buttons lead: the maker's developer page and this app's own page.
class StoreLinks {
  public:
    static constexpr const char* kDeveloperPage =
        "https://play.google.com/store/apps/developer?id=Houndtown+Games";
    static constexpr const char* kPackageId = "com.houndtown.game";
    static constexpr const char* kAppPagePrefix = "https://play.google.com/store/apps/details?id=";

    static std::string DeveloperPage();
    static std::string AppPage();
    // Each opens its page in the browser or store app; false when the platform refused.
    static bool OpenDeveloperPage();
    static bool OpenAppPage();
};
