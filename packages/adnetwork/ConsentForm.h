#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "packages/adnetwork/AdError.h"

namespace engine {
class GameObject;
}

namespace adnet {

// The consent dialog: its own root canvas "ConsentForm" above everything, with the choice
// between personalised adverts ("ConsentForm/Window/Consent") and adverts without personal
// data ("ConsentForm/Window/DoNotConsent"). Load answers on the network's thread; so does the
// dismissal callback of Show, once the player has chosen.
class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)>;
    using DismissCallback = std::function<void(std::optional<AdError>)>;

    static void Load(LoadCallback callback);
    void Show(DismissCallback onDismissed);
    bool showing() const { return dialog_ != nullptr; }

  private:
    void Choose(int decision);

    engine::GameObject* dialog_ = nullptr;
    DismissCallback onDismissed_;
};

}  // namespace adnet
