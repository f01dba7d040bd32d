// The main menu's start, its panels, switches, links and back key.
#include "frontend/MenuController.h"

#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "frontend/MenuCommon.h"
#include "frontend/SelectionLevel.h"

namespace vellorin {
namespace {

// Runs the main menu as a set of four panels (main, settings, information, exit) of which the
// button handlers and the back key show one and hide another. Start reads the stored switches into
// SoundOn and MusicOn and sets pictures and music to match; the toggles later flip those fields,
// update the same objects and store the result. The handlers keep no record of the current panel:
// backKey works it out from what is visible, so a handler that leaves two panels up would disable
// the back key.
constexpr const char* shareTitle = "Vellorin";

// Asks for activity in the hierarchy, so a panel that is switched on under a switched-off parent
// counts as hidden. An unset reference counts as hidden too.
bool visible(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

void enableAnimator(const Ref<GameObject>& object, bool enabled) {
    if (!object) return;
    if (auto* animator = object->getComponent<Animator>()) animator->setEnabled(enabled);
}

// The speed is set back to 1 before the state is played, so it runs forward at normal pace
// whatever speed the animator was left with.
void playForward(const Ref<GameObject>& object, const char* state) {
    if (!object) return;
    if (auto* animator = object->getComponent<Animator>()) {
        animator->speed = 1.0f;
        animator->Play(state);
    }
}

} // namespace

void MenuController::describe(Describe<MenuController>& d) {
    d.field<&MenuController::buttonClick>("buttonClick")
        .field<&MenuController::mainMenuPanel>("mainMenuPanel")
        .field<&MenuController::settingPanel>("settingPanel")
        .field<&MenuController::infoPanel>("infoPanel")
        .field<&MenuController::ExitPanel>("ExitPanel")
        .field<&MenuController::lineUpGO>("lineUpGO")
        .field<&MenuController::lineDownGO>("lineDownGO")
        .field<&MenuController::settingText>("settingText")
        .field<&MenuController::forFaderAnimationGO>("forFaderAnimationGO")
        .field<&MenuController::SoundOn>("SoundOn")
        .field<&MenuController::MusicOn>("MusicOn")
        .field<&MenuController::SoundOnGO>("SoundOnGO")
        .field<&MenuController::SoundOffGO>("SoundOffGO")
        .field<&MenuController::MusicOnGO>("MusicOnGO")
        .field<&MenuController::MusicOffGO>("MusicOffGO")
        .field<&MenuController::BGMusicGO>("BGMusicGO")
        .field<&MenuController::TransitionSoundsetting>("TransitionSoundsetting")
        .field<&MenuController::TransitionSoundexit>("TransitionSoundexit")
        .field<&MenuController::rateUsURL>("rateUsURL")
        .field<&MenuController::moreAppsURL>("moreAppsURL")
        .field<&MenuController::shareLink>("shareLink")
        .op<&MenuController::clickSound>("clickSound")
        .op<&MenuController::PlayClicked>("PlayClicked")
        .op<&MenuController::settingsClicked>("settingsClicked")
        .op<&MenuController::setting_close>("setting_close")
        .op<&MenuController::SettingsOff>("SettingsOff")
        .op<&MenuController::SettingsPanelOff>("SettingsPanelOff")
        .op<&MenuController::MusicSoundAnimatorOn>("MusicSoundAnimatorOn")
        .op<&MenuController::animationForward>("animationForward")
        .op<&MenuController::ToggleSound>("ToggleSound")
        .op<&MenuController::ToggleMusic>("ToggleMusic")
        .op<&MenuController::infoClicked>("infoClicked")
        .op<&MenuController::InfoCancelClicked>("InfoCancelClicked")
        .op<&MenuController::ExitDialogueShow>("ExitDialogueShow")
        .op<&MenuController::YesQuit>("YesQuit")
        .op<&MenuController::NoQuit>("NoQuit")
        .op<&MenuController::MoreAppsClicked>("MoreAppsClicked")
        .op<&MenuController::rateus>("rateus")
        .op<&MenuController::ShareClicked>("ShareClicked");
}

// --- start and back key ------------------------------------------------------------------------------------

void MenuController::Start() {
    Application::of(world()).setSleepTimeout(Application::NeverSleep);
    // Time scale and the listener's pause below are reset here because a scene that ran before may
    // have left them changed.
    world().time().timeScale = 1.0f;
    withMenuAds(world(), [](adsManager& ads) {
        ads.showBanner();
        ads.HideRectBanner();
    });
    AudioListener::pause = false;
    // Has to come before the pictures and the music are set: until this call the two fields hold
    // the values configured in the scene, not the player's choice.
    readMenuSwitches(world().prefs(), SoundOn, MusicOn);
    showSwitchPictures();
    showObject(BGMusicGO, MusicOn);
}

void MenuController::Update() {
    // Acts on the release of the key, so holding it down does not step through several panels.
    if (Input::of(world()).GetKeyUp(KeyCode::Escape)) backKey();
}

// Each panel goes back one step; with two panels up at once it is unclear where back leads, so nothing happens.
void MenuController::backKey() {
    // All four states are read before anything changes. Closing the settings shows the main panel,
    // and since the choice rests on these earlier values, one key release cannot go on to open the
    // exit dialogue.
    const bool main = visible(mainMenuPanel), settings = visible(settingPanel), info = visible(infoPanel),
               exit = visible(ExitPanel);
    if (settings && !main && !info && !exit) {
        // Leaving the settings turns the picture animators back on, since ToggleSound and
        // ToggleMusic switch them off; the same pair of calls makes up SettingsOff.
        MusicSoundAnimatorOn();
        SettingsPanelOff();
    } else if (info && !main && !settings && !exit) {
        // Leads to the settings and not to the main panel, so two releases of the key are needed
        // to get from the information page to the main menu.
        InfoCancelClicked();
    } else if (main && !settings && !info && !exit) {
        ExitDialogueShow();
    } else if (exit && !main && !info && !settings) {
        // The same swap as NoQuit, but without the click, as no button was pressed.
        showObject(ExitPanel, false);
        showObject(mainMenuPanel, true);
    }
}

// --- panels ------------------------------------------------------------------------------------------------

void MenuController::clickSound() { playEffect(*this, buttonClick); }

void MenuController::PlayClicked() {
    logMenuEvent(world(), "Store Screen opened");
    clickSound();
    withMenuAds(world(), [](adsManager& ads) { ads.ShowInterstitialWithOutVideo(); });
    // A static of the level selection, so it can be set from here and still holds after the scene
    // change. It is set before the load is asked for, so that the selection starts from the first
    // card.
    SelectionLevel::imageCount = 1;
    SceneManager::of(world()).loadScene(scenes::Store);
}

void MenuController::settingsClicked() {
    logMenuEvent(world(), "Setting screen opened");
    clickSound();
    animationForward();
    showObject(mainMenuPanel, false);
    showObject(settingPanel, true);
}

// Swaps the panels only. SettingsOff also turns the picture animators back on.
void MenuController::setting_close() {
    showObject(mainMenuPanel, true);
    showObject(settingPanel, false);
}

void MenuController::SettingsOff() {
    MusicSoundAnimatorOn();
    SettingsPanelOff();
}

void MenuController::SettingsPanelOff() {
    showObject(settingPanel, false);
    showObject(mainMenuPanel, true);
}

void MenuController::MusicSoundAnimatorOn() {
    // Covers both pictures of each switch, shown or hidden, because a toggle disables the
    // animators of both.
    for (const auto& picture : {MusicOffGO, MusicOnGO, SoundOnGO, SoundOffGO}) enableAnimator(picture, true);
}

// The strings are animation state names and must match the states of each object's animator.
// Objects that are unset or have no animator are passed over.
void MenuController::animationForward() {
    playForward(lineUpGO, "LineUpMenu_Anim");
    playForward(lineDownGO, "LineDown_Anim");
    playForward(settingText, "SettingsAnim");
    for (const auto& button : forFaderAnimationGO) playForward(button, "MenuSettingBtnFade_Anim");
}

void MenuController::infoClicked() {
    clickSound();
    showObject(mainMenuPanel, false);
    // Both other panels are hidden so that the information page stands alone, which backKey
    // requires before it will close it.
    showObject(settingPanel, false);
    showObject(infoPanel, true);
    // The settings are being left here too, so the animators a toggle switched off are turned on
    // again.
    MusicSoundAnimatorOn();
}

// The information page is opened from the settings and goes back there.
void MenuController::InfoCancelClicked() {
    clickSound();
    showObject(mainMenuPanel, false);
    showObject(infoPanel, false);
    showObject(settingPanel, true);
}

void MenuController::ExitDialogueShow() {
    // The ad is asked for before the panels change, and the dialogue opens whether or not the run
    // has an ad manager.
    withMenuAds(world(), [](adsManager& ads) { ads.ShowAMInterstitial(); });
    showObject(mainMenuPanel, false);
    showObject(ExitPanel, true);
}

void MenuController::YesQuit() {
    logMenuEvent(world(), "Quit game ");
    clickSound();
    Application::of(world()).Quit();
}

void MenuController::NoQuit() {
    clickSound();
    showObject(ExitPanel, false);
    showObject(mainMenuPanel, true);
}

// --- switches ----------------------------------------------------------------------------------------------

void MenuController::showSwitchPictures() {
    // Each switch has an on and an off picture driven by opposite values, so exactly one of a pair
    // is switched on.
    showObject(SoundOnGO, SoundOn);
    showObject(SoundOffGO, !SoundOn);
    showObject(MusicOnGO, MusicOn);
    showObject(MusicOffGO, !MusicOn);
    // The two transition sounds are switched as whole objects along with the sound setting; the
    // toggle has to repeat this, or they would keep the state they had at the start.
    showObject(TransitionSoundsetting, SoundOn);
    showObject(TransitionSoundexit, SoundOn);
}

// The click goes first, with the old setting: switching sound on is silent, switching it off clicks.
void MenuController::ToggleSound() {
    clickSound();
    SoundOn = !SoundOn;
    showObject(SoundOnGO, SoundOn);
    showObject(SoundOffGO, !SoundOn);
    // Both animators stay off from here until MusicSoundAnimatorOn runs, which happens on leaving
    // the settings through SettingsOff, the back key or the information page.
    enableAnimator(SoundOnGO, false);
    enableAnimator(SoundOffGO, false);
    showObject(TransitionSoundsetting, SoundOn);
    showObject(TransitionSoundexit, SoundOn);
    // Stores the flipped value, which readMenuSwitches picks up at the next visit to the menu.
    storeMenuSwitch(world().prefs(), prefkeys::SoundOn, SoundOn);
}

void MenuController::ToggleMusic() {
    // This click follows the sound switch, not the music switch, so it is heard the same way in
    // both directions.
    clickSound();
    MusicOn = !MusicOn;
    showObject(MusicOnGO, MusicOn);
    showObject(MusicOffGO, !MusicOn);
    enableAnimator(MusicOnGO, false);
    enableAnimator(MusicOffGO, false);
    // Music is turned on and off by activating its object, as Start does.
    showObject(BGMusicGO, MusicOn);
    storeMenuSwitch(world().prefs(), prefkeys::MusicOn, MusicOn);
}

// --- links -------------------------------------------------------------------------------------------------

void MenuController::MoreAppsClicked() {
    logMenuEvent(world(), "More app link clicked");
    clickSound();
    // The last argument is the field's name as text, used only in the error log, so it should be
    // changed along with the field.
    openConfiguredPage(*this, moreAppsURL, "moreAppsURL");
}

void MenuController::rateus() {
    logMenuEvent(world(), "Rate us link clicked");
    clickSound();
    openConfiguredPage(*this, rateUsURL, "rateUsURL");
}

void MenuController::ShareClicked() {
    clickSound();
    // Hands the title and link to the application's share call and not to the browser, so the
    // address checks of openConfiguredPage do not apply.
    Application::of(world()).share(shareTitle, shareLink);
}

} // namespace vellorin
