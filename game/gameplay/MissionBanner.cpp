/*
 * Registers the banner's title, icon and tints by name, so scene data can fill them.
 */
#include "game/gameplay/MissionBanner.h"

#include "engine/reflection/Reflect.h"

HT_REFLECT(MissionBanner, engine::Component) {
    type.Field("BannerName", &MissionBanner::BannerName);
    type.Field("icone", &MissionBanner::icone);
    type.Field("triggerColor", &MissionBanner::triggerColor);
}
