// The simulated AM network: started with an application id, it serves banners (full-width adaptive or of a
// custom size, at a position code or a screen point), interstitials with or without video, and one shared
// rewarded video. A banner of a size that cannot be made, or placed off the screen, is refused with an
// std::invalid_argument; showing or hiding a destroyed banner throws std::logic_error. Ids have the network's
// own format: "am-app-..." for the application, "am-unit-..." for ad units; a request with a malformed id, or
// before the start, fails with a message saying so.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/kit/SimulatedAd.h"

namespace vellorin {

// Screen-position codes of AM banners.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// Banner sizes in size units (pixels are units × adDensityFactor). The full-width adaptive size spans the
// screen and picks its height from the width.
struct AdSize {
    int width = 0;
    int height = 0;
    bool fullWidth = false;
    static AdSize fullWidthAdaptive() { return {0, 0, true}; }
};

class AmNetwork;

// What a banner or an interstitial tells the game.
struct AmAdHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

class AmBanner : public SimulatedAd {
public:
    using Handlers = AmAdHandlers;
    Handlers handlers;

    AmBanner(AdLayer& layer, AmNetwork& network, std::string unitId, AdSize size);
    // Sends an ad request; the banner is on screen once loaded, unless hidden.
    void loadAd();
    void show();
    void hide();
    void destroy();

    AdSize size() const { return size_; }
    PixelRect placement(const Screen& screen) const override;
    int positionCode() const override { return atPoint_ ? -1 : static_cast<int>(position_); }

private:
    friend class AmNetwork;
    std::string refusal() const override;
    void loadSucceeded() override;
    void loadFailed(const std::string& message) override;
    void clicked() override;

    AmNetwork& network_;
    AdSize size_;
    AdPosition position_ = AdPosition::Top;
    bool atPoint_ = false;
    int x_ = 0; // size units from the top left, when placed at a point
    int y_ = 0;
};

class AmInterstitial : public SimulatedAd {
public:
    using Handlers = AmAdHandlers;
    Handlers handlers;

    AmInterstitial(AdLayer& layer, AmNetwork& network, std::string unitId, bool video);
    void loadAd();
    // Shows it if loaded; nothing otherwise.
    void show();
    void destroy();

private:
    std::string refusal() const override;
    void loadSucceeded() override;
    void loadFailed(const std::string& message) override;
    void opened() override;
    void closed(bool early) override;
    void clicked() override;

    AmNetwork& network_;
};

// The network's one rewarded video: each request names the unit to load from.
class AmRewardedVideo : public SimulatedAd {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> started;
        std::function<void(int amount, const std::string& type)> rewarded;
        std::function<void()> closed;
        std::function<void()> leavingApplication;
    };
    Handlers handlers;

    AmRewardedVideo(AdLayer& layer, AmNetwork& network);
    void loadAd(const std::string& unitId);
    void show();

private:
    std::string refusal() const override;
    void loadSucceeded() override;
    void loadFailed(const std::string& message) override;
    void opened() override;
    void videoCompleted() override;
    void closed(bool early) override;
    void clicked() override;

    AmNetwork& network_;
};

class AmNetwork {
public:
    explicit AmNetwork(AdLayer& layer);

    void start(const std::string& appId);
    bool started() const { return started_; }

    std::shared_ptr<AmBanner> createBanner(const std::string& unitId, AdSize size, AdPosition position);
    // At a screen point in size units from the top left.
    std::shared_ptr<AmBanner> createBanner(const std::string& unitId, AdSize size, int x, int y);
    std::shared_ptr<AmInterstitial> createInterstitial(const std::string& unitId, bool video);
    AmRewardedVideo& rewardedVideo() { return *rewarded_; }

    // Why an ad of this unit cannot be served now; empty when it can.
    std::string refusal(const std::string& unitId) const;

private:
    AdLayer& layer_;
    bool started_ = false;
    std::string appId_;
    std::shared_ptr<AmRewardedVideo> rewarded_;
};

} // namespace vellorin
