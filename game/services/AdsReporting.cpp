/*
 * Supplies the default advert reporting and the switch that selects the object in use. LogEvent
 * passes through PrefixedLine to LogLine by virtual calls, so a subclass overriding LogLine alone
 * receives all three.
 */
#include "game/services/AdsReporting.h"

#include <atomic>

#include "engine/log/Log.h"
#include "game/services/ZVK_Admob.h"

namespace ZVK_Mediation {

namespace {
AdsReporting gBuiltIn;
// Atomic because Set and Current may run on different threads; null selects gBuiltIn.
std::atomic<AdsReporting*> gCurrent = nullptr;
}  // namespace

void AdsReporting::LogEvent(const char* member) {
    PrefixedLine(member);
}

void AdsReporting::LogLine(const std::string& text) {
    if (!ZVK_Admob::Logs) engine::Log::Info(text);
}

void AdsReporting::PrefixedLine(const std::string& text) {
    LogLine("ZVK_ " + text);
}

void AdsReporting::AdvertShown(AdKind, const char*, const char*) {}

void AdsReporting::Notice(const std::string& text) {
    engine::Log::Info("Notice:" + text);
}

AdsReporting& AdsReporting::Current() {
    AdsReporting* set = gCurrent.load();
    return set ? *set : gBuiltIn;
}

void AdsReporting::Set(AdsReporting* reporting) {
    gCurrent.store(reporting);
}

}  // namespace ZVK_Mediation
