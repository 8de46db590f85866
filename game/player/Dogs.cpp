/*
 * Makes the Dogs component's fields known to reflection, each under its member's exact spelling,
 * so a renamed string must also change wherever that field is looked up by name.
 */
#include "game/player/Dogs.h"

#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(Dogs, engine::Component) {
    type.Field("All_Dogs", &Dogs::All_Dogs);
    type.Field("All_AnimatorController", &Dogs::All_AnimatorController);
    type.Field("All_DogsAwatar", &Dogs::All_DogsAwatar);
    type.Field("All_AnimalsVoices", &Dogs::All_AnimalsVoices);
    type.Field("All_Mouthpoints", &Dogs::All_Mouthpoints);
    type.Field("All_FatchThings", &Dogs::All_FatchThings);
    type.Field("All_Animal_Clones", &Dogs::All_Animal_Clones);
}
