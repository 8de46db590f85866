#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"
#include "engine/waiting/Routine.h"

// The cross-promotion feed: the maker's other games, each with a picture and a link, fetched
// once per launch and kept for every tile of every scene. The entries come from the feed file
// the scene names (content/promotion/feed.json ships); an entry with web addresses is
// downloaded, one without takes its link and a drawn picture from the file itself.
class ZVK_cpManager : public engine::Component {
  public:
    struct Links {
        std::string name;
        std::string TextUrl;
        std::string ImageUrl;
        std::string Link;
        std::shared_ptr<engine::Texture2D> CpTexture;
    };

    static inline ZVK_cpManager* instance = nullptr;
    static constexpr size_t kMaxPictureBytes = 2u << 20;
    static constexpr size_t kMaxLinkBytes = 4096;

    std::string feedFile = "promotion/feed.json";  // content-relative, or absolute
    int requestTimeoutSeconds = 10;
    bool isAdBackendCall = false;
    std::string AdsStatusLink;
    std::string bannerAdLink;
    std::string getAdsStatus;
    std::string getBannerStatus;
    float AdsVersionID = 0.0f;
    float versionID = 0.0f;

    std::vector<Links>& links() { return _links; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One download of an entry's picture or link text, for the manager and the tiles alike;
    // failures are logged and leave the field empty.
    static engine::Routine FetchTexture(std::string url, int timeoutSeconds,
                                        std::shared_ptr<engine::Texture2D>& out);
    static engine::Routine FetchText(std::string url, int timeoutSeconds, std::string& out);

  private:
    void LoadFeed();
    engine::Routine GetTexture();
    engine::Routine GetText();
    static engine::Routine GetStatusText(std::string url, std::string& out);
    engine::Routine checkAdsStatus();
    engine::Routine checkBannerAds();

    std::vector<Links> _links;
};
