/*
 * Runs one script from start to exit code. Run reads the script, locates the data directory, opens
 * the session, sets the advert profile, calls the setup hook, loads the optional start scene and
 * then runs the commands; a failing step prints its reason and returns its code. The script is
 * read first so that a wrong path leaves no data directory behind. The session is shut down by
 * hand at the end because the result of its last save can change the exit code.
 */
#include "app/HeadlessApp.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "app/AdsProfileOption.h"
#include "app/DataDirectory.h"
#include "app/HeadlessSession.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceStoreError.h"
#include "engine/scene/SceneManager.h"
#include "packages/adnetwork/AdNetwork.h"

namespace app {

namespace {

bool ReadText(const std::filesystem::path& file, std::string& text) {
    // A directory opens as a stream on Linux and reads as empty: it is no script.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    // An empty file still counts as read: copying nothing marks the output stream as failed, not
    // this one.
    return !in.bad();
}

// A name missing from the build order is a usage mistake and gives kBadScript; a listed scene that
// does not load gives kFailed.
int LoadStartScene(HeadlessSession& session, const std::string& scene, std::ostream& err) {
    if (session.LoadScene(scene)) return ScriptRunner::kPassed;
    err << "houndtown: --scene " << scene << ":";
    for (const std::string& e : session.loadErrors()) err << "\n  " << e;
    err << std::endl;
    bool unknown = session.world().scenes().buildOrder().IndexOf(scene) < 0;
    return unknown ? ScriptRunner::kBadScript : ScriptRunner::kFailed;
}

}  // namespace

std::filesystem::path HeadlessApp::DemoScript() {
    return std::filesystem::path(HT_CONTENT_DIR) / "scripts" / "demo.hts";
}

int HeadlessApp::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err,
                     const SessionSetup& setup) {
    const std::filesystem::path script = options.script.value_or(DemoScript());
    std::string text;
    if (!ReadText(script, text)) {
        err << "houndtown: cannot read script " << script.string()
            << " (it must be a readable file)" << std::endl;
        return ScriptRunner::kBadScript;
    }
    std::string error;
    auto dataDir =
        DataDirectory::Locate(options.dataDir, DataDirectory::ProcessEnvironment(), error);
    if (!dataDir) {
        err << "houndtown: " << error << std::endl;
        return kDataUnavailable;
    }
    std::unique_ptr<HeadlessSession> session;
    try {
        session = std::make_unique<HeadlessSession>(
            HeadlessSession::Options{.dataDir = *dataDir, .remoteConfig = options.remoteConfig});
    } catch (const engine::PreferenceStoreError& e) {
        err << "houndtown: cannot open the preferences in " << dataDir->root().string() << ": "
            << e.what() << std::endl;
        return kDataUnavailable;
    } catch (const std::runtime_error& e) {
        // The session throws this when the data directory cannot be created.
        err << "houndtown: " << e.what() << std::endl;
        return kDataUnavailable;
    }
    std::string profileError;
    auto profile =
        AdsProfileOption::Resolve(options.adsProfile, adnet::AdProfile::NoAds(), profileError);
    if (!profile) {
        err << "houndtown: " << profileError << std::endl;
        return ScriptRunner::kBadScript;
    }
    // Set before the hook and before any scene loads, so that no scene runs under another profile.
    session->world().Service<adnet::AdNetwork>().SetProfile(*profile);
    if (setup) setup(*session);
    if (options.scene) {
        // On this early return the session's destructor does the shutdown, and its save result
        // does not reach the exit code.
        if (int code = LoadStartScene(*session, *options.scene, err); code != 0) return code;
    }
    // The runner is a temporary, gone before Shutdown destroys the world it works on.
    const int code = ScriptRunner(*session, out, err).Run(text, script.string());
    if (session->Shutdown()) return code;
    err << "houndtown: the preferences could not be saved to " << session->prefs().File().string()
        << " when the game quit; the progress since the last save is lost" << std::endl;
    // The script's own failure outranks a failed save: kFailed stays kFailed, and only kPassed
    // becomes kNotSaved.
    return code == ScriptRunner::kPassed ? kNotSaved : code;
}

}  // namespace app
