// The ad manager on the core fixture missions with the simulated networks set up exactly: both id sets, and
// per ad kind whether it fills, how long it loads and how a shown ad ends when nobody clicks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/adsManager.h"
#include "core/CoreFixture.h"
#include "engine/kit/AdLayer.h"
#include "engine/kit/AdSettings.h"

namespace vellorin::testing {

inline AdIdSet testIdSet() {
    return {"am-app-test", "am-unit-test-banner", "am-unit-test-banner", "am-unit-test-interstitial",
            "am-unit-test-interstitial", "am-unit-test-rewarded", "1000001", "00000000feed",
            "fb-pl-test-interstitial", "fb-pl-test-rewarded"};
}

inline AdIdSet liveIdSet() {
    return {"am-app-live", "am-unit-live-banner", "am-unit-live-rect", "am-unit-live-interstitial",
            "am-unit-live-static", "am-unit-live-rewarded", "4200042", "0123456789abcdef",
            "fb-pl-live-interstitial", "fb-pl-live-rewarded"};
}

// Every kind fills after 0.1 s; still ads stay up 1 s, videos run 2 s with a skip button after 1 s.
inline AdSettings quickSettings() {
    AdSettings settings;
    settings.testIds = testIdSet();
    settings.liveIds = liveIdSet();
    settings.defaults.loadSeconds = 0.1f;
    settings.defaults.showSeconds = 1.0f;
    settings.defaults.videoSeconds = 2.0f;
    settings.defaults.skipAfterSeconds = 1.0f;
    settings.defaults.retrySeconds = 3.0f;
    return settings;
}

struct KindRef {
    AdNetworkCode network;
    const char* kind;
};
inline constexpr KindRef allKinds[] = {
    {AdNetworkCode::AM, "banner"},        {AdNetworkCode::AM, "rectBanner"},
    {AdNetworkCode::AM, "interstitial"},  {AdNetworkCode::AM, "interstitialWithoutVideo"},
    {AdNetworkCode::AM, "rewardedVideo"}, {AdNetworkCode::UN, "video"},
    {AdNetworkCode::UN, "rewardedVideo"}, {AdNetworkCode::FB, "interstitial"},
    {AdNetworkCode::FB, "rewardedVideo"},
};

class AdsWorld : public CoreWorld {
protected:
    AdsWorld() : settings(quickSettings()) {}

    AdLayer& ads() { return AdLayer::of(world); }
    // The settings go to the layer before the splash scene brings the manager, which starts the networks.
    void startAds(float settle = 0.3f) {
        ads().configure(settings);
        scenes.loadNow("Splash");
        run(settle);
    }
    void fill(AdNetworkCode network, const char* kind, bool fills) {
        settings.set(network, kind).fillRate = fills ? 1.0f : 0.0f;
    }
    void fillNothing() {
        for (const KindRef& k : allKinds) fill(k.network, k.kind, false);
    }
    adsManager& manager() {
        adsManager* found = adsManager::Instance(world);
        if (!found) throw std::runtime_error("no ad manager");
        return *found;
    }
    // The full-screen ads up now, as "NETWORK kind".
    std::vector<std::string> fullScreen() {
        std::vector<std::string> out;
        for (const ShownAd& ad : ads().showing())
            if (ad.format == AdFormat::Interstitial || ad.format == AdFormat::RewardedVideo)
                out.push_back(ad.network + " " + ad.kind);
        return out;
    }
    std::vector<ShownAd> banners() {
        std::vector<ShownAd> out;
        for (const ShownAd& ad : ads().showing())
            if (ad.format == AdFormat::Banner || ad.format == AdFormat::RectangleBanner) out.push_back(ad);
        return out;
    }
    // Calls noted since the last take that start with `prefix`.
    std::size_t taken(const std::vector<std::string>& calls, const std::string& prefix) {
        std::size_t n = 0;
        for (const auto& call : calls) n += call.starts_with(prefix) ? 1 : 0;
        return n;
    }
    std::size_t rewards() { return log.count("==============  Reward  ==============="); }

    AdSettings settings;
};

} // namespace vellorin::testing
