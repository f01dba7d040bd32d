/*
 * Simulates a video ad network with two placements, which initialize() creates and starts loading
 * once it gets a well-formed game id. Each placement keeps itself stocked: it loads again after a
 * show and retries after a failed load. show() hands the callback to a loaded placement, which
 * reports one result when the show ends, or answers Failed if none is ready.
 */
#include "engine/kit/UnNetwork.h"

#include <algorithm>

#include "engine/kit/AdLayer.h"

namespace vellorin {
namespace {

bool isGameId(const std::string& id) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return id.size() >= 5 && id.size() <= 10 && std::all_of(id.begin(), id.end(), digit);
}

} // namespace

const char* unShowResultName(UnShowResult result) {
    switch (result) {
    case UnShowResult::Finished: return "Finished";
    case UnShowResult::Skipped: return "Skipped";
    case UnShowResult::Failed: return "Failed";
    }
    return "?";
}

// The placement name serves as the ad's kind, which also selects its configured behaviour, and the
// game id as its unit id.
UnPlacement::UnPlacement(AdLayer& layer, UnNetwork& network, const std::string& placement, const std::string& gameId)
    : SimulatedAd(layer, AdNetworkCode::UN, placement, gameId,
                  placement == UnNetwork::rewardedPlacement ? AdFormat::RewardedVideo : AdFormat::Interstitial, true),
      network_(network) {}

void UnPlacement::load() { startLoad(); }

void UnPlacement::show(ResultCallback callback) {
    callback_ = std::move(callback);
    // The result is not looked at, so the ad must be loaded by now; UnNetwork::show() checks that
    // first.
    present();
}

std::string UnPlacement::refusal() const { return network_.isInitialized() ? "" : "UN was not initialized"; }

void UnPlacement::loadFailed(const std::string&) {
    // The placement may be gone when the delay ends. The weak pointer tells, and `this` is used
    // only while it has not expired.
    std::weak_ptr<SimulatedAd> self = weak_from_this();
    layer().after(behaviour().retrySeconds, [self, this] {
        if (!self.expired()) load();
    });
}

void UnPlacement::closed(bool early) { report(early ? UnShowResult::Skipped : UnShowResult::Finished); }
void UnPlacement::showFailed() { report(UnShowResult::Failed); }
void UnPlacement::abandoned() { report(UnShowResult::Skipped); }

// The callback belongs to this one show; the placement then loads its next ad.
void UnPlacement::report(UnShowResult result) {
    // Taken out of the member before the call, so no later report can fire it again.
    ResultCallback callback = std::exchange(callback_, {});
    fire(callback, result);
    // startLoad() ignores an ad that is still showing, so endShow() must have run before this for
    // the next load to begin.
    load();
}

UnNetwork::UnNetwork(AdLayer& layer) : layer_(layer) {}

void UnNetwork::initialize(const std::string& gameId) {
    layer_.record("UN initialize " + gameId);
    // A malformed id leaves the network uninitialized, and a later call with 5 to 10 digits can
    // still start it. Once started, further calls are only recorded.
    if (initialized_ || !isGameId(gameId)) return;
    initialized_ = true;
    for (const char* placement : {defaultPlacement, rewardedPlacement}) {
        std::shared_ptr<UnPlacement>& ad = slot(placement);
        ad = std::make_shared<UnPlacement>(layer_, *this, placement, gameId);
        layer_.adopt(ad);
        ad->load();
    }
}

// Any name but the rewarded one lands on video_, so names from callers go through find(), which
// rejects unknown ones.
std::shared_ptr<UnPlacement>& UnNetwork::slot(std::string_view placement) {
    return placement == rewardedPlacement ? rewarded_ : video_;
}

const std::shared_ptr<UnPlacement>* UnNetwork::find(std::string_view placement) const {
    if (placement == defaultPlacement) return &video_;
    if (placement == rewardedPlacement) return &rewarded_;
    return nullptr;
}

bool UnNetwork::isReady(std::string_view placement) const {
    const auto* ad = find(placement);
    // The slot exists before initialize() but holds no ad yet, hence the second check.
    return ad && *ad && (*ad)->isLoaded();
}

void UnNetwork::show(std::string_view placement, UnPlacement::ResultCallback callback) {
    layer_.record("UN show " + std::string(placement));
    if (!isReady(placement)) {
        layer_.record("UN " + std::string(placement) + " not ready");
        // Handed to the layer's timer so that the caller does not get its callback from inside
        // show().
        layer_.after(0.0f, [callback = std::move(callback)] { fire(callback, UnShowResult::Failed); });
        return;
    }
    (*find(placement))->show(std::move(callback));
}

} // namespace vellorin
