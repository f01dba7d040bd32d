/*
 * Simulates an ad network whose two ads come into being once start receives a well-formed key. The
 * SimulatedAd base reports loading and showing through overridden hooks, which IsAd turns into the
 * callbacks the network holds for that format. A rewarded video requests its own next load, while
 * an interstitial waits for loadInterstitial. Show requests made before a successful start are
 * still recorded and answered with showFailed.
 */
#include "engine/kit/IsNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/kit/AdLayer.h"

namespace vellorin {
namespace {

bool isAppKey(const std::string& key) {
    // The character test takes unsigned char because isxdigit is undefined for negative char
    // values.
    return key.size() >= 8 && key.size() <= 32 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

} // namespace

IsAd::IsAd(AdLayer& layer, IsNetwork& network, bool rewarded)
    : SimulatedAd(layer, AdNetworkCode::IS, rewarded ? "rewardedVideo" : "interstitial", network.appKey(),
                  rewarded ? AdFormat::RewardedVideo : AdFormat::Interstitial, rewarded),
      network_(network) {}

void IsAd::load() { startLoad(); }
bool IsAd::show() { return present(); }

const IsAd::Events& IsAd::events() const {
    return video() ? network_.rewardedVideoEvents : network_.interstitialEvents;
}

std::string IsAd::refusal() const { return network_.started() ? "" : "IS was not started"; }
void IsAd::loadSucceeded() { fire(events().ready); }

void IsAd::loadFailed(const std::string& message) {
    fire(events().loadFailed, message);
    reloadIfRewarded(behaviour().retrySeconds);
}

void IsAd::opened() { fire(events().opened); }
void IsAd::videoCompleted() { fire(events().rewarded, behaviour().rewardAmount, behaviour().rewardType); }

void IsAd::closed(bool) {
    fire(events().closed);
    reloadIfRewarded(0.0f);
}

// Ends like an ordinary close, with the same callback and reload; closed() ignores its flag.
void IsAd::abandoned() { closed(true); }

void IsAd::showFailed() {
    fire(events().showFailed);
    reloadIfRewarded(0.0f);
}

void IsAd::reloadIfRewarded(float delay) {
    if (!video()) return;
    // The weak handle lets a pending reload find out that the ad is gone and do nothing. It
    // depends on the ad being owned by a shared_ptr, as start arranges.
    std::weak_ptr<SimulatedAd> self = weak_from_this();
    layer().after(delay, [self, this] {
        if (!self.expired()) load();
    });
}

IsNetwork::IsNetwork(AdLayer& layer) : layer_(layer) {}

void IsNetwork::start(const std::string& appKey) {
    layer_.record("IS start " + appKey);
    // A repeated start is recorded but changes nothing, so the first accepted key stays in force.
    if (started_ || !isAppKey(appKey)) return;
    // Raised before the first load below, because refusal() returns an error text while it is
    // false.
    started_ = true;
    // Set before the ads are built, since the IsAd constructor hands appKey() to its base.
    appKey_ = appKey;
    interstitial_ = std::make_shared<IsAd>(layer_, *this, false);
    rewarded_ = std::make_shared<IsAd>(layer_, *this, true);
    layer_.adopt(interstitial_);
    layer_.adopt(rewarded_);
    rewarded_->load();
}

void IsNetwork::loadInterstitial() {
    layer_.record("IS interstitial load");
    if (interstitial_) interstitial_->load();
}

bool IsNetwork::isInterstitialReady() const { return interstitial_ && interstitial_->isLoaded(); }

void IsNetwork::showInterstitial() {
    layer_.record("IS interstitial show");
    // The failure is handed to the layer with zero delay instead of being fired directly from this
    // call.
    if (!interstitial_ || !interstitial_->show()) layer_.after(0.0f, [this] { fire(interstitialEvents.showFailed); });
}

bool IsNetwork::isRewardedVideoAvailable() const { return rewarded_ && rewarded_->isLoaded(); }

void IsNetwork::showRewardedVideo() {
    layer_.record("IS rewardedVideo show");
    if (!rewarded_ || !rewarded_->show()) layer_.after(0.0f, [this] { fire(rewardedVideoEvents.showFailed); });
}

} // namespace vellorin
