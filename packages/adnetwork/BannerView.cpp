#include "packages/adnetwork/BannerView.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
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
    if (!network || state_->destroyed) return;
    std::optional<AdError> error;
    if (state_->unitId.empty())
        error = AdError{AdError::InvalidRequest, "the request has no ad unit id"};
    else if (!network->Reachable())
        error = AdError{AdError::NetworkError, "the network is not reachable"};
    else if (!network->DecideFill(AdFormat::Banner))
        error = AdError{AdError::NoFill, "no fill"};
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

engine::Vector2 BannerView::CentreOn(engine::Vector2 canvas, AdSize size, int position) {
    const float halfW = (canvas.x - static_cast<float>(size.width)) * 0.5f;
    const float halfH = (canvas.y - static_cast<float>(size.height)) * 0.5f;
    switch (static_cast<AdPosition>(position)) {
        case AdPosition::Top:
            return {0, halfH};
        case AdPosition::Bottom:
            return {0, -halfH};
        case AdPosition::TopLeft:
            return {-halfW, halfH};
        case AdPosition::TopRight:
            return {halfW, halfH};
        case AdPosition::BottomLeft:
            return {-halfW, -halfH};
        case AdPosition::BottomRight:
            return {halfW, -halfH};
        default:
            return {0, 0};
    }
}

void BannerView::Redraw() {
    Redraw(*state_);
}

// Drawn while loaded and visible; gone otherwise, so that a hidden banner takes no clicks.
void BannerView::Redraw(State& state) {
    const bool wanted = state.loaded && state.visible && !state.destroyed;
    if (state.drawing && (state.drawing->destroyed() || !wanted)) {
        if (!state.drawing->destroyed()) state.drawing->world().Destroy(*state.drawing);
        state.drawing = nullptr;
    }
    if (!wanted) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    const engine::Vector2 size{static_cast<float>(state.size.width),
                               static_cast<float>(state.size.height)};
    if (!state.drawing) {
        state.drawing = &AdWidgets::Root(*world, ObjectName(state.unitId), AdWidgets::kBannerOrder);
        engine::GameObject& box =
            AdWidgets::Box(*state.drawing, "Advert", {0, 0}, size, {0.98f, 0.98f, 0.96f, 1.0f});
        const bool medium = state.size.height > 100;
        AdWidgets::Box(box, "Badge", {-size.x * 0.5f + 16, size.y * 0.5f - 10}, {28, 16},
                       {0.95f, 0.7f, 0.1f, 1.0f});
        AdWidgets::Label(box, "Ad", {-size.x * 0.5f + 16, size.y * 0.5f - 10}, {28, 16}, "Ad", 12)
            .color = {0.1f, 0.1f, 0.1f, 1.0f};
        AdWidgets::Label(box, "Text", {0, medium ? 40.0f : 0.0f}, {size.x - 40, 40},
                         "Houndtown Ads - sample banner", medium ? 22 : 18)
            .color = {0.15f, 0.2f, 0.45f, 1.0f};
    }
    auto* box =
        state.drawing->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
    box->anchoredPosition = CentreOn({1280.0f, 720.0f}, state.size, state.position);
}

}  // namespace adnet
