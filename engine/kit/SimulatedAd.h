// One ad of a simulated network: it loads (after its configured time, filled or not), and a full-screen one is
// shown, runs and is closed, skipped or lost; a banner is on screen while it is loaded and visible. The ad
// layer moves every ad along once a frame and calls the hooks below from its frame step, so the networks'
// callbacks always arrive on the main loop, never inside the call that caused them. A destroyed ad is
// silent from then on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Screen.h"
#include "engine/kit/AdDisplay.h"
#include "engine/kit/AdSettings.h"

namespace vellorin {

class AdLayer;

class SimulatedAd : public std::enable_shared_from_this<SimulatedAd> {
public:
    // `video`: a full-screen ad that plays a video (countdown, skip, close) rather than a still picture.
    SimulatedAd(AdLayer& layer, AdNetworkCode network, std::string kind, std::string unitId, AdFormat format,
                bool video = false);
    virtual ~SimulatedAd() = default;
    SimulatedAd(const SimulatedAd&) = delete;
    SimulatedAd& operator=(const SimulatedAd&) = delete;

    // Given when the layer takes the ad in; it names the ad on screen.
    std::uint64_t id() const { return id_; }
    AdNetworkCode network() const { return network_; }
    const std::string& kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    AdFormat format() const { return format_; }
    bool video() const { return video_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isLoading() const { return state_ == State::Loading; }
    bool isShowing() const { return state_ == State::Showing; }
    bool isDestroyed() const { return state_ == State::Destroyed; }
    // A banner's own switch; it is on screen only while it is also loaded.
    bool bannerVisible() const { return visible_; }
    const AdBehaviour& behaviour() const;
    // Where it is drawn: full screen unless a banner says otherwise.
    virtual PixelRect placement(const Screen& screen) const;
    // A banner's position code, -1 for anything else.
    virtual int positionCode() const { return -1; }

protected:
    AdLayer& layer() const { return layer_; }
    // Starts a load, replacing one in flight. Nothing for a destroyed ad.
    void startLoad();
    // A loaded full-screen ad goes on screen; false, and nothing shown, when it is not loaded.
    bool present();
    void setBannerVisible(bool visible) { visible_ = visible; }
    // Stops loading and showing for good.
    void markDestroyed();
    void setUnitId(std::string unitId) { unitId_ = std::move(unitId); }
    // Why a request cannot be served (a malformed id, a network that was not started); empty when it can.
    virtual std::string refusal() const { return {}; }

    virtual void loadSucceeded() = 0;
    virtual void loadFailed(const std::string& message) = 0;
    virtual void opened() {}
    virtual void videoCompleted() {}
    // By its close button (early: before its video was over, which is the skip button).
    virtual void closed(bool early) { (void)early; }
    // The ad's window went away without its close button.
    virtual void abandoned() {}
    virtual void showFailed() {}
    virtual void clicked() {}

private:
    friend class AdLayer;
    enum class State { Idle, Loading, Loaded, Failed, Showing, Done, Destroyed };

    // Called by the layer: the load clock, and the ends of a full-screen show.
    void advanceLoad(float seconds);
    void endShow();

    AdLayer& layer_;
    std::uint64_t id_ = 0;
    AdNetworkCode network_;
    std::string kind_;
    std::string unitId_;
    AdFormat format_;
    bool video_;
    State state_ = State::Idle;
    float loadLeft_ = 0.0f;
    bool visible_ = true;
};

// Calls a network callback if the game attached one.
template <class Signature, class... Args>
void fire(const std::function<Signature>& handler, Args&&... args) {
    if (handler) handler(std::forward<Args>(args)...);
}

// Ids of the simulated networks: a network prefix, then letters, digits and dashes.
bool hasIdFormat(std::string_view id, std::string_view prefix);

} // namespace vellorin
