/*
 * Keeps the player's name in the preferences under one key and shows it as a greeting on the
 * listed labels, both at the start and right after a save.
 */
#include "game/core/Profile.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using engine::Prefs;

HT_REFLECT(Profile, engine::Component) {
    type.Field("nameInputField", &Profile::nameInputField);
    type.Field("textsToUpdate", &Profile::textsToUpdate);
    type.Field("savedName", &Profile::savedName);
    type.Method("SaveName", &Profile::SaveName);
    type.Method("UpdateTexts", &Profile::UpdateTexts);
}

void Profile::Start() {
    // With no name stored, the input field and the labels keep the text they already have.
    if (!Prefs::HasKey(playerNameKey)) return;
    savedName = Prefs::GetString(playerNameKey);
    if (nameInputField) nameInputField->text = savedName;
    UpdateTexts(savedName);
}

void Profile::SaveName() {
    if (!nameInputField) {
        engine::Log::Warning("Profile on " + gameObject().Path() +
                             ": no nameInputField to take the name from; nothing saved");
        return;
    }
    const std::string playerName = nameInputField->text;
    Prefs::SetString(playerNameKey, playerName);
    Prefs::Save();
    UpdateTexts(playerName);
}

void Profile::UpdateTexts(const std::string& playerName) {
    // Empty slots in the list are skipped; the name Ann gives "Hello, Ann!".
    for (engine::Text* label : textsToUpdate) {
        if (label) label->text = "Hello, " + playerName + "!";
    }
}
