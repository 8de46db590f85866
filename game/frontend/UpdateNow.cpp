/*
 * Forwards the button's click to StoreLinks::OpenAppPage and ignores whether the page opened.
 */
#include "game/frontend/UpdateNow.h"

#include "engine/reflection/Reflect.h"
#include "game/frontend/StoreLinks.h"

void UpdateNow::UpdateButtonClick() {
    StoreLinks::OpenAppPage();
}

HT_REFLECT(UpdateNow, engine::Component) {
    type.Method("UpdateButtonClick", &UpdateNow::UpdateButtonClick);
}
