/*
 * Picks one kind of event out of a world's analytics log and flattens each match into a string, so
 * that tests can compare whole lists.
 */
#include "support/AnalyticsText.h"

#include "engine/core/World.h"
#include "packages/analytics/AnalyticsLog.h"

std::vector<std::string> AdEventTexts(engine::World& world) {
    std::vector<std::string> out;
    // Recorded order is kept and other events are skipped; without adverts the list is empty.
    for (const AnalyticsEvent& e : world.Service<AnalyticsLog>().recorded())
        if (e.name == "ad")
            out.push_back(e.Text("action") + "/" + e.Text("adType") + "/" + e.Text("sdk") + "/" +
                          e.Text("placement"));
    return out;
}

std::vector<std::string> ProgressionTexts(engine::World& world) {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : world.Service<AnalyticsLog>().recorded())
        if (e.name == "progression")
            out.push_back(e.Text("status") + ":" + e.Text("progression") + ":" + e.Text("score"));
    return out;
}
