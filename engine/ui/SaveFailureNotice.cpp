/*
 * Polls the preference store at the end of each frame and shows or hides a warning strip to match.
 * The strip is built on the first failure and then only switched on and off. notice_ and text_
 * point into objects the world holds, so SceneReplaced must forget them once they are gone.
 */
#include "engine/ui/SaveFailureNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr float kStripHeight = 40.0f;
constexpr int kFontSize = 16;
}  // namespace

std::string SaveFailureNotice::Message(const std::string& reason) {
    return "Your progress is not being saved (" + reason +
           "). Free some disk space: the game keeps trying.";
}

void SaveFailureNotice::EndFrame() {
    const PreferenceStore* store = world().preferenceStore();
    const std::string failure = store ? store->saveFailure() : std::string();
    if (!failure.empty())
        Show(failure);
    else if (notice_)
        Hide();
}

void SaveFailureNotice::SceneReplaced() {
    // Compares addresses without following notice_, which may point to a destroyed object by now.
    for (GameObject* root : world().roots())
        if (root == notice_) return;
    notice_ = nullptr;
    text_ = nullptr;
    shownReason_.clear();
}

void SaveFailureNotice::Show(const std::string& reason) {
    if (!notice_) notice_ = &Build();
    // The label is rewritten only for a new reason. A fresh strip meets an empty shownReason_, and
    // EndFrame passes no empty reason, so its text is always filled in.
    if (reason != shownReason_) {
        shownReason_ = reason;
        text_->text = Message(reason);
    }
    if (!notice_->activeSelf()) notice_->SetActive(true);
}

void SaveFailureNotice::Hide() {
    shownReason_.clear();
    if (notice_->activeSelf()) notice_->SetActive(false);
}

GameObject& SaveFailureNotice::Build() {
    GameObject& root = world().CreateObject(kObjectName);
    world().DontDestroyOnLoad(root);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;

    GameObject& strip = world().CreateObject("Strip", &root);
    auto& rect = strip.AddComponent<RectTransform>();
    // Anchored along the top edge with the pivot at its top, the strip spans the full width and
    // hangs down: in a canvas 600 high it covers 560 to 600.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {0.0f, kStripHeight};
    auto& background = strip.AddComponent<Image>();
    background.color = Color(0.55f, 0.08f, 0.08f, 0.92f);
    background.raycastTarget = false;

    GameObject& label = world().CreateObject("Message", &strip);
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    // Stretched to the strip but 24 narrower, which the centred pivot splits into a margin of 12
    // on either side.
    labelRect.sizeDelta = {-24.0f, 0.0f};
    text_ = &label.AddComponent<Text>();
    text_->fontSize = kFontSize;
    text_->alignment = Text::Alignment::MiddleCenter;
    text_->color = Color::White();
    text_->raycastTarget = false;
    return root;
}

}  // namespace engine
