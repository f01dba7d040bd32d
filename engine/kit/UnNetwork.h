// The simulated UN network: started once with a game id (5 to 10 digits), it loads its own ads, one per
// placement: the default placement "video" (a video interstitial) and "rewardedVideo". A placement reloads
// by itself after each show and retries a failed load after its retry time. A show reports how it ended to
// its optional result callback: finished (watched to the end), skipped, or failed (nothing ready, or the
// video could not play).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/kit/SimulatedAd.h"

namespace vellorin {

enum class UnShowResult { Finished, Skipped, Failed };
const char* unShowResultName(UnShowResult result);

class UnNetwork;

class UnPlacement : public SimulatedAd {
public:
    using ResultCallback = std::function<void(UnShowResult)>;
    UnPlacement(AdLayer& layer, UnNetwork& network, const std::string& placement, const std::string& gameId);
    void load();
    void show(ResultCallback callback);

private:
    std::string refusal() const override;
    void loadSucceeded() override {}
    void loadFailed(const std::string& message) override;
    void closed(bool early) override;
    void showFailed() override;
    void abandoned() override;
    void report(UnShowResult result);

    UnNetwork& network_;
    ResultCallback callback_;
};

class UnNetwork {
public:
    static constexpr const char* defaultPlacement = "video";
    static constexpr const char* rewardedPlacement = "rewardedVideo";

    explicit UnNetwork(AdLayer& layer);

    // Starts once; a malformed game id leaves the network unstarted.
    void initialize(const std::string& gameId);
    bool isInitialized() const { return initialized_; }
    bool isReady(std::string_view placement = defaultPlacement) const;
    // Shows the placement if it is ready; otherwise the callback hears "failed" on the next frame.
    void show(std::string_view placement = defaultPlacement, UnPlacement::ResultCallback callback = {});

private:
    std::shared_ptr<UnPlacement>& slot(std::string_view placement);
    const std::shared_ptr<UnPlacement>* find(std::string_view placement) const;

    AdLayer& layer_;
    bool initialized_ = false;
    std::shared_ptr<UnPlacement> video_;
    std::shared_ptr<UnPlacement> rewarded_;
};

} // namespace vellorin
