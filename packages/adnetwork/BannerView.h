#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "packages/adnetwork/AdError.h"
#include "packages/adnetwork/FullScreenAd.h"

namespace engine {
class GameObject;
}

namespace adnet {

// Banner sizes in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
};

// Where a banner sits: the network's position codes.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// A banner view: made with its unit id, size and position, loaded with a request, then shown
// and hidden as the game likes. While shown and loaded it is drawn at its position on a root
// canvas of its own (ObjectName) above the game's screens. Events come on the
// network's thread.
class BannerView {
  public:
    BannerView(std::string unitId, AdSize size, int position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(int position);
    void Destroy();

    bool loaded() const { return state_->loaded; }
    bool visible() const { return state_->visible; }
    bool drawn() const;
    int position() const { return state_->position; }
    const std::string& unitId() const { return state_->unitId; }
    std::string GetResponseInfo() const;

    // Its events; bind them on the main thread before loading. They live with the view's
    // shared state, so an answer still on its way to a destroyed view reaches nothing.
    struct Events {
        std::function<void()> OnBannerAdLoaded;
        std::function<void(AdError)> OnBannerAdLoadFailed;
        std::function<void(AdValue)> OnAdPaid;
        std::function<void()> OnAdImpressionRecorded;
        std::function<void()> OnAdClicked;
        std::function<void()> OnAdFullScreenContentOpened;
        std::function<void()> OnAdFullScreenContentClosed;
    };
    Events& events() { return state_->events; }

    // The drawn banner's root object: "Banner:" and the unit id with '-' for '/'.
    static std::string ObjectName(const std::string& unitId);
    // The canvas point (0..1 each way) a banner at `position` is anchored to, by its own
    // matching point.
    static engine::Vector2 AnchorOf(int position);

  private:
    // What the network's scheduled work may still reach after the view is gone.
    struct State {
        std::string unitId;
        AdSize size;
        int position = 0;
        bool loaded = false;
        bool visible = true;
        std::atomic<bool> destroyed = false;
        engine::GameObject* drawing = nullptr;
        Events events;
    };
    void Redraw();
    static void Redraw(State& state);

    std::shared_ptr<State> state_;
};

}  // namespace adnet
