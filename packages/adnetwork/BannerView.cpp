/*
 * Runs a simulated banner from request to picture. The view's data sits in a shared State that
 * scheduled work also holds, so an answer can arrive after the view itself is gone. LoadAd settles
 * the outcome at once and hands the network two steps: one marks the banner loaded and draws it,
 * the other raises the events. Loading, showing, hiding, moving and destroying all end in Redraw,
 * which brings the drawing into line with the state.
 */
#include "packages/adnetwork/BannerView.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/adnetwork/AdNetwork.h"
#include "packages/adnetwork/AdWidgets.h"

namespace adnet {

BannerView::BannerView(std::string unitId, AdSize size, int position)
    : state_(std::make_shared<State>()) {
    state_->unitId = std::move(unitId);
    state_->size = size;
    state_->position = position;
}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::LoadAd(const AdRequest&) {
    AdNetwork* network = AdNetwork::Current();
    // Without a network, or after Destroy, the request is dropped and no event follows, not even a
    // failure.
    if (!network || state_->destroyed) return;
    std::optional<AdError> error;
    // The first failing check names the error. The fill is decided last, so a request that fails
    // earlier never asks for one.
    if (state_->unitId.empty())
        error = AdError{AdError::InvalidRequest, "the request has no ad unit id"};
    else if (!network->Reachable())
        error = AdError{AdError::NetworkError, "the network is not reachable"};
    else if (!network->DecideFill(AdFormat::Banner))
        error = AdError{AdError::NoFill, "no fill"};
    // The lambdas hold the state and not the view, so they stay valid after the view's destructor
    // has run.
    std::shared_ptr<State> state = state_;
    auto deliver = [state, error] {
        if (state->destroyed) return;
        const Events& events = state->events;
        if (error) {
            if (events.OnBannerAdLoadFailed) events.OnBannerAdLoadFailed(*error);
            return;
        }
        if (events.OnBannerAdLoaded) events.OnBannerAdLoaded();
        if (events.OnAdImpressionRecorded) events.OnAdImpressionRecorded();
        if (events.OnAdPaid) events.OnAdPaid(AdValue{800, "USD"});
    };
    network->Schedule(
        network->LoadDelayMicros(),
        [state, error] {
            // A failed load leaves the loaded flag as it was, so a banner from an earlier load
            // stays on screen.
            if (state->destroyed || error) return;
            state->loaded = true;
            Redraw(*state);
        },
        deliver);
}

void BannerView::Show() {
    state_->visible = true;
    Redraw();
}

void BannerView::Hide() {
    state_->visible = false;
    Redraw();
}

void BannerView::SetPosition(int position) {
    state_->position = position;
    Redraw();
}

void BannerView::Destroy() {
    if (state_->destroyed) return;
    // Set before Redraw, whose test then fails and removes the drawing. The flag is never cleared,
    // so a later Show or LoadAd brings nothing back.
    state_->destroyed = true;
    state_->visible = false;
    Redraw();
}

bool BannerView::drawn() const {
    return state_->drawing != nullptr;
}

std::string BannerView::GetResponseInfo() const {
    return "{ \"adapter\": \"MobileAds\", \"format\": \"banner\", \"unit\": \"" + state_->unitId +
           "\" }";
}

std::string BannerView::ObjectName(const std::string& unitId) {
    std::string name = "Banner:" + unitId;
    std::replace(name.begin(), name.end(), '/', '-');  // a slash would read as a path
    return name;
}

// Anchored to the canvas's edge or corner, so the banner hugs it on any screen shape.
engine::Vector2 BannerView::AnchorOf(int position) {
    switch (static_cast<AdPosition>(position)) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        // Center (6) and unknown codes all land in the middle of the canvas.
        default:
            return {0.5f, 0.5f};
    }
}

void BannerView::Redraw() {
    Redraw(*state_);
}

// Drawn while loaded and visible; gone otherwise, so that a hidden banner takes no clicks.
void BannerView::Redraw(State& state) {
    const bool wanted = state.loaded && state.visible && !state.destroyed;
    // The drawing may have been destroyed from elsewhere. The pointer is then only cleared, and a
    // banner that is still wanted is built again below.
    if (state.drawing && (state.drawing->destroyed() || !wanted)) {
        if (!state.drawing->destroyed()) state.drawing->world().Destroy(*state.drawing);
        state.drawing = nullptr;
    }
    if (!wanted) return;
    engine::World* world = engine::World::Current();
    // The state is kept, so the next Redraw made while a world exists draws the banner.
    if (!world) return;
    const engine::Vector2 size{static_cast<float>(state.size.width),
                               static_cast<float>(state.size.height)};
    // Built once and then reused: the unit id and size are fixed at construction, and only the
    // position can change afterwards.
    if (!state.drawing) {
        state.drawing = &AdWidgets::Root(*world, ObjectName(state.unitId), AdWidgets::kBannerOrder);
        engine::GameObject& box =
            AdWidgets::Box(*state.drawing, "Advert", {0, 0}, size, {0.98f, 0.98f, 0.96f, 1.0f});
        // A banner never takes a tap meant for the game's controls beneath it.
        box.GetComponent<engine::Image>()->raycastTarget = false;
        // The 300 by 250 size gets a larger title and a second line of text; the 320 by 50 one has
        // room for a single line.
        const bool medium = state.size.height > 100;
        // Centre of the "Ad" badge, measured from the middle of the box. For 320 by 50 it is
        // (-144, 15), which leaves the 28 by 16 badge 2 units from the top and left edges.
        const engine::Vector2 corner{-size.x * 0.5f + 16, size.y * 0.5f - 10};
        AdWidgets::Box(box, "Badge", corner, {28, 16}, {0.95f, 0.7f, 0.1f, 1.0f})
            .GetComponent<engine::Image>()
            ->raycastTarget = false;
        AdWidgets::Label(box, "Ad", corner, {28, 16}, "Ad", 12).color = {0.1f, 0.1f, 0.1f, 1.0f};
        AdWidgets::Label(box, "Text", {0, medium ? 30.0f : 0.0f}, {size.x - 40, 40},
                         medium ? "Houndtown Ads" : "Houndtown Ads - sample banner",
                         medium ? 30 : 18)
            .color = {0.15f, 0.2f, 0.45f, 1.0f};
        if (medium)
            AdWidgets::Label(box, "Detail", {0, -20}, {size.x - 40, 40}, "sample medium banner", 20)
                .color = {0.3f, 0.3f, 0.4f, 1.0f};
    }
    // The advert's box must stay the root's first child, since it is found by index here. The root
    // carries the canvas, so the box is what moves.
    auto* box =
        state.drawing->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
    const engine::Vector2 anchor = AnchorOf(state.position);
    // Anchor and pivot share one point: for Bottom, (0.5, 0) puts the middle of the banner's lower
    // edge on the middle of the canvas's lower edge. This runs on every redraw, so SetPosition
    // moves a banner without rebuilding it.
    box->anchorMin = box->anchorMax = box->pivot = anchor;
    box->anchoredPosition = {0, 0};
}

}  // namespace adnet
