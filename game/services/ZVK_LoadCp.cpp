/*
 * Fills one tile from its entry in the cross-promotion manager's feed. Start hides the picture,
 * then takes picture and link from the entry or starts a download for whichever is absent.
 * Downloads are written back to the entry, so tiles with the same CpID share them.
 */
#include "game/services/ZVK_LoadCp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/core/PrefKeys.h"
#include "game/services/ZVK_cpManager.h"

namespace {

// Null without a manager or for an id outside the list: with three links, 0 to 2 are found, -1 and
// 3 are not. The pointer leads into the manager's own list, so look it up again after a wait
// instead of keeping it.
ZVK_cpManager::Links* EntryOf(int id) {
    ZVK_cpManager* manager = ZVK_cpManager::instance;
    if (!manager || id < 0 || static_cast<size_t>(id) >= manager->links().size()) return nullptr;
    return &manager->links()[static_cast<size_t>(id)];
}

}  // namespace

bool ZVK_LoadCp::HasEntry() const {
    return EntryOf(CpID) != nullptr;
}

void ZVK_LoadCp::Start() {
    if (engine::Prefs::GetInt(PrefKeys::removeads, 0) == 1) {
        gameObject().SetActive(false);
        return;
    }
    // Hidden before the lookup, so a tile without an entry stays hidden.
    if (YourRawImage) YourRawImage->SetEnabled(false);
    ZVK_cpManager::Links* entry = EntryOf(CpID);
    if (!entry) {
        // Without a manager there is no feed to blame, so the tile stays quiet.
        if (ZVK_cpManager::instance)
            engine::Log::Warning("cross-promotion tile " + gameObject().Path() + ": CpID " +
                                 std::to_string(CpID) + " is not in the feed");
        return;
    }
    if (entry->CpTexture)
        ShowPicture();
    else if (!entry->ImageUrl.empty())
        StartCoroutine(GetTextureOnline());
    if (entry->Link.empty() && !entry->TextUrl.empty())
        StartCoroutine(GetTextOnline());
    else
        link = entry->Link;
}

void ZVK_LoadCp::ShowPicture() {
    ZVK_cpManager::Links* entry = EntryOf(CpID);
    if (!YourRawImage || !entry || !entry->CpTexture) return;
    YourRawImage->picture = entry->CpTexture;
    YourRawImage->SetEnabled(true);
    engine::GameObject& picture = YourRawImage->gameObject();
    if (auto* button = picture.GetComponent<engine::Button>()) button->interactable = true;
    if (picture.transform().childCount() > 0)
        picture.transform().GetChild(0)->gameObject().SetActive(true);
}

engine::Routine ZVK_LoadCp::GetTextureOnline() {
    std::shared_ptr<engine::Texture2D> texture;
    co_await ZVK_cpManager::FetchTexture(EntryOf(CpID)->ImageUrl,
                                         ZVK_cpManager::instance->requestTimeoutSeconds, texture);
    // The manager or its list may have changed during the download, so the entry is checked again
    // before it is written.
    if (!texture || !HasEntry()) co_return;
    EntryOf(CpID)->CpTexture = texture;
    ShowPicture();
}

engine::Routine ZVK_LoadCp::GetTextOnline() {
    std::string text;
    co_await ZVK_cpManager::FetchText(EntryOf(CpID)->TextUrl,
                                      ZVK_cpManager::instance->requestTimeoutSeconds, text);
    // An empty text counts as a failed download and leaves the entry's link as it was.
    if (text.empty() || !HasEntry()) co_return;
    EntryOf(CpID)->Link = text;
    link = text;
}

void ZVK_LoadCp::OpenLink() {
    // Reads the entry and not the `link` field, so a link downloaded by another tile with this
    // CpID is used too.
    const ZVK_cpManager::Links* entry = EntryOf(CpID);
    const std::string target = entry ? entry->Link : std::string();
    engine::Log::Info("link is " + target);
    engine::Application::OpenURL(target);
}

HT_REFLECT(ZVK_LoadCp, engine::Component) {
    type.Field("CpID", &ZVK_LoadCp::CpID);
    type.Field("YourRawImage", &ZVK_LoadCp::YourRawImage);
    type.Method("OpenLink", &ZVK_LoadCp::OpenLink);
}
