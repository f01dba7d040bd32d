// The ad layer of a world: the four simulated ad networks (AM, UN, FB, IS), their settings from content/ads/,
// and what their ads have on screen. Nothing goes over a network: loads take their configured time and fill
// or fail by their configured rate, drawn from the layer's own seeded generator. Once a frame, at the start
// of the frame, the layer moves loads and shown ads along on real time (ads run on while the game is paused)
// and delivers the networks' callbacks.
//
// A shown ad is plain state (showing()) that the window draws and clicks (click, press). Headless, nobody
// clicks: a shown ad ends as its settings say (watched, skipped or failed). The window switches that off
// with setInteractive(true), and then the player's clicks end it.
//
// Every call the game makes on a network is noted in calls(), so runs and tests can tell what was asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Service.h"
#include "engine/kit/AdDisplay.h"
#include "engine/kit/AdSettings.h"

namespace vellorin {

class AmNetwork;
class FbNetwork;
class IsNetwork;
class SimulatedAd;
class UnNetwork;
class World;
struct Screen;

// Banner sizes are in size units; on screen one unit is this many pixels: dots per inch / 160, rounded to the
// nearest whole number with halves going to the even neighbour.
int adDensityFactor(float dpi);

class AdLayer : public Service {
public:
    // The world's layer; a new one reads its settings from the scene manager's content folder (ads/).
    static AdLayer& of(World& world);
    AdLayer(World& world, AdSettings settings);
    ~AdLayer() override;
    AdLayer(const AdLayer&) = delete;
    AdLayer& operator=(const AdLayer&) = delete;

    // New settings (tests set them exactly); the fill generator starts again from their seed.
    void configure(AdSettings settings);
    const AdSettings& settings() const { return settings_; }
    bool isTestId(const std::string& id) const { return settings_.testIds.contains(id); }

    AmNetwork& am() { return *am_; }
    UnNetwork& un() { return *un_; }
    FbNetwork& fb() { return *fb_; }
    IsNetwork& is() { return *is_; }

    // What is on screen, banners first, then full-screen ads in the order they came up (the last on top).
    std::vector<ShownAd> showing() const;
    bool fullScreenAdShowing() const;
    // Presses a control of a shown ad; false when that ad is gone or the control is not offered now.
    bool press(std::uint64_t id, AdControl control);
    // A click at a screen point (pixels, origin top left): the top ad's buttons, else its picture. True when
    // an ad took it; a full-screen ad takes every click.
    bool click(float x, float y);
    // The back key: the top full-screen ad's window goes away without its close button. False without one.
    bool back();
    void setInteractive(bool interactive) { interactive_ = interactive; }
    bool interactive() const { return interactive_; }

    const std::vector<std::string>& calls() const { return calls_; }
    std::vector<std::string> takeCalls();

    void sampleInput(World& world) override;

    // For the networks.
    void record(std::string call);
    void adopt(const std::shared_ptr<SimulatedAd>& ad);
    // Runs `action` from the frame step `seconds` of real time from now (0: the next frame).
    void after(float seconds, std::function<void()> action);
    bool drawFill(float fillRate);
    void present(const std::shared_ptr<SimulatedAd>& ad);
    const Screen& screen() const;

private:
    struct Presentation {
        std::uint64_t id = 0;
        std::shared_ptr<SimulatedAd> ad;
        float elapsed = 0.0f;
        bool started = false;
        bool completed = false;
    };
    struct Timer {
        float left;
        std::function<void()> action;
    };

    void runTimers(float seconds);
    void advance(Presentation& shown, float seconds);
    void runHeadless(Presentation& shown);
    void finish(std::uint64_t id, bool closedByButton);
    Presentation* find(std::uint64_t id);
    ShownAd describeShown(const Presentation& shown) const;
    PixelRect closeButton() const;
    PixelRect skipButton() const;

    World& world_;
    AdSettings settings_;
    Random random_;
    bool interactive_ = false;
    std::vector<std::weak_ptr<SimulatedAd>> ads_;
    std::vector<Presentation> presentations_;
    std::vector<Timer> timers_;
    std::vector<std::string> calls_;
    std::uint64_t nextId_ = 1;
    std::unique_ptr<AmNetwork> am_;
    std::unique_ptr<UnNetwork> un_;
    std::unique_ptr<FbNetwork> fb_;
    std::unique_ptr<IsNetwork> is_;
};

} // namespace vellorin
