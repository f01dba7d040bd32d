// The one ad manager of the process: every scene reaches it through Instance and calls its operations at
// fixed moments (banners at screen changes, full-screen ads at pause and mission end, the rewarded respawn
// video) and reports analytics events through it. Its object survives scene loads; a second manager that a
// later scene brings along removes itself, and only the first one ever created starts the networks.
//
// Each show operation picks its network in a fixed order of preference and falls back, asks for a load, or
// does nothing; none reports an error or waits. Loads that fail are retried by delayed calls of the load
// operations by name. A rewarded video that earns its reward is handed to the game (the running mission
// respawns the player).
#pragma once

#include <memory>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Ref.h"
#include "engine/kit/AdSettings.h"

namespace vellorin {

class AdLayer;
class AmBanner;
class AmInterstitial;
class AmRewardedVideo;
class AnalyticsSink;
class FbAd;

enum class AdsType { TestAds = 0, LiveAds = 1 };

// The ids are the scene's own fields, by the names the settings file gives them.
class adsManager : public Component, public AdIdSet {
public:
    static void describe(Describe<adsManager>& d);

    static inline Ref<adsManager> _instance; // the registered manager of the process
    static inline bool init_once = true;     // the ad networks are started by the first manager only
    // What an earned reward does; the game sets it once at start-up.
    static inline void (*rewardEarned)() = nullptr;

    // The registered manager; when none is, the first one in the loaded scenes becomes it and is kept across
    // loads. Null in a world that holds no manager at all (a mission started on its own): callers skip.
    static adsManager* Instance(World& world);

    // Scene settings. With TestAds every id below is replaced by the test set of content/ads/ids.json when
    // the manager is created; with LiveAds the scene's ids are used, and ids it leaves empty come from the
    // live set there.
    AdsType adsType = AdsType::TestAds;
    bool isDebugLog = false;  // a debug line per analytics event and start-up step
    int BannerPosition = 0;   // top 0, bottom 1, top-left 2, top-right 3, bottom-left 4, bottom-right 5, centre 6

    // Run-time state.
    std::shared_ptr<AmBanner> myBannerView;
    std::shared_ptr<AmBanner> RectBannerView;
    std::shared_ptr<AmInterstitial> myInterstitialAd;
    std::shared_ptr<AmInterstitial> myInterstitialWithOutVideoAd;
    AmRewardedVideo* rewardBasedVideo = nullptr; // the AM network's one shared rewarded video
    std::shared_ptr<FbAd> interstitialAdFB;
    std::shared_ptr<FbAd> rewardedVideoAdFB;
    bool showAMInsterstitial = false; // show the AM interstitial with video as soon as its load completes
    bool isFBIntLoaded = false;
    bool didFBIntClose = false;
    bool isLoaded = false; // the FB rewarded video
    bool didClose = false;
    int dependencyStatus; // of the analytics service; unavailable until its check has answered

    adsManager();
    void Awake() override;

    // Banners.
    void showBanner();
    void hideBanner();
    void ShowRectBanner();
    void HideRectBanner();
    // Full-screen ads.
    void showInterstitial();
    void ShowAMInterstitial();
    void ShowUNInterstitial();
    void showISInterstitial();
    void ShowAM_FBInterstitial();
    void ShowFBInterstitial();
    void ShowInterstitialWithOutVideo();
    void ShowUNADS();
    void levelfailed();
    void Levelcomplete();
    void Levelpaused();
    void onLoadingScene();
    // Rewarded videos; the respawn follows only when one earns its reward.
    void ShowRewardedUNADS();
    void ShowRewardedVideoAd();
    void ShowAMVideoAd();
    void ShowFBRewardedVideo();
    void showISRewardedAd();
    void GrantRewards();
    // Whether a rewarded video of any network is on screen now; the respawn offer waits for its end.
    bool rewardedVideoShowing() const;
    // Others.
    void destroyInterstitailAd();
    void nextScene();
    int bannerSizeToPixels(int size);
    int pixelsToBannerSize(int size);

    // Creating and requesting ads; the four that retry are also delayed-call targets.
    void LoadBannerView();
    void RequestRectBanner();
    void initAMInterstitial();
    void LoadInterstitialAd();
    void requestInterstitial();
    void RequestInterstitialWithoutVideo();
    void RequestRewardBasedVideo();
    void InitUNads();
    void LoadFBInterstitial();
    void LoadFBRewardedVideo();

    // Analytics.
    void LogEvent(std::string name);
    void LogEvent(std::string name, std::string parameterName, std::string parameterValue);
    void AnalyticsInitialization();

private:
    bool registered() const { return _instance == this; }
    AdLayer& layer() const;
    AnalyticsSink& analytics() const;
    void useConfiguredIds();
    void startNetworks();
    void attachRewardedVideoHandlers();
    void showUnDefaultIfReady();
    void dependenciesChecked(int status);
};

template <>
struct FieldCodec<AdsType> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, AdsType& out, FieldContext& ctx);
    static void encode(const AdsType& in, nlohmann::json& out);
};

} // namespace vellorin
