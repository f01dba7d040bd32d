/*
 * Simulates one ad network by turning the events of a SimulatedAd into the callbacks a game would
 * get from it. FbNetwork makes the ads and hands them to the ad layer, and each ad looks back at
 * the network to learn whether it was initialized. Ad events pass through deliver, so a receiver
 * has to be registered before load for the first callback to arrive.
 */
#include "engine/kit/FbNetwork.h"

#include "engine/base/GameObject.h"
#include "engine/kit/AdLayer.h"

namespace vellorin {

FbAd::FbAd(AdLayer& layer, FbNetwork& network, std::string placementId, bool rewarded)
    : SimulatedAd(layer, AdNetworkCode::FB, rewarded ? "rewardedVideo" : "interstitial", std::move(placementId),
                  rewarded ? AdFormat::RewardedVideo : AdFormat::Interstitial, rewarded),
      network_(network) {}

void FbAd::registerReceiver(GameObject& receiver) { receiver_ = &receiver; }

void FbAd::load() {
    layer().record("FB " + kind() + " load " + unitId());
    startLoad();
}

bool FbAd::show() {
    layer().record("FB " + kind() + " show");
    return present();
}

void FbAd::dispose() {
    layer().record("FB " + kind() + " dispose");
    markDestroyed();
}

std::string FbAd::refusal() const {
    // Asked first, so before initialization this reason is given even for a malformed id.
    if (!network_.isInitialized()) return "FB ad utility was not initialized";
    if (!hasIdFormat(unitId(), "fb-pl-")) return "Invalid placement id \"" + unitId() + "\"";
    return {};
}

// Callbacks go to the receiver object; with none (or once it is gone) they are dropped.
void FbAd::deliver(const std::function<void()>& callback) {
    if (!receiver_) return layer().record("FB " + kind() + " callback dropped: no receiver");
    fire(callback);
}

void FbAd::loadSucceeded() { deliver(callbacks.loaded); }
void FbAd::loadFailed(const std::string& message) {
    // deliver tests for the receiver, and the inner fire passes on the message, which deliver's
    // own signature has no room for.
    deliver([&] { fire(callbacks.failed, message); });
}
void FbAd::opened() { deliver(callbacks.impression); }
void FbAd::videoCompleted() { deliver(callbacks.serverValidated); }

void FbAd::closed(bool early) {
    // A video closed early reports the failed validation before the close, so the game knows the
    // outcome when closed arrives.
    if (early && video()) deliver(callbacks.serverFailed);
    deliver(callbacks.closed);
}

void FbAd::abandoned() { deliver(callbacks.windowDestroyed); }
// There is no callback for a failed show, so it is reported like an abandoned window.
void FbAd::showFailed() { deliver(callbacks.windowDestroyed); }
void FbAd::clicked() { deliver(callbacks.click); }

FbNetwork::FbNetwork(AdLayer& layer) : layer_(layer) {}

void FbNetwork::initialize() {
    layer_.record("FB initialize");
    initialized_ = true;
}

std::shared_ptr<FbAd> FbNetwork::createInterstitial(const std::string& placementId) {
    return create(placementId, false);
}

std::shared_ptr<FbAd> FbNetwork::createRewardedVideo(const std::string& placementId) {
    return create(placementId, true);
}

std::shared_ptr<FbAd> FbNetwork::create(const std::string& placementId, bool rewarded) {
    auto ad = std::make_shared<FbAd>(layer_, *this, placementId, rewarded);
    layer_.record("FB " + ad->kind() + " create " + placementId);
    layer_.adopt(ad);
    return ad;
}

} // namespace vellorin
