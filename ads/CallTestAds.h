// The ad test panel: one button per ad operation of the manager, pressed by hand to see each placement work.
// Every button writes a debug line naming what it asked for; OnBtnClick leaves the panel for the splash
// ("back_to_main", build index 0) or the main menu ("game_play", build index 1).
#pragma once

#include <string>

#include "engine/base/Component.h"

namespace vellorin {

class adsManager;

class CallTestAds : public Component {
public:
    static void describe(Describe<CallTestAds>& d);

    void OnBtnClick(std::string str);
    void OnBtnShowBanner();
    void OnBtnHideBanner();
    void OnBtnShowRectBanner();
    void OnBtnHideRectBanner();
    void OnBtnShowInterstitial();
    void OnBtnShowFBInterstitial();
    void OnBtnShowISInterstitial();
    void OnBtnShowISRewardedAd();
    void OnBtnShowFBRewardedAd();
    void OnBtnShowUNRewarded();
    void OnBtnShowInterstitialWithoutVideo();
    void OnBtnShowRewardedVideo();
    void OnBtnShowAMRewardedVideo();
    void OnBtnPrintOne();

private:
    // Writes the line, then calls the manager if there is one.
    template <class Call>
    void press(const char* line, Call call);
};

} // namespace vellorin
