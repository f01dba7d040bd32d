#include "engine/kit/AdLayer.h"

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

const char* adKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::RectBanner: return "rectangle banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::InterstitialWithoutVideo: return "interstitial without video";
    case AdKind::RewardedVideo: return "rewarded video";
    }
    return "?";
}

const char* rewardedResultName(RewardedResult result) {
    switch (result) {
    case RewardedResult::Finished: return "Finished";
    case RewardedResult::Skipped: return "Skipped";
    case RewardedResult::Failed: return "Failed";
    }
    return "?";
}

AdLayer& AdLayer::of(World& world) {
    if (auto* existing = world.service<AdLayer>()) return *existing;
    return world.addService<AdLayer>(std::make_unique<NoFillAdLayer>());
}

AdLayer& AdLayer::install(World& world, std::unique_ptr<AdLayer> layer) {
    if (auto* existing = world.service<AdLayer>()) {
        Log::error("ad layer not installed: this world already has one");
        return *existing;
    }
    return world.addService<AdLayer>(std::move(layer));
}

} // namespace vellorin
