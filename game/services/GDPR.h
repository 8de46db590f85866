#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "game/services/MainLoopPoster.h"

namespace adnet {
class ConsentForm;
struct AdError;
}  // namespace adnet

// Asks the ad network's consent service, before its first frame, whether this player must be
// asked; if so it loads the consent form and shows it. The choice is the network's to keep.
// A failure is logged and the game goes on: adverts then follow what the network decides.
class GDPR : public engine::Component {
  public:
    GDPR();
    ~GDPR() override;

    void Start() override;
    void OnDestroy() override;

    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<adnet::ConsentForm> form, const adnet::AdError* error);
    void OnShowForm();

    std::shared_ptr<adnet::ConsentForm> form;

  private:
    MainLoopPoster Deferrer();
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
