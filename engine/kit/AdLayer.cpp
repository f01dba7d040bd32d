/*
 * Runs simulated ads on frame time, from load through showing to their end. Each frame sampleInput
 * fires due timers, advances loads, then steps the full-screen presentations, which are held
 * strongly while ads_ keeps weak references. A presentation ends through finish, reached from
 * press, click and back or, when not interactive, from runHeadless; a failed show and a destroyed
 * ad are removed directly. Hooks on an ad can change these lists, so loops work on copies and look
 * presentations up by id.
 */
#include "engine/kit/AdLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/World.h"
#include "engine/kit/AmNetwork.h"
#include "engine/kit/FbNetwork.h"
#include "engine/kit/IsNetwork.h"
#include "engine/kit/SimulatedAd.h"
#include "engine/kit/UnNetwork.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {
namespace {

// Timers add up frame steps; a sum that lands a rounding error short of its mark still counts as there.
constexpr float slack = 1e-4f;

} // namespace

int adDensityFactor(float dpi) {
    const double x = static_cast<double>(dpi) / 160.0;
    if (!std::isfinite(x) || x <= 0.0) return 0;
    const double below = std::floor(x);
    const double rest = x - below;
    const bool up = rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0);
    return static_cast<int>(up ? below + 1.0 : below);
}

AdLayer& AdLayer::of(World& world) {
    if (auto* existing = world.service<AdLayer>()) return *existing;
    AdSettings settings;
    // Settings are read only when the service is first created; without a SceneManager the
    // defaults stand.
    if (auto* scenes = world.service<SceneManager>()) settings = AdSettings::load(scenes->contentRoot() / "ads");
    return world.addService(std::make_unique<AdLayer>(world, std::move(settings)));
}

AdLayer::AdLayer(World& world, AdSettings settings)
    : world_(world), settings_(std::move(settings)), random_(settings_.seed),
      am_(std::make_unique<AmNetwork>(*this)), un_(std::make_unique<UnNetwork>(*this)),
      fb_(std::make_unique<FbNetwork>(*this)), is_(std::make_unique<IsNetwork>(*this)) {}

AdLayer::~AdLayer() = default;

void AdLayer::configure(AdSettings settings) {
    settings_ = std::move(settings);
    // Restarts the random sequence, so the same settings give the same fill draws again.
    random_.reseed(settings_.seed);
}

const Screen& AdLayer::screen() const { return world_.screen(); }

std::vector<std::string> AdLayer::takeCalls() { return std::exchange(calls_, {}); }

void AdLayer::record(std::string call) { calls_.push_back(std::move(call)); }

// The id is given here, so an ad must be adopted before present copies it. The caller keeps
// ownership; once it lets go, the entry expires and is pruned in sampleInput.
void AdLayer::adopt(const std::shared_ptr<SimulatedAd>& ad) {
    ad->id_ = nextId_++;
    ads_.push_back(ad);
}

void AdLayer::after(float seconds, std::function<void()> action) { timers_.push_back({seconds, std::move(action)}); }

bool AdLayer::drawFill(float fillRate) {
    // The two certain cases take no random number, so they don't shift later draws.
    if (fillRate >= 1.0f) return true;
    if (fillRate <= 0.0f) return false;
    return random_.value() < fillRate;
}

void AdLayer::present(const std::shared_ptr<SimulatedAd>& ad) { presentations_.push_back({ad->id(), ad}); }

// Actions set up while the timers run wait for the next frame, so a zero delay never loops within one.
void AdLayer::runTimers(float seconds) {
    // Emptying timers_ first lets actions call after() without disturbing this loop. Unfinished
    // timers go back before any action runs.
    std::vector<Timer> running = std::exchange(timers_, {});
    std::vector<std::function<void()>> due;
    for (Timer& timer : running) {
        timer.left -= seconds;
        if (timer.left <= slack) due.push_back(std::move(timer.action));
        else timers_.push_back(std::move(timer));
    }
    for (auto& action : due) action();
}

void AdLayer::sampleInput(World& world) {
    const float seconds = world.time().unscaledDeltaTime;
    runTimers(seconds);
    std::vector<std::shared_ptr<SimulatedAd>> live;
    // Holding strong references for the whole pass keeps each ad alive even if a load hook drops
    // its last owner.
    for (const auto& weak : ads_)
        if (auto ad = weak.lock()) live.push_back(std::move(ad));
    for (const auto& ad : live) ad->advanceLoad(seconds);
    // An ad destroyed while on screen leaves without a closed or abandoned call.
    std::erase_if(presentations_, [](const Presentation& p) { return p.ad->isDestroyed(); });
    std::vector<std::uint64_t> shown;
    // Stepping by id survives hooks that add or remove presentations; one added during this pass
    // gets its first step next frame.
    for (const Presentation& p : presentations_) shown.push_back(p.id);
    for (std::uint64_t id : shown)
        if (Presentation* p = find(id)) advance(*p, seconds);
    std::erase_if(ads_, [](const std::weak_ptr<SimulatedAd>& weak) { return weak.expired(); });
}

AdLayer::Presentation* AdLayer::find(std::uint64_t id) {
    for (Presentation& p : presentations_)
        if (p.id == id) return &p;
    return nullptr;
}

// A hook may show or end other ads, so the presentation is looked up again after each one.
void AdLayer::advance(Presentation& shown, float seconds) {
    // Copied because removing entries or adding new ones can leave the reference dangling.
    const std::uint64_t id = shown.id;
    const std::shared_ptr<SimulatedAd> ad = shown.ad;
    const AdBehaviour& behaviour = ad->behaviour();
    // The first step only opens the ad. Elapsed time stays 0 until the next frame, so a long
    // opening frame doesn't eat into the video.
    if (!shown.started) {
        shown.started = true;
        // A failing outcome applies only to headless runs; an interactive one opens the ad
        // regardless.
        if (!interactive_ && behaviour.outcome == AdOutcome::Failed) {
            std::erase_if(presentations_, [&](const Presentation& p) { return p.id == id; });
            ad->endShow();
            record(std::string(adNetworkName(ad->network())) + " " + ad->kind() + " could not be shown");
            ad->showFailed();
            return;
        }
        ad->opened();
        return;
    }
    shown.elapsed += seconds;
    if (ad->video() && !shown.completed && shown.elapsed + slack >= behaviour.videoSeconds) {
        shown.completed = true;
        ad->videoCompleted();
    }
    if (Presentation* still = find(id); still && !interactive_) runHeadless(*still);
}

// Stands in for the user. With a 15 second video and a skip allowed after 5, a Skipped outcome
// ends at 5; other videos end in the frame they complete. If the skip time is beyond the video's
// length, completion comes first and counts as a close.
void AdLayer::runHeadless(Presentation& shown) {
    const AdBehaviour& behaviour = shown.ad->behaviour();
    if (!shown.ad->video()) {
        if (shown.elapsed + slack >= behaviour.showSeconds) finish(shown.id, true);
        return;
    }
    if (shown.completed) return finish(shown.id, true);
    if (behaviour.outcome == AdOutcome::Skipped &&
        shown.elapsed + slack >= std::min(behaviour.skipAfterSeconds, behaviour.videoSeconds))
        finish(shown.id, true);
}

void AdLayer::finish(std::uint64_t id, bool closedByButton) {
    Presentation* shown = find(id);
    if (!shown) return;
    const std::shared_ptr<SimulatedAd> ad = shown->ad;
    // Worked out before the erase, which invalidates the pointer.
    const bool early = ad->video() && !shown->completed;
    // The entry goes before the hooks run, so they no longer see this ad as showing and finishing
    // it again does nothing.
    std::erase_if(presentations_, [&](const Presentation& p) { return p.id == id; });
    ad->endShow();
    const std::string name = std::string(adNetworkName(ad->network())) + " " + ad->kind();
    if (closedByButton) {
        record(name + (early ? " skipped" : " closed"));
        ad->closed(early);
    } else {
        record(name + " window gone without a close");
        ad->abandoned();
    }
}

bool AdLayer::fullScreenAdShowing() const { return !presentations_.empty(); }

// Returns whether the control was accepted. Close and Skip obey the same flags the window sees,
// Back works at any time, and a click on the advert leaves the ad up. Banners accept only Advert,
// and only while visible.
bool AdLayer::press(std::uint64_t id, AdControl control) {
    if (Presentation* shown = find(id)) {
        const ShownAd view = describeShown(*shown);
        switch (control) {
        case AdControl::Close:
            if (!view.canClose) return false;
            finish(id, true);
            return true;
        case AdControl::Skip:
            if (!view.canSkip) return false;
            finish(id, true);
            return true;
        case AdControl::Back: finish(id, false); return true;
        case AdControl::Advert:
            record(view.network + " " + view.kind + " clicked");
            shown->ad->clicked();
            return true;
        }
        return false;
    }
    if (control != AdControl::Advert) return false;
    for (const ShownAd& banner : showing())
        if (banner.id == id && (banner.format == AdFormat::Banner || banner.format == AdFormat::RectangleBanner))
            for (const auto& weak : ads_)
                if (auto ad = weak.lock(); ad && ad->id() == id) {
                    record(banner.network + " " + banner.kind + " clicked");
                    ad->clicked();
                    return true;
                }
    return false;
}

bool AdLayer::click(float x, float y) {
    const std::vector<ShownAd> all = showing();
    // Goes backwards because showing() lists what is on top last. A full-screen ad takes every
    // click, even one outside its buttons, so nothing beneath it gets any.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const ShownAd& ad = *it;
        const bool fullScreen = ad.format == AdFormat::Interstitial || ad.format == AdFormat::RewardedVideo;
        if (fullScreen) {
            if (ad.canClose && ad.closeButton.contains(x, y)) return press(ad.id, AdControl::Close);
            if (ad.canSkip && ad.skipButton.contains(x, y)) return press(ad.id, AdControl::Skip);
            press(ad.id, AdControl::Advert);
            return true;
        }
        if (ad.rect.contains(x, y)) return press(ad.id, AdControl::Advert);
    }
    return false;
}

bool AdLayer::back() {
    if (presentations_.empty()) return false;
    return press(presentations_.back().id, AdControl::Back);
}

// On a 1280 by 720 screen the side is 720 / 12 = 60 and the margin 15, which puts the button at x
// 1205, y 15. The side never falls below 24 pixels.
PixelRect AdLayer::closeButton() const {
    const Screen& s = screen();
    const int side = std::max(24, std::min(s.width, s.height) / 12);
    return {s.width - side - side / 4, side / 4, side, side};
}

PixelRect AdLayer::skipButton() const {
    const Screen& s = screen();
    const int side = std::max(24, std::min(s.width, s.height) / 12);
    // Four sides wide, in the bottom right corner: at 1280 by 720 it is 240 by 60 at x 1025, y
    // 645.
    return {s.width - 4 * side - side / 4, s.height - side - side / 4, 4 * side, side};
}

ShownAd AdLayer::describeShown(const Presentation& shown) const {
    const SimulatedAd& ad = *shown.ad;
    ShownAd view;
    view.id = shown.id;
    view.network = adNetworkName(ad.network());
    view.kind = ad.kind();
    view.format = ad.format();
    view.unitId = ad.unitId();
    view.testAd = isTestId(ad.unitId());
    view.rect = ad.placement(screen());
    view.video = ad.video();
    view.elapsedSeconds = shown.elapsed;
    if (view.video) {
        const AdBehaviour& behaviour = ad.behaviour();
        view.videoSeconds = behaviour.videoSeconds;
        // A video can be skipped only before completion and closed only after it, so the two are
        // never offered together. Early on neither is.
        view.canSkip = !shown.completed && shown.elapsed + slack >= behaviour.skipAfterSeconds;
        view.skipButton = skipButton();
    }
    view.canClose = !view.video || shown.completed;
    view.closeButton = closeButton();
    return view;
}

std::vector<ShownAd> AdLayer::showing() const {
    std::vector<ShownAd> out;
    for (const auto& weak : ads_) {
        const auto ad = weak.lock();
        if (!ad || !ad->isLoaded() || !ad->bannerVisible()) continue;
        if (ad->format() != AdFormat::Banner && ad->format() != AdFormat::RectangleBanner) continue;
        ShownAd view;
        view.id = ad->id();
        view.network = adNetworkName(ad->network());
        view.kind = ad->kind();
        view.format = ad->format();
        view.unitId = ad->unitId();
        view.testAd = isTestId(ad->unitId());
        view.rect = ad->placement(screen());
        view.bannerPosition = ad->positionCode();
        out.push_back(std::move(view));
    }
    // Full-screen ads follow the banners, oldest first; click relies on this order.
    for (const Presentation& shown : presentations_) out.push_back(describeShown(shown));
    return out;
}

} // namespace vellorin
