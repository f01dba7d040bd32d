// The one ad manager of the process: every scene reaches it through Instance and calls its operations at
// fixed moments (banners at screen changes, full-screen ads at pause and mission end, the rewarded respawn
// video) and reports analytics events through it. Its object survives scene loads; a second manager that a
// later scene brings along removes itself. The ads come from the world's AdLayer; the events go to its
// AnalyticsSink. No operation reports an error: with nothing loaded a show does nothing or asks for a load.
#pragma once

#include <string>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class AdLayer;

class adsManager : public Component {
public:
    static void describe(Describe<adsManager>& d);

    static inline Ref<adsManager> _instance; // the registered manager of the process
    static inline bool init_once = true;     // the ad networks are started by the first manager only

    // The registered manager; when none is, the first one in the loaded scenes becomes it and is kept across
    // loads. Null in a world that holds no manager at all (a mission started on its own): callers skip.
    static adsManager* Instance(World& world);

    bool isDebugLog = false;         // a debug line per analytics event
    bool showAMInsterstitial = false; // show the full-screen ad as soon as the pending request has loaded

    void Awake() override;
    void Update() override;

    void showBanner();
    void hideBanner();
    void ShowRectBanner();
    void HideRectBanner();
    void showInterstitial();
    void ShowAMInterstitial();
    void ShowInterstitialWithOutVideo();
    void ShowFBInterstitial();
    // The respawn video; the mission's respawnReward follows only when it is watched to the end.
    void ShowRewardedUNADS();
    void GrantRewards();
    void LogEvent(std::string name);

private:
    bool registered() const { return _instance == this; }
    AdLayer& layer() const;
    void startNetworks();
};

} // namespace vellorin
