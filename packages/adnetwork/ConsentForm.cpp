/*
 * Asks the player for a privacy choice and stores the answer. Load gives out a form only when
 * ConsentInformation reports one available, so consent must be known by then. Show builds the
 * dialog and keeps the callback; either button leads to Choose, which saves the decision, removes
 * the dialog and schedules the callback.
 */
#include "packages/adnetwork/ConsentForm.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/adnetwork/AdNetwork.h"
#include "packages/adnetwork/AdWidgets.h"
#include "packages/adnetwork/ConsentInformation.h"

namespace adnet {

namespace {

// Both decisions must differ from 0, which ConsentInformation reads as no decision taken.
constexpr int kPersonalised = 1;
constexpr int kWithoutPersonalData = 2;

}  // namespace

void ConsentForm::Load(LoadCallback callback) {
    AdNetwork* network = AdNetwork::Current();
    if (!network) return;
    std::optional<AdError> error;
    // Settled when the form is asked for, not when the answer is delivered.
    if (!ConsentInformation::IsConsentFormAvailable())
        error = AdError{AdError::InvalidRequest, "no consent form is needed"};
    std::shared_ptr<ConsentForm> form = error ? nullptr : std::make_shared<ConsentForm>();
    network->Schedule(network->LoadDelayMicros(), {},
                      [callback = std::move(callback), form, error] { callback(form, error); });
}

void ConsentForm::Show(DismissCallback onDismissed) {
    engine::World* world = engine::World::Current();
    // A second Show while the dialog is up is ignored, and its callback is dropped without being
    // called.
    if (!world || dialog_) return;
    onDismissed_ = std::move(onDismissed);
    dialog_ = &AdWidgets::Root(*world, "ConsentForm", AdWidgets::kConsentOrder);
    engine::GameObject& backdrop = AdWidgets::Fill(*dialog_, "Backdrop", {0, 0, 0, 0.6f});
    (void)backdrop;
    engine::GameObject& window =
        AdWidgets::Box(*dialog_, "Window", {0, 0}, {760, 440}, {0.97f, 0.97f, 0.97f, 1.0f});
    AdWidgets::Label(window, "Title", {0, 160}, {700, 60}, "Your privacy", 40).color = {0.1f, 0.1f,
                                                                                        0.1f, 1.0f};
    AdWidgets::Label(window, "Body", {0, 40}, {660, 160},
                     "Houndtown shows adverts. Our advertising partners can use data from this "
                     "device to choose adverts that suit you, or show adverts that use no "
                     "personal data. You can change this later.",
                     24)
        .color = {0.2f, 0.2f, 0.2f, 1.0f};
    // The buttons hold the form weakly, so an open dialog doesn't keep it alive. The caller must
    // hold on to the form until the choice is made, or the buttons do nothing.
    std::weak_ptr<ConsentForm> self = weak_from_this();
    AdWidgets::MakeButton(window, "Consent", {-170, -140}, {300, 80}, "Consent",
                          {0.3f, 0.65f, 0.35f, 1.0f})
        .onClick.AddListener([self] {
            if (auto form = self.lock()) form->Choose(kPersonalised);
        });
    AdWidgets::MakeButton(window, "DoNotConsent", {170, -140}, {300, 80}, "Do not consent",
                          {0.8f, 0.8f, 0.8f, 1.0f})
        .onClick.AddListener([self] {
            if (auto form = self.lock()) form->Choose(kWithoutPersonalData);
        });
}

void ConsentForm::Choose(int decision) {
    // Saved before the callback is scheduled, so the decision is already stored when the callback
    // runs.
    engine::Prefs::SetInt(ConsentInformation::kDecisionKey, decision);
    if (dialog_ && !dialog_->destroyed()) dialog_->world().Destroy(*dialog_);
    dialog_ = nullptr;
    AdNetwork* network = AdNetwork::Current();
    if (!network) return;
    // A strong pointer this time: the form has to live until its callback has run, even if the
    // game lets go of it now. The empty error means the form was closed by a choice.
    network->Schedule(0, {}, [self = shared_from_this()] {
        if (self->onDismissed_) self->onDismissed_(std::nullopt);
    });
}

}  // namespace adnet
