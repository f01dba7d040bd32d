// What the ad networks have on screen, as plain state for the window to draw and click: banner strips at
// their positions, the rectangle banner, full-screen interstitials with a close button, and video ads with a
// countdown, a skip button and, once the video is over, a close button. Nothing here draws; rectangles are in
// pixels with the origin at the top left of the screen, like the immediate GUI's.
#pragma once

#include <cstdint>
#include <string>

namespace vellorin {

enum class AdFormat { Banner, RectangleBanner, Interstitial, RewardedVideo };

// The controls of a shown ad: a banner or a full-screen ad's picture (a click on the advert), the close and
// skip buttons, and the phone's back key, which takes the ad's window away without its close button.
enum class AdControl { Advert, Close, Skip, Back };

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(float px, float py) const {
        return px >= static_cast<float>(x) && py >= static_cast<float>(y) && px < static_cast<float>(x + width) &&
               py < static_cast<float>(y + height);
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ShownAd {
    std::uint64_t id = 0;      // stays the same while the ad is up; press() takes it
    std::string network;       // "AM", "UN", "FB" or "IS"
    std::string kind;          // the ad kind as the settings name it ("banner", "rewardedVideo" ...)
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    bool testAd = false;       // served for an id of the test set: the window labels it as a test ad
    PixelRect rect;            // where the ad is drawn
    int bannerPosition = -1;   // banners placed by position code (0 top ... 6 centre); -1 when placed at a point

    // Full-screen ads.
    bool video = false;
    float videoSeconds = 0.0f;
    float elapsedSeconds = 0.0f; // real seconds on screen
    float countdown() const {
        const float left = videoSeconds - elapsedSeconds;
        return left > 0.0f ? left : 0.0f;
    }
    bool canSkip = false;
    PixelRect skipButton;
    bool canClose = false;
    PixelRect closeButton;
};

} // namespace vellorin
