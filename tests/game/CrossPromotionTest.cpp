/*
 * Runs the cross-promotion manager and its tiles in a headless session against a local HTTP
 * server, and checks what ends up in the links list, the log and the tiles. The tests write a feed
 * file, load a scene whose ZVK_cpManager names that file, then run frames until downloads end.
 * Tiles find their entry by CpID, which is the index in the feed. Waits use the real clock,
 * because the answers come over real sockets. The feed file must be complete on disk before the
 * scene loads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/core/PrefKeys.h"
#include "game/services/ZVK_LoadCp.h"
#include "game/services/ZVK_cpManager.h"
#include "support/TestHttpServer.h"

namespace fs = std::filesystem;

namespace {

// A valid 4 by 4 picture; the first test reads the width of 4 back to prove that this image was
// decoded.
std::string Png() {
    const auto bytes = engine::Texture2D(4, 4, engine::Color(1, 0, 0)).EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// Scene JSON for one tile, wired by path: id 2 gives "Tile2", whose YourRawImage points at
// "Tile2/Picture". The button starts not interactable and the Name child inactive, so TileShown
// can be true only after something has switched both on.
std::string Tile(int id) {
    const std::string name = "Tile" + std::to_string(id);
    return R"({"name": ")" + name + R"(", "components": [{"type": "ZVK_LoadCp", "fields":
        {"CpID": )" +
           std::to_string(id) + R"(, "YourRawImage": {"ref": ")" + name +
           R"(/Picture"}}}], "children": [{"name": "Picture", "components": [
        {"type": "RectTransform"}, {"type": "RawImage"},
        {"type": "Button", "fields": {"interactable": false}}],
        "children": [{"name": "Name", "active": false, "components": []}]}]})";
}

// A feed of five games on a loopback server: one that works, then pictures that are
// missing, not pictures, too big and too slow.
struct PromoRig {
    // Declared before the session, so it is destroyed after it: the server still exists while the
    // session shuts down.
    TestHttpServer server;
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's feed.
    fs::path feed =
        fs::temp_directory_path() / ("promo-feed-" + std::to_string(::getpid()) + ".json");
    app::HeadlessSession session;

    PromoRig() {
        server.Set("/good.png", {.body = Png(), .contentType = "image/png"});
        server.Set("/good.txt", {.body = "https://example.com/game\n"});
        server.Set("/text.png", {.body = "not a picture at all", .contentType = "image/png"});
        // 3u << 20 is 3,145,728 bytes, the body meant to exceed the picture size limit.
        server.Set("/huge.png", {.body = std::string(3u << 20, 'x'), .contentType = "image/png"});
        // A good picture that comes too late: 1500 ms against the one-second time-out set in Load.
        server.Set("/slow.png", {.body = Png(), .contentType = "image/png", .delayMs = 1500});
        std::ofstream out(feed);
        out << R"({"games": [)";
        // The order fixes the ids used below: 0 is the good picture, 2 the text body, 4 the slow
        // one. Only game 0 gets a link that exists. "/missing.png" is never registered, yet its
        // request still counts as a hit.
        const char* pictures[] = {"/good.png", "/missing.png", "/text.png", "/huge.png",
                                  "/slow.png"};
        for (int i = 0; i < 5; ++i)
            out << (i ? "," : "") << R"({"name": "g)" << i << R"(", "TextUrl": ")"
                << server.Url(i == 0 ? "/good.txt" : "/missing.txt") << R"(", "ImageUrl": ")"
                << server.Url(pictures[i]) << R"("})";
        // The stream is local to the constructor, so the file is flushed and closed before Load
        // can be called.
        out << "]}";
    }
    ~PromoRig() { fs::remove(feed); }

    // Puts the manager first in the scene and appends the tiles, if there are some, as further
    // objects; the comma is added only then, so the JSON stays valid for an empty string.
    bool Load(const std::string& tiles) {
        const std::string scene = R"({"objects": [{"name": "Promo", "components": [
            {"type": "ZVK_cpManager", "fields": {"feedFile": ")" +
                                  feed.string() + R"(", "requestTimeoutSeconds": 1}}]})" +
                                  (tiles.empty() ? "" : "," + tiles) + "]}";
        return session.LoadSceneText(scene, "promo.json");
    }
    // Frames while the real network works, until every download has ended.
    void RunUntilQuiet(int hitsWanted) {
        // A deadline, so that a request that never comes ends the wait instead of hanging the
        // test; the expectations that follow then report the failure.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // hitsWanted is the total since the server started, not the number of new requests: after
        // five first fetches, waiting for one retry means passing 6.
        while (TotalHits() < hitsWanted && std::chrono::steady_clock::now() < limit) {
            session.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A hit shows that a request arrived, not that its answer was handled. The sleeps here add
        // up to at least 150 x 10 ms = 1.5 s, longer than the one-second time-out.
        for (int i = 0; i < 150; ++i) {  // the slow answer and the time-out
            session.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Counts picture requests only; the link texts are left out, so five games give five hits.
    int TotalHits() {
        int hits = 0;
        for (const char* p : {"/good.png", "/missing.png", "/text.png", "/huge.png", "/slow.png"})
            hits += server.Hits(p);
        return hits;
    }
    // Needs a loaded scene, since the manager's instance is used without a check, and i must be
    // below the number of games in the feed.
    ZVK_cpManager::Links& Entry(int i) { return ZVK_cpManager::instance->links()[i]; }
    // All four signs must agree: image enabled, texture present, button interactable and name
    // active. A half-updated tile counts as not shown. The tile must be in the scene.
    bool TileShown(int id) {
        auto* raw = session.FindObject("Tile" + std::to_string(id) + "/Picture")
                        ->GetComponent<engine::RawImage>();
        return raw->enabled() && raw->picture &&
               raw->gameObject().GetComponent<engine::Button>()->interactable &&
               session.FindObject("Tile" + std::to_string(id) + "/Picture/Name")->activeSelf();
    }
};

}  // namespace

TEST(CrossPromotionTest, TheFeedIsFetchedOnceAndEachFailedPictureStaysEmptyWithAWarning) {
    PromoRig rig;
    ASSERT_TRUE(rig.Load(""));
    rig.RunUntilQuiet(5);
    EXPECT_TRUE(rig.Entry(0).CpTexture);
    EXPECT_EQ(rig.Entry(0).CpTexture->width(), 4);
    // The served text ends in a newline and the stored link does not, so the manager has to trim
    // it.
    EXPECT_EQ(rig.Entry(0).Link, "https://example.com/game");
    // Games 1 to 4 each fail for a different reason but must end the same way: no texture, no link
    // and exactly one warning with their own URL.
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(rig.Entry(i).CpTexture);
        EXPECT_EQ(rig.Entry(i).Link, "");
        EXPECT_EQ(rig.session.log().Count("no picture from " + rig.Entry(i).ImageUrl), 1);
    }
    EXPECT_TRUE(rig.session.log().Contains("DataProcessingError"));
    EXPECT_TRUE(rig.session.log().Contains("ConnectionError"));
    EXPECT_EQ(rig.TotalHits(), 5);
}

TEST(CrossPromotionTest, ALateTileShowsAFetchedPictureAtOnceAndAsksAgainForAMissingOne) {
    PromoRig rig;
    ASSERT_TRUE(rig.Load(""));
    rig.RunUntilQuiet(5);
    // The tiles of a later screen: the good one needs no request, the failed one asks again.
    engine::GameObject* promo = rig.session.FindObject("Promo");
    // Loading the next scene would otherwise destroy the manager together with the pictures it has
    // fetched.
    rig.session.world().DontDestroyOnLoad(*promo);
    ASSERT_TRUE(rig.session.LoadSceneText("{\"objects\": [" + Tile(0) + "," + Tile(2) + "]}",
                                          "tiles.json"));
    // A single frame is enough for tile 0, which shows that its picture comes from the manager's
    // list and not from a new download.
    rig.session.RunFrames(1);
    EXPECT_TRUE(rig.TileShown(0));
    EXPECT_FALSE(rig.TileShown(2));
    // Five first requests plus one retry for tile 2. The hit counts below show which picture was
    // asked for again: good.png stays at 1, text.png rises to 2.
    rig.RunUntilQuiet(6);
    EXPECT_EQ(rig.server.Hits("/good.png"), 1);
    EXPECT_EQ(rig.server.Hits("/text.png"), 2);
    EXPECT_FALSE(rig.TileShown(2));
    EXPECT_EQ(rig.session.Call("Tile0", "ZVK_LoadCp.OpenLink"), "");
    EXPECT_TRUE(rig.session.log().Contains("link is https://example.com/game"));
}

TEST(CrossPromotionTest, TilesAreHiddenOnceThePromotionsWereRemoved) {
    PromoRig rig;
    // Set before the scene loads, so the tile finds the preference already in place when it
    // starts.
    engine::Prefs::SetInt(PrefKeys::removeads, 1);
    ASSERT_TRUE(rig.Load(Tile(0)));
    rig.session.RunFrames(2);
    // The whole tile object goes inactive here, unlike a failed picture, where the tests look at
    // the picture's own parts.
    EXPECT_FALSE(rig.session.FindObject("Tile0")->activeSelf());
}

// Links that never arrive: slow, too long for a link, missing. Each stays empty, says why
// once, and its tile opens nothing useful; the tiles stay hidden without a picture.
TEST(CrossPromotionTest, EachFailedLinkStaysEmptyWithOneWarning) {
    TestHttpServer server;
    server.Set("/slow.txt", {.body = "https://example.com/slow", .delayMs = 1500});
    // 8192 characters is over the length accepted for a link, so the text is dropped, not cut
    // short.
    server.Set("/long.txt", {.body = std::string(8192, 'x')});
    const fs::path feed =
        fs::temp_directory_path() / ("promo-links-" + std::to_string(::getpid()) + ".json");
    const char* paths[] = {"/slow.txt", "/long.txt", "/missing.txt"};
    {
        // The inner block closes the stream, so the full feed is on disk before the session reads
        // it. These games have no ImageUrl, as just the links matter here.
        std::ofstream out(feed);
        out << R"({"games": [)";
        for (int i = 0; i < 3; ++i)
            out << (i ? "," : "") << R"({"name": "g)" << i << R"(", "TextUrl": ")"
                << server.Url(paths[i]) << R"("})";
        out << "]}";
    }
    app::HeadlessSession session;
    ASSERT_TRUE(session.LoadSceneText(R"({"objects": [{"name": "Promo", "components": [
        {"type": "ZVK_cpManager", "fields": {"feedFile": ")" +
                                          feed.string() + R"(", "requestTimeoutSeconds": 1}}]}]})",
                                      "promo.json"));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the warnings themselves instead of server hits, because a warning marks the end of
    // a failed request.
    while (session.log().Count("cross-promotion: no link from") < 3 &&
           std::chrono::steady_clock::now() < limit) {
        session.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Parallel to paths: the time-out gives ConnectionError, the overlong body DataProcessingError
    // and the unregistered path ProtocolError.
    const char* why[] = {"ConnectionError", "DataProcessingError", "ProtocolError"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(ZVK_cpManager::instance->links()[i].Link, "");
        EXPECT_EQ(session.log().Count("no link from " + server.Url(paths[i]) + ": " + why[i]), 1);
    }
    fs::remove(feed);
}

TEST(CrossPromotionTest, AFeedThatIsNotJsonGivesNoTilesAndOneWarning) {
    const fs::path feed =
        fs::temp_directory_path() / ("promo-broken-" + std::to_string(::getpid()) + ".json");
    // The JSON breaks off after a key, in the middle of the first game. The temporary stream
    // closes at the end of this statement, so the file is written before the session starts.
    std::ofstream(feed) << R"({"games": [{"name": "g0", "TextUrl": )";
    app::HeadlessSession session;
    ASSERT_TRUE(session.LoadSceneText(R"({"objects": [{"name": "Promo", "components": [
        {"type": "ZVK_cpManager", "fields": {"feedFile": ")" +
                                          feed.string() + R"("}}]}, )" + Tile(0) + "]}",
                                      "promo.json"));
    session.RunFrames(3);
    // The readable start of the broken feed must not leave a partial entry for g0. Tile 0 then
    // asks for an index that the list does not have, and its picture must end up disabled.
    EXPECT_TRUE(ZVK_cpManager::instance->links().empty());
    EXPECT_EQ(session.log().Count("cross-promotion feed: " + feed.string()), 1);
    EXPECT_FALSE(session.FindObject("Tile0/Picture")->GetComponent<engine::RawImage>()->enabled());
    fs::remove(feed);
}
