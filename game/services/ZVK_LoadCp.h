#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class RawImage;
}

// One cross-promotion tile: shows its feed entry's picture once there is one (until then
// the picture is hidden and cannot be tapped) and opens the entry's link when tapped. Hidden
// for good when the player bought the removal of promotions ("removeads" 1).
class ZVK_LoadCp : public engine::Component {
  public:
    int CpID = 0;
    engine::RawImage* YourRawImage = nullptr;
    std::string link;

    void Start() override;
    void OpenLink();

  private:
    bool HasEntry() const;
    void ShowPicture();
    engine::Routine GetTextureOnline();
    engine::Routine GetTextOnline();
};
