/*
 * Fetches remote configuration from a local HTTP server, or with no source at all, and checks what
 * ZVK_RemoteConfigManager does with the outcome. RemoteRig points the service at a URL, loads a
 * scene holding the manager and runs frames until the manager's listener fires. That callback ends
 * the flow for success and failure alike, so the tests wait for it before reading values, the log
 * or the update prompt. Where a server is used it is declared before the rig, and so outlives it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/services/ZVK_RemoteConfigManager.h"
#include "packages/remoteconfig/RemoteConfig.h"
#include "support/TestHttpServer.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Ads", "components": [
    {"type": "ZVK_RemoteConfigManager", "fields": {"UpdatePanel": {"ref": "Ads/UpdatePanel"}}}],
   "children": [{"name": "UpdatePanel", "active": false, "components": []}]}
]})";

// The ads manager's object with the remote values, fetched from `source`; runs frames while
// the real network works until the flow asks for the ad network's initialisation.
struct RemoteRig {
    app::HeadlessSession session;
    int initAdmob = 0;

    explicit RemoteRig(const std::string& source, int timeoutSeconds = 10) {
        RemoteConfig& service = session.world().Service<RemoteConfig>();
        // The source and the timeout are set before the scene loads, because the manager in it
        // starts the first fetch without being asked by the test.
        service.SetSource(source);
        service.timeoutSeconds = timeoutSeconds;
        EXPECT_TRUE(session.LoadSceneText(kScene, "remote.json"));
        // The listener can be added only after the scene has created the manager, since manager()
        // dereferences the instance without a check. No frame has been run yet at this point.
        manager().AddInitAdmobListener([this] { ++initAdmob; });
    }
    // A raised update prompt leaves the static time scale at 0, which would otherwise carry over
    // into the next rig.
    ~RemoteRig() { engine::Time::SetTimeScale(1.0f); }

    ZVK_RemoteConfigManager& manager() { return *ZVK_RemoteConfigManager::Inctance; }
    bool RunUntilInitAdmob() {
        // The limit uses the real clock because the request runs over a real connection. If the
        // callback never comes, the loop ends after ten seconds and the result is false.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (initAdmob == 0 && std::chrono::steady_clock::now() < limit) {
            session.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        session.RunFrames(2);  // nothing more comes
        // Exactly one call is required: none means the flow never ended, and a second one during
        // the two extra frames makes the result false as well.
        return initAdmob == 1;
    }
    bool PromptShown() { return session.FindObject("Ads/UpdatePanel")->activeSelf(); }
    int FetchFailures() { return session.log().Count("remote configuration: fetch failed"); }
};

// The gaps 30 and 60 differ from each other and from the built-in 20, so a test can tell which
// value was applied.
const char* kGoodDocument =
    R"({"ADSSwitch": true, "AdFrequencyTime": 30, "MenuAdFrequencyTime": 60,
        "UpdateVersionCode": 0})";

}  // namespace

TEST(RemoteConfigTest, ServerValuesSetTheMenuGapUntilGameplayAsksForItsOwn) {
    TestHttpServer server;
    server.Set("/config.json", {.body = kGoodDocument, .contentType = "application/json"});
    RemoteRig rig(server.Url("/config.json"));
    ASSERT_TRUE(rig.RunUntilInitAdmob());
    ZVK_RemoteConfigManager& values = rig.manager();
    EXPECT_TRUE(values.ServerAds);
    EXPECT_FLOAT_EQ(values.GamePlayAdFrequency, 30.0f);
    EXPECT_FLOAT_EQ(values.MenuAdFrequency, 60.0f);
    // After the fetch the menu gap is the one in force; only SetGamePlayFrequency replaces 60 with
    // 30.
    EXPECT_FLOAT_EQ(values.AdFrequency, 60.0f);
    values.SetGamePlayFrequency();
    EXPECT_FLOAT_EQ(values.AdFrequency, 30.0f);
    EXPECT_FALSE(rig.PromptShown());
    EXPECT_TRUE(rig.session.log().Contains("Remote data loaded and ready"));
    EXPECT_EQ(server.Hits("/config.json"), 1);
}

TEST(RemoteConfigTest, ANewerBuildOnTheServerRaisesTheBlockingPrompt) {
    TestHttpServer server;
    for (int remote : {41, 42}) {
        SCOPED_TRACE(remote);  // this build is 41
        server.Set("/config.json", {.body = R"({"ADSSwitch": true, "UpdateVersionCode": )" +
                                            std::to_string(remote) + "}"});
        RemoteRig rig(server.Url("/config.json"));
        ASSERT_TRUE(rig.RunUntilInitAdmob());
        // The prompt needs a strictly greater version: 41 equals this build and changes nothing,
        // while 42 shows the panel and stops game time.
        EXPECT_EQ(rig.PromptShown(), remote == 42);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), remote == 42 ? 0.0f : 1.0f);
    }
}

// Every failure keeps the built-in values (ads on, 20 s gaps, no prompt), says why in one
// warning, and still initialises the ad network once.
TEST(RemoteConfigTest, FailedFetchesKeepTheBuiltInValuesWithOneWarning) {
    TestHttpServer server;
    // The 1.5 s delay is longer than the one second timeout given to the rig below, so this valid
    // document never arrives in time.
    server.Set("/slow.json", {.body = kGoodDocument, .delayMs = 1500});
    server.Set("/broken.json", {.body = R"({"ADSSwitch": tru)"});
    server.Set("/list.json", {.body = "[1, 2, 3]"});
    // A number too large for a double is a parse failure of its own kind (found by fuzzing).
    server.Set("/overflow.json", {.body = R"({"AdFrequency": 5e999})"});
    // The body is valid JSON with 100 * 1024 = 102400 padding characters, so it is refused for its
    // size and not for its syntax.
    server.Set("/huge.json", {.body = "{\"pad\": \"" + std::string(100 * 1024, 'x') + "\"}"});
    server.Set("/gone.json", {.status = 500, .body = "oops"});
    struct Case {
        std::string path;
        std::string why;
    };
    // /missing.json is never set on the server, and it ends in the same ProtocolError as the
    // status 500 of /gone.json.
    for (const Case& c :
         {Case{"/slow.json", "ConnectionError"}, Case{"/missing.json", "ProtocolError"},
          Case{"/gone.json", "ProtocolError"}, Case{"/broken.json", "not JSON"},
          Case{"/list.json", "not a JSON object"}, Case{"/huge.json", "DataProcessingError"},
          Case{"/overflow.json", "not JSON"}}) {
        SCOPED_TRACE(c.path);
        // Each path gets a new rig, so the failure count and the values start afresh and one
        // warning per case can be demanded.
        RemoteRig rig(server.Url(c.path), /*timeoutSeconds=*/1);
        ASSERT_TRUE(rig.RunUntilInitAdmob());
        EXPECT_TRUE(rig.manager().ServerAds);
        EXPECT_FLOAT_EQ(rig.manager().AdFrequency, 20.0f);
        EXPECT_FLOAT_EQ(rig.manager().GamePlayAdFrequency, 20.0f);
        EXPECT_FALSE(rig.PromptShown());
        EXPECT_EQ(rig.FetchFailures(), 1);
        EXPECT_TRUE(rig.session.log().Contains(c.why));
        EXPECT_TRUE(rig.session.log().Contains("Fetch failed for unknown reason"));
    }
}

TEST(RemoteConfigTest, WithoutASourceTheFetchFailsAtOnceAndTheValuesStay) {
    RemoteRig rig("");
    ASSERT_TRUE(rig.RunUntilInitAdmob());
    EXPECT_TRUE(rig.manager().ServerAds);
    EXPECT_EQ(rig.FetchFailures(), 1);
    EXPECT_TRUE(rig.session.log().Contains("no source is configured"));
}

TEST(RemoteConfigTest, BadValuesAreRejectedByKeyAndMissingKeysReadAsZero) {
    TestHttpServer server;
    // Each value is wrong in its own way: text for a switch, a negative gap, a gap far too large,
    // and a version code with a fraction.
    server.Set("/bad.json", {.body = R"({"ADSSwitch": "yes", "AdFrequencyTime": -5,
                                         "MenuAdFrequencyTime": 1e12, "UpdateVersionCode": 41.5})"});
    server.Set("/empty.json", {.body = "{}"});
    {
        RemoteRig rig(server.Url("/bad.json"));
        ASSERT_TRUE(rig.RunUntilInitAdmob());
        // The opening quote is part of the searched text, which keeps "AdFrequencyTime" from also
        // matching inside "MenuAdFrequencyTime" and spoiling the count of 1.
        for (const char* key : {"\"ADSSwitch\"", "\"AdFrequencyTime\" = -5",
                                "\"MenuAdFrequencyTime\"", "\"UpdateVersionCode\""})
            EXPECT_EQ(rig.session.log().Count(key), 1) << key;
        EXPECT_TRUE(rig.manager().ServerAds);
        EXPECT_FLOAT_EQ(rig.manager().GamePlayAdFrequency, 20.0f);
        EXPECT_FLOAT_EQ(rig.manager().MenuAdFrequency, 20.0f);
        EXPECT_FLOAT_EQ(rig.manager().RemoteVersionCode, 0.0f);
    }
    {
        // A key the server leaves out switches its feature to the service's static default.
        RemoteRig rig(server.Url("/empty.json"));
        ASSERT_TRUE(rig.RunUntilInitAdmob());
        // This differs from the rejected values above: a bad value keeps the built-in true,
        // whereas an absent key reads as false, and the gap becomes 0 instead of 20.
        EXPECT_FALSE(rig.manager().ServerAds);
        EXPECT_FLOAT_EQ(rig.manager().AdFrequency, 0.0f);
        EXPECT_FALSE(rig.PromptShown());
    }
}

TEST(RemoteConfigTest, ASecondFetchWhileOneRunsEndsPendingWithoutValues) {
    TestHttpServer server;
    server.Set("/slow.json", {.body = kGoodDocument, .delayMs = 500});
    RemoteRig rig(server.Url("/slow.json"));
    rig.session.RunFrames(2);  // the first fetch is on its way
    rig.manager().FetchDataAsync();
    ASSERT_TRUE(rig.RunUntilInitAdmob());
    EXPECT_TRUE(rig.session.log().Contains("Latest Fetch call still pending."));
    // The document would have set 60, so 20 shows that the flow ended as pending without applying
    // any values.
    EXPECT_FLOAT_EQ(rig.manager().MenuAdFrequency, 20.0f);
}

TEST(RemoteConfigTest, AServerThatAsksToWaitThrottlesTheNextFetch) {
    TestHttpServer server;
    server.Set("/busy.json", {.status = 429, .body = "slow down"});
    RemoteRig rig(server.Url("/busy.json"));
    ASSERT_TRUE(rig.RunUntilInitAdmob());
    // Only the leading 6 of the time is matched, which leaves the remaining digits free to vary
    // between runs.
    EXPECT_TRUE(rig.session.log().Contains("Fetch throttled until 6"));
    EXPECT_TRUE(rig.manager().ServerAds);
    rig.manager().FetchDataAsync();  // within the minute: refused without asking the server
    rig.session.RunFrames(3);
    // The refused fetch still ends the flow and calls the listener a second time.
    // RunUntilInitAdmob cannot be used for this wait, as it skips its loop once the count is above
    // 0 and accepts only a count of 1.
    EXPECT_EQ(rig.initAdmob, 2);
    EXPECT_EQ(server.Hits("/busy.json"), 1);
}
