/*
 * Turns button presses into single calls on the ad manager. A press arrives through one of the
 * operation names registered in describe; an ad handler then hands press a log line and a small
 * lambda, and press looks the manager up anew and runs the lambda on it. The class has no fields,
 * so handlers may run in any order, and the manager alone decides what is shown, loaded or
 * retried.
 */
#include "ads/CallTestAds.h"

#include "ads/adsManager.h"
#include "engine/base/Log.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

void CallTestAds::describe(Describe<CallTestAds>& d) {
    d.op<&CallTestAds::OnBtnClick>("OnBtnClick")
        .op<&CallTestAds::OnBtnShowBanner>("OnBtnShowBanner")
        .op<&CallTestAds::OnBtnHideBanner>("OnBtnHideBanner")
        .op<&CallTestAds::OnBtnShowRectBanner>("OnBtnShowRectBanner")
        .op<&CallTestAds::OnBtnHideRectBanner>("OnBtnHideRectBanner")
        .op<&CallTestAds::OnBtnShowInterstitial>("OnBtnShowInterstitial")
        .op<&CallTestAds::OnBtnShowFBInterstitial>("OnBtnShowFBInterstitial")
        .op<&CallTestAds::OnBtnShowISInterstitial>("OnBtnShowISInterstitial")
        .op<&CallTestAds::OnBtnShowISRewardedAd>("OnBtnShowISRewardedAd")
        .op<&CallTestAds::OnBtnShowFBRewardedAd>("OnBtnShowFBRewardedAd")
        .op<&CallTestAds::OnBtnShowUNRewarded>("OnBtnShowUNRewarded")
        .op<&CallTestAds::OnBtnShowInterstitialWithoutVideo>("OnBtnShowInterstitialWithoutVideo")
        .op<&CallTestAds::OnBtnShowRewardedVideo>("OnBtnShowRewardedVideo")
        .op<&CallTestAds::OnBtnShowAMRewardedVideo>("OnBtnShowAMRewardedVideo")
        .op<&CallTestAds::OnBtnPrintOne>("OnBtnPrintOne");
}

// The line is written before the lookup, so a press leaves a trace even in a world without a
// manager, where the call is skipped. The lambda receives a reference, so the handlers need no
// null test of their own.
template <class Call>
void CallTestAds::press(const char* line, Call call) {
    Log::debug(line);
    if (adsManager* ads = adsManager::Instance(world())) call(*ads);
}

// The match is exact: another string, the empty one included, changes no scene and logs nothing.
void CallTestAds::OnBtnClick(std::string str) {
    if (str == "back_to_main") SceneManager::of(world()).loadScene(0);
    else if (str == "game_play") SceneManager::of(world()).loadScene(1);
}

void CallTestAds::OnBtnShowBanner() {
    press("Banner Show", [](adsManager& ads) { ads.showBanner(); });
}
void CallTestAds::OnBtnHideBanner() {
    press("Banner Hide", [](adsManager& ads) { ads.hideBanner(); });
}
void CallTestAds::OnBtnShowRectBanner() {
    press("Rect Banner Show", [](adsManager& ads) { ads.ShowRectBanner(); });
}
void CallTestAds::OnBtnHideRectBanner() {
    press("Rect Banner Hide", [](adsManager& ads) { ads.HideRectBanner(); });
}
void CallTestAds::OnBtnShowInterstitial() {
    press("Interstitial Ad Show", [](adsManager& ads) { ads.ShowAMInterstitial(); });
}
// The AM, FB and IS interstitial buttons write the same line, so the log alone does not tell which
// one was pressed.
void CallTestAds::OnBtnShowFBInterstitial() {
    press("Interstitial Ad Show", [](adsManager& ads) { ads.ShowFBInterstitial(); });
}
void CallTestAds::OnBtnShowISInterstitial() {
    press("Interstitial Ad Show", [](adsManager& ads) { ads.showISInterstitial(); });
}
// The manager's showISRewardedAd has an empty body, so the log line is the whole effect of this
// button.
void CallTestAds::OnBtnShowISRewardedAd() {
    press("Rewarded Ad Show", [](adsManager& ads) { ads.showISRewardedAd(); });
}
void CallTestAds::OnBtnShowFBRewardedAd() {
    press("Rewarded Ad Show", [](adsManager& ads) { ads.ShowFBRewardedVideo(); });
}
void CallTestAds::OnBtnShowUNRewarded() {
    press("Rewarded Ad Show", [](adsManager& ads) { ads.ShowRewardedUNADS(); });
}
void CallTestAds::OnBtnShowInterstitialWithoutVideo() {
    press("Interstitial Ad Without Video Show", [](adsManager& ads) { ads.ShowInterstitialWithOutVideo(); });
}
// Ends in the same manager call as OnBtnShowUNRewarded; only the logged line differs.
void CallTestAds::OnBtnShowRewardedVideo() {
    press("Show Rewarded Video", [](adsManager& ads) { ads.ShowRewardedUNADS(); });
}
void CallTestAds::OnBtnShowAMRewardedVideo() {
    press("AM Rewarded Video button pressed", [](adsManager& ads) { ads.ShowAMVideoAd(); });
}
void CallTestAds::OnBtnPrintOne() { Log::debug("Print one button pressed"); }

} // namespace vellorin
