/*
 * Runs the consent sequence as a chain of network callbacks: Start updates the consent state, then
 * a form that is required and available is loaded, kept in `form` and shown. Steps that touch the
 * component go through a Deferrer post, so they run on the main loop. An error at any step is
 * logged and ends the chain.
 */
#include "game/services/GDPR.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/services/MainLoopPoster.h"
#include "packages/adnetwork/AdError.h"
#include "packages/adnetwork/ConsentForm.h"
#include "packages/adnetwork/ConsentInformation.h"

using adnet::AdError;
using adnet::ConsentInformation;
using adnet::ConsentStatus;

GDPR::GDPR() = default;
GDPR::~GDPR() = default;

void GDPR::OnDestroy() {
    // Expires the token that Deferrer hands out, so work already posted but not yet run is
    // dropped.
    alive_.reset();
}

MainLoopPoster GDPR::Deferrer() {
    return MainLoopPoster(world().executor(), alive_);
}

void GDPR::Start() {
    ConsentInformation::Update([this, post = Deferrer()](std::optional<AdError> error) {
        if (error) {
            engine::Log::Warning("Consent information could not be updated: " + error->ToString());
            return;
        }
        post([this] {
            if (ConsentInformation::IsConsentFormAvailable() &&
                ConsentInformation::Status() == ConsentStatus::Required)
                LoadConsentForm();
        });
    });
}

void GDPR::LoadConsentForm() {
    adnet::ConsentForm::Load([this, post = Deferrer()](std::shared_ptr<adnet::ConsentForm> loaded,
                                                       std::optional<AdError> error) {
        // The error is captured by value; the pointer made from it is good only while
        // OnLoadConsentForm runs.
        post([this, loaded, error] { OnLoadConsentForm(loaded, error ? &*error : nullptr); });
    });
}

void GDPR::OnLoadConsentForm(std::shared_ptr<adnet::ConsentForm> loaded, const AdError* error) {
    if (error || !loaded) {
        engine::Log::Warning("The consent form could not be loaded: " +
                             (error ? error->ToString() : std::string("no form")));
        return;
    }
    form = std::move(loaded);
    OnShowForm();
}

void GDPR::OnShowForm() {
    if (!form) return;
    // Captures nothing of the component, so it needs no post and may run after the component is
    // gone.
    form->Show([](std::optional<AdError> error) {
        if (error)
            engine::Log::Warning("The consent form failed: " + error->ToString());
        else
            engine::Log::Info("Consent form answered");
    });
}

HT_REFLECT(GDPR, engine::Component) {
    type.Method("LoadConsentForm", &GDPR::LoadConsentForm);
    type.Method("OnShowForm", &GDPR::OnShowForm);
}
