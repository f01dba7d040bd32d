/*
 * Runs one ad through its states: startLoad() sets a clock, advanceLoad() counts it down and
 * settles on loaded or failed, and present() and endShow() bracket a full-screen show. Subclasses
 * hear of the load's outcome through the loadSucceeded() and loadFailed() hooks.
 */
#include "engine/kit/SimulatedAd.h"

#include <utility>

#include "engine/kit/AdLayer.h"

namespace vellorin {

bool hasIdFormat(std::string_view id, std::string_view prefix) {
    // The prefix alone is refused: with the prefix "net-", "net-a1" passes, but "net-" and
    // "net-A1" do not.
    if (id.size() <= prefix.size() || !id.starts_with(prefix)) return false;
    for (char c : id.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

SimulatedAd::SimulatedAd(AdLayer& layer, AdNetworkCode network, std::string kind, std::string unitId,
                         AdFormat format, bool video)
    : layer_(layer), network_(network), kind_(std::move(kind)), unitId_(std::move(unitId)), format_(format),
      video_(video) {}

const AdBehaviour& SimulatedAd::behaviour() const { return layer_.settings().behaviour(network_, kind_); }

PixelRect SimulatedAd::placement(const Screen& screen) const { return {0, 0, screen.width, screen.height}; }

void SimulatedAd::startLoad() {
    if (state_ == State::Destroyed || state_ == State::Showing) return;
    // A loaded ad that starts again gives up its loaded state and has to wait out the full time.
    state_ = State::Loading;
    loadLeft_ = behaviour().loadSeconds;
}

bool SimulatedAd::present() {
    if (state_ != State::Loaded || format_ == AdFormat::Banner || format_ == AdFormat::RectangleBanner) return false;
    state_ = State::Showing;
    // shared_from_this() needs the ad to be owned by a std::shared_ptr already.
    layer_.present(shared_from_this());
    return true;
}

void SimulatedAd::markDestroyed() { state_ = State::Destroyed; }

// The answer comes on the frame the load time runs out: refused for a bad id or an unstarted network, else
// filled by the configured rate.
void SimulatedAd::advanceLoad(float seconds) {
    if (state_ != State::Loading) return;
    loadLeft_ -= seconds;
    if (loadLeft_ > 1e-4f) return; // frame steps add up a rounding error short of the mark
    const std::string refused = refusal();
    if (refused.empty() && layer_.drawFill(behaviour().fillRate)) {
        // Set before the hook runs, so a hook that starts another load does not have its new state
        // overwritten.
        state_ = State::Loaded;
        layer_.record(std::string(adNetworkName(network_)) + " " + kind_ + " loaded");
        loadSucceeded();
        return;
    }
    state_ = State::Failed;
    const std::string message = refused.empty() ? behaviour().failureMessage : refused;
    layer_.record(std::string(adNetworkName(network_)) + " " + kind_ + " failed: " + message);
    loadFailed(message);
}

void SimulatedAd::endShow() {
    // An ad destroyed while showing stays destroyed.
    if (state_ == State::Showing) state_ = State::Done;
}

} // namespace vellorin
