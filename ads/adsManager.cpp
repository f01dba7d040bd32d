// Registration of the single manager, its show rules over the ad layer, the reward and the event log.
#include "ads/adsManager.h"

#include <memory>

#include "core/GameController.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/AdLayer.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin {

void adsManager::describe(Describe<adsManager>& d) {
    d.field<&adsManager::isDebugLog>("isDebugLog")
        .op<&adsManager::showBanner>("showBanner")
        .op<&adsManager::hideBanner>("hideBanner")
        .op<&adsManager::ShowRectBanner>("ShowRectBanner")
        .op<&adsManager::HideRectBanner>("HideRectBanner")
        .op<&adsManager::showInterstitial>("showInterstitial")
        .op<&adsManager::ShowAMInterstitial>("ShowAMInterstitial")
        .op<&adsManager::ShowInterstitialWithOutVideo>("ShowInterstitialWithOutVideo")
        .op<&adsManager::ShowFBInterstitial>("ShowFBInterstitial")
        .op<&adsManager::ShowRewardedUNADS>("ShowRewardedUNADS")
        .op<&adsManager::GrantRewards>("GrantRewards")
        .op<&adsManager::LogEvent>("LogEvent");
}

adsManager* adsManager::Instance(World& world) {
    if (_instance) return _instance.get();
    adsManager* found = world.findObjectOfType<adsManager>();
    if (!found) return nullptr;
    _instance = found;
    world.dontDestroyOnLoad(found->gameObject());
    return found;
}

void adsManager::Awake() {
    if (_instance && !registered()) {
        gameObject().destroy(); // the first manager keeps serving
        return;
    }
    _instance = this;
    world().dontDestroyOnLoad(gameObject());
    if (init_once) {
        init_once = false;
        startNetworks();
    }
}

// Every kind starts loading once, so the first shows of the game find something ready.
void adsManager::startNetworks() {
    AdLayer& ads = layer();
    ads.request(AdKind::Interstitial);
    ads.request(AdKind::InterstitialWithoutVideo);
    ads.request(AdKind::Banner);
    ads.request(AdKind::RewardedVideo);
    ads.request(AdKind::RectBanner);
    ads.hide(AdKind::RectBanner); // prepared hidden until asked for
}

void adsManager::Update() {
    if (!registered() || !showAMInsterstitial || !layer().isLoaded(AdKind::Interstitial)) return;
    showAMInsterstitial = false;
    layer().show(AdKind::Interstitial);
}

AdLayer& adsManager::layer() const { return AdLayer::of(world()); }

void adsManager::showBanner() { layer().request(AdKind::Banner); }

void adsManager::hideBanner() { layer().hide(AdKind::Banner); }

void adsManager::ShowRectBanner() {
    if (layer().isLoaded(AdKind::RectBanner)) layer().show(AdKind::RectBanner);
    else layer().request(AdKind::RectBanner);
}

void adsManager::HideRectBanner() { layer().hide(AdKind::RectBanner); }

void adsManager::showInterstitial() {
    if (layer().isLoaded(AdKind::Interstitial)) layer().show(AdKind::Interstitial);
}

void adsManager::ShowAMInterstitial() {
    if (layer().isLoaded(AdKind::Interstitial)) return layer().show(AdKind::Interstitial);
    showAMInsterstitial = true;
    layer().request(AdKind::Interstitial);
}

void adsManager::ShowInterstitialWithOutVideo() {
    if (layer().isLoaded(AdKind::InterstitialWithoutVideo)) layer().show(AdKind::InterstitialWithoutVideo);
}

void adsManager::ShowFBInterstitial() {
    if (layer().isLoaded(AdKind::Interstitial)) layer().show(AdKind::Interstitial);
    else ShowInterstitialWithOutVideo();
}

void adsManager::ShowRewardedUNADS() {
    if (!layer().isLoaded(AdKind::RewardedVideo)) return;
    // One reward per video, however often the network reports the end of it.
    auto rewarded = std::make_shared<bool>(false);
    Ref<adsManager> self(this);
    layer().showRewarded([self, rewarded](RewardedResult result) {
        const std::string name = rewardedResultName(result);
        Log::info(name);
        if (result != RewardedResult::Finished) return Log::info("No award given. Result was :: " + name);
        Log::info("Watched full Video . Result was :: " + name);
        if (*rewarded || !self) return;
        *rewarded = true;
        self->GrantRewards();
    });
}

void adsManager::GrantRewards() {
    Log::info("==============  Reward  ===============");
    if (GameController::instance) GameController::instance->respawnReward();
}

void adsManager::LogEvent(std::string name) {
    AnalyticsSink::of(world()).record(name);
    if (isDebugLog) Log::info("Logging an Event: " + name);
}

} // namespace vellorin
