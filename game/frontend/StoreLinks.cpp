/*
 * Builds the two store addresses from the header's constants and passes them to
 * Application::OpenURL, whose result goes back to the caller.
 */
#include "game/frontend/StoreLinks.h"

#include "engine/device/Application.h"

std::string StoreLinks::DeveloperPage() {
    return kDeveloperPage;
}

std::string StoreLinks::AppPage() {
    return std::string(kAppPagePrefix) + kPackageId;
}

bool StoreLinks::OpenDeveloperPage() {
    return engine::Application::OpenURL(DeveloperPage());
}

bool StoreLinks::OpenAppPage() {
    return engine::Application::OpenURL(AppPage());
}
