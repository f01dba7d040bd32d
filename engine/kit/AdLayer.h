// What the ad manager asks of the ad networks: whether an ad of a kind is loaded, request one, show or hide
// it, and show a rewarded video that reports how it ended. The networks themselves plug in behind this as a
// world service; until one is installed the default layer has nothing to show and only remembers what it was
// asked to load, so every scene runs without any network.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Service.h"

namespace vellorin {

class World;

enum class AdKind { Banner, RectBanner, Interstitial, InterstitialWithoutVideo, RewardedVideo };
enum class RewardedResult { Finished, Skipped, Failed };

const char* adKindName(AdKind kind);
const char* rewardedResultName(RewardedResult result);

class AdLayer : public Service {
public:
    // Called when the rewarded video closes; a layer calls it at most once per show.
    using RewardedDone = std::function<void(RewardedResult)>;

    // The installed layer, or the default one (nothing ever loads) when none was installed.
    static AdLayer& of(World& world);
    // Installs `layer` unless the world already has one (which is then kept, and the refusal logged).
    static AdLayer& install(World& world, std::unique_ptr<AdLayer> layer);

    virtual bool isLoaded(AdKind kind) const = 0;
    // Starts loading an ad of this kind; a banner requested this way shows itself once loaded.
    virtual void request(AdKind kind) = 0;
    // Shows what is loaded; nothing when nothing is.
    virtual void show(AdKind kind) = 0;
    virtual void hide(AdKind kind) = 0;
    virtual void showRewarded(RewardedDone done) = 0;
};

// The layer of a game without networks: never has anything loaded, so shows and hides do nothing and a
// rewarded video never starts; requests are kept in order so runs can tell what the game asked for.
class NoFillAdLayer : public AdLayer {
public:
    bool isLoaded(AdKind) const override { return false; }
    void request(AdKind kind) override { requests_.push_back(kind); }
    void show(AdKind) override {}
    void hide(AdKind) override {}
    void showRewarded(RewardedDone) override {}

    const std::vector<AdKind>& requests() const { return requests_; }

private:
    std::vector<AdKind> requests_;
};

} // namespace vellorin
