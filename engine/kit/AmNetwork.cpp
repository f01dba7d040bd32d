#include "engine/kit/AmNetwork.h"

#include <algorithm>
#include <stdexcept>

#include "engine/kit/AdLayer.h"

namespace vellorin {
namespace {

constexpr int adaptiveMinHeight = 50; // size units
constexpr int adaptiveMaxHeight = 90;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

void checkSize(AdSize size) {
    if (!size.fullWidth && (size.width <= 0 || size.height <= 0))
        throw std::invalid_argument("a banner of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                                    " size units cannot be made");
}

} // namespace

// --- banner ------------------------------------------------------------------------------------------------

AmBanner::AmBanner(AdLayer& layer, AmNetwork& network, std::string unitId, AdSize size)
    : SimulatedAd(layer, AdNetworkCode::AM, size.fullWidth ? "banner" : "rectBanner", std::move(unitId),
                  size.fullWidth ? AdFormat::Banner : AdFormat::RectangleBanner),
      network_(network), size_(size) {}

void AmBanner::loadAd() {
    layer().record("AM " + kind() + " request " + unitId());
    startLoad();
}

// A destroyed banner cannot be used again; the network says so loudly.
void AmBanner::show() {
    if (isDestroyed()) throw std::logic_error("the " + kind() + " " + unitId() + " was destroyed");
    layer().record("AM " + kind() + " show");
    setBannerVisible(true);
}

void AmBanner::hide() {
    if (isDestroyed()) throw std::logic_error("the " + kind() + " " + unitId() + " was destroyed");
    layer().record("AM " + kind() + " hide");
    setBannerVisible(false);
}

void AmBanner::destroy() {
    layer().record("AM " + kind() + " destroy");
    markDestroyed();
}

std::string AmBanner::refusal() const { return network_.refusal(unitId()); }
void AmBanner::loadSucceeded() { fire(handlers.loaded); }
void AmBanner::loadFailed(const std::string& message) { fire(handlers.failedToLoad, message); }

// A click opens the advert and leaves the game; the player comes back at once here.
void AmBanner::clicked() {
    fire(handlers.opening);
    fire(handlers.leavingApplication);
    fire(handlers.closed);
}

PixelRect AmBanner::placement(const Screen& screen) const {
    const int f = std::max(1, adDensityFactor(screen.dpi));
    int width = size_.width * f;
    int height = size_.height * f;
    if (size_.fullWidth) {
        width = screen.width;
        height = std::clamp(screen.width / f / 8, adaptiveMinHeight, adaptiveMaxHeight) * f;
    }
    if (atPoint_) return {x_ * f, y_ * f, width, height};
    const int left = 0, centreX = (screen.width - width) / 2, right = screen.width - width;
    const int top = 0, centreY = (screen.height - height) / 2, bottom = screen.height - height;
    switch (position_) {
    case AdPosition::Top: return {centreX, top, width, height};
    case AdPosition::Bottom: return {centreX, bottom, width, height};
    case AdPosition::TopLeft: return {left, top, width, height};
    case AdPosition::TopRight: return {right, top, width, height};
    case AdPosition::BottomLeft: return {left, bottom, width, height};
    case AdPosition::BottomRight: return {right, bottom, width, height};
    case AdPosition::Center: return {centreX, centreY, width, height};
    }
    return {centreX, top, width, height};
}

// --- interstitial ------------------------------------------------------------------------------------------

AmInterstitial::AmInterstitial(AdLayer& layer, AmNetwork& network, std::string unitId, bool video)
    : SimulatedAd(layer, AdNetworkCode::AM, video ? "interstitial" : "interstitialWithoutVideo", std::move(unitId),
                  AdFormat::Interstitial, video),
      network_(network) {}

void AmInterstitial::loadAd() {
    layer().record("AM " + kind() + " request " + unitId());
    startLoad();
}

void AmInterstitial::show() {
    layer().record("AM " + kind() + " show");
    present();
}

void AmInterstitial::destroy() {
    layer().record("AM " + kind() + " destroy");
    markDestroyed();
}

std::string AmInterstitial::refusal() const { return network_.refusal(unitId()); }
void AmInterstitial::loadSucceeded() { fire(handlers.loaded); }
void AmInterstitial::loadFailed(const std::string& message) { fire(handlers.failedToLoad, message); }
void AmInterstitial::opened() { fire(handlers.opening); }
void AmInterstitial::closed(bool) { fire(handlers.closed); }
void AmInterstitial::clicked() { fire(handlers.leavingApplication); }

// --- rewarded video ----------------------------------------------------------------------------------------

AmRewardedVideo::AmRewardedVideo(AdLayer& layer, AmNetwork& network)
    : SimulatedAd(layer, AdNetworkCode::AM, "rewardedVideo", "", AdFormat::RewardedVideo, true), network_(network) {}

void AmRewardedVideo::loadAd(const std::string& unitId) {
    layer().record("AM rewardedVideo request " + unitId);
    if (isShowing()) return;
    setUnitId(unitId);
    startLoad();
}

void AmRewardedVideo::show() {
    layer().record("AM rewardedVideo show");
    present();
}

std::string AmRewardedVideo::refusal() const { return network_.refusal(unitId()); }
void AmRewardedVideo::loadSucceeded() { fire(handlers.loaded); }
void AmRewardedVideo::loadFailed(const std::string& message) { fire(handlers.failedToLoad, message); }

void AmRewardedVideo::opened() {
    fire(handlers.opening);
    fire(handlers.started);
}

void AmRewardedVideo::videoCompleted() { fire(handlers.rewarded, behaviour().rewardAmount, behaviour().rewardType); }
void AmRewardedVideo::closed(bool) { fire(handlers.closed); }
void AmRewardedVideo::clicked() { fire(handlers.leavingApplication); }

// --- network -----------------------------------------------------------------------------------------------

AmNetwork::AmNetwork(AdLayer& layer) : layer_(layer) {
    rewarded_ = std::make_shared<AmRewardedVideo>(layer_, *this);
    layer_.adopt(rewarded_);
}

void AmNetwork::start(const std::string& appId) {
    layer_.record("AM start " + appId);
    started_ = true;
    appId_ = appId;
}

std::shared_ptr<AmBanner> AmNetwork::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    checkSize(size);
    auto banner = std::make_shared<AmBanner>(layer_, *this, unitId, size);
    banner->position_ = position;
    layer_.record("AM " + banner->kind() + " create " + unitId);
    layer_.adopt(banner);
    return banner;
}

std::shared_ptr<AmBanner> AmNetwork::createBanner(const std::string& unitId, AdSize size, int x, int y) {
    checkSize(size);
    if (x < 0 || y < 0)
        throw std::invalid_argument("a banner cannot sit at " + std::to_string(x) + "," + std::to_string(y));
    auto banner = std::make_shared<AmBanner>(layer_, *this, unitId, size);
    banner->atPoint_ = true;
    banner->x_ = x;
    banner->y_ = y;
    layer_.record("AM " + banner->kind() + " create " + unitId + " at " + std::to_string(x) + "," + std::to_string(y));
    layer_.adopt(banner);
    return banner;
}

std::shared_ptr<AmInterstitial> AmNetwork::createInterstitial(const std::string& unitId, bool video) {
    auto interstitial = std::make_shared<AmInterstitial>(layer_, *this, unitId, video);
    layer_.record("AM " + interstitial->kind() + " create " + unitId);
    layer_.adopt(interstitial);
    return interstitial;
}

std::string AmNetwork::refusal(const std::string& unitId) const {
    if (!started_) return "AM was not started";
    if (!hasIdFormat(appId_, "am-app-")) return "Invalid application id " + quoted(appId_);
    if (!hasIdFormat(unitId, "am-unit-")) return "Invalid ad unit id " + quoted(unitId);
    return {};
}

} // namespace vellorin
