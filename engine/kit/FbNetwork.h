// The simulated FB network: after its ad utility is initialized it serves interstitials and rewarded videos
// by placement id ("fb-pl-..."). An ad delivers its callbacks to the scene object registered as its receiver,
// and only while that object exists. After a close the ad is spent; dispose of it and make a new one.
// A rewarded video also reports whether the server validated the view (only a video watched to its end is).
// When an ad's window goes away without its close button, the ad reports the window destroyed instead.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/kit/SimulatedAd.h"

namespace vellorin {

class FbNetwork;
class GameObject;

class FbAd : public SimulatedAd {
public:
    struct Callbacks {
        std::function<void()> loaded;
        std::function<void(const std::string& error)> failed;
        std::function<void()> closed;
        std::function<void()> impression;
        std::function<void()> click;
        std::function<void()> windowDestroyed;
        std::function<void()> serverValidated; // rewarded videos only
        std::function<void()> serverFailed;
    };
    Callbacks callbacks;

    FbAd(AdLayer& layer, FbNetwork& network, std::string placementId, bool rewarded);
    void registerReceiver(GameObject& receiver);
    void load();
    // Loaded and not yet shown or disposed.
    bool isValid() const { return isLoaded(); }
    // False, and nothing shown, when there is nothing to show.
    bool show();
    void dispose();

private:
    std::string refusal() const override;
    void loadSucceeded() override;
    void loadFailed(const std::string& message) override;
    void opened() override;
    void videoCompleted() override;
    void closed(bool early) override;
    void abandoned() override;
    void showFailed() override;
    void clicked() override;
    void deliver(const std::function<void()>& callback);

    FbNetwork& network_;
    Ref<GameObject> receiver_;
};

class FbNetwork {
public:
    explicit FbNetwork(AdLayer& layer);
    void initialize();
    bool isInitialized() const { return initialized_; }
    std::shared_ptr<FbAd> createInterstitial(const std::string& placementId);
    std::shared_ptr<FbAd> createRewardedVideo(const std::string& placementId);

private:
    std::shared_ptr<FbAd> create(const std::string& placementId, bool rewarded);

    AdLayer& layer_;
    bool initialized_ = false;
};

} // namespace vellorin
