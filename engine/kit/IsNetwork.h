// The simulated IS network: started with an app key (8 to 32 hexadecimal digits). It serves an interstitial,
// loaded on request, and a rewarded video that keeps itself available: it loads at the start and again after
// each show or failed load. The game sets only the app key; the ads are here for whatever uses the network.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/kit/SimulatedAd.h"

namespace vellorin {

class IsNetwork;

class IsAd : public SimulatedAd {
public:
    struct Events {
        std::function<void()> ready;
        std::function<void(const std::string& message)> loadFailed;
        std::function<void()> opened;
        std::function<void(int amount, const std::string& type)> rewarded;
        std::function<void()> closed;
        std::function<void()> showFailed;
    };

    IsAd(AdLayer& layer, IsNetwork& network, bool rewarded);
    void load();
    bool show();

private:
    std::string refusal() const override;
    void loadSucceeded() override;
    void loadFailed(const std::string& message) override;
    void opened() override;
    void videoCompleted() override;
    void closed(bool early) override;
    void abandoned() override;
    void showFailed() override;
    const Events& events() const;
    void reloadIfRewarded(float delay);

    IsNetwork& network_;
};

class IsNetwork {
public:
    explicit IsNetwork(AdLayer& layer);

    IsAd::Events interstitialEvents;
    IsAd::Events rewardedVideoEvents;

    // A malformed key leaves the network unstarted.
    void start(const std::string& appKey);
    bool started() const { return started_; }
    const std::string& appKey() const { return appKey_; }

    void loadInterstitial();
    bool isInterstitialReady() const;
    void showInterstitial();
    bool isRewardedVideoAvailable() const;
    void showRewardedVideo();

private:
    AdLayer& layer_;
    bool started_ = false;
    std::string appKey_;
    std::shared_ptr<IsAd> interstitial_;
    std::shared_ptr<IsAd> rewarded_;
};

} // namespace vellorin
