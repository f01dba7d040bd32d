// The older menu's start, its canvases, settings strip, switches, links and back key.
#include "frontend/menu.h"

#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "frontend/MenuCommon.h"
#include "frontend/SelectionLevel.h"

namespace vellorin {
namespace {

// Runs the menu scene as a set of canvases switched on and off, with flags for what is open. Awake
// prepares the audio and the cash entry; Start reads the two switches and leads, at once or after
// the loading delay, to loadingDone, which shows the normal canvas and lets the back key work.
// From then on the operations named in describe answer the buttons, and Update hands the back key
// to backKey. A flipped switch is stored at once, so leaving the scene needs no saving step.
constexpr const char* shareTitle = "Vellorin";
constexpr float loadingSeconds = 5.0f;

} // namespace

// These strings are the names the fields and operations are known by outside the class.
// loadingDone is listed although it is no button, because Start invokes it by that name.
void menu::describe(Describe<menu>& d) {
    d.field<&menu::NormalCanvas>("NormalCanvas")
        .field<&menu::exitDialogueCanvas>("exitDialogueCanvas")
        .field<&menu::informationCanvas>("informationCanvas")
        .field<&menu::loadingTex>("loadingTex")
        .field<&menu::isQuit>("isQuit")
        .field<&menu::isInfo>("isInfo")
        .field<&menu::EscPressAllowed>("EscPressAllowed")
        .field<&menu::settingAreOn>("settingAreOn")
        .field<&menu::swipeGO>("swipeGO")
        .field<&menu::moreAppsGO>("moreAppsGO")
        .field<&menu::shareGO>("shareGO")
        .field<&menu::InfoGO>("InfoGO")
        .field<&menu::SoundOn>("SoundOn")
        .field<&menu::MusicOn>("MusicOn")
        .field<&menu::SoundOnGO>("SoundOnGO")
        .field<&menu::SoundOffGO>("SoundOffGO")
        .field<&menu::MusicOnGO>("MusicOnGO")
        .field<&menu::MusicOffGO>("MusicOffGO")
        .field<&menu::BGMusicGO>("BGMusicGO")
        .field<&menu::buttonClick>("buttonClick")
        .field<&menu::storePageURL>("storePageURL")
        .field<&menu::moreAppsURL>("moreAppsURL")
        .op<&menu::clickSound>("clickSound")
        .op<&menu::PlayClicked>("PlayClicked")
        .op<&menu::StoreBtnClicked>("StoreBtnClicked")
        .op<&menu::settingsClicked>("settingsClicked")
        .op<&menu::SettingOff>("SettingOff")
        .op<&menu::ToggleSound>("ToggleSound")
        .op<&menu::ToggleMusic>("ToggleMusic")
        .op<&menu::InfoClicked>("InfoClicked")
        .op<&menu::InfoBackPressed>("InfoBackPressed")
        .op<&menu::YesQuit>("YesQuit")
        .op<&menu::NoQuit>("NoQuit")
        .op<&menu::ShareClicked>("ShareClicked")
        .op<&menu::MoreAppsClicked>("MoreAppsClicked")
        .op<&menu::loadingDone>("loadingDone");
}

// --- start and back key ------------------------------------------------------------------------------------

void menu::Awake() {
    // The pause flag is static and outlives a scene, so a pause left on by an earlier one is
    // lifted here.
    AudioListener::pause = false;
    Prefs& prefs = world().prefs();
    // Only a missing entry is set to 0; cash already saved is left alone.
    if (!prefs.hasKey(prefkeys::TotalCash)) prefs.setInt(prefkeys::TotalCash, 0);
}

void menu::Start() {
    // Fills both members from the save, replacing the values the scene gave them, so it has to
    // come before the music object is shown or hidden.
    readMenuSwitches(world().prefs(), SoundOn, MusicOn);
    showObject(BGMusicGO, MusicOn);
    if (firstTimeGameStart) {
        firstTimeGameStart = false;
        // Until the delayed call arrives, nothing here sets EscPressAllowed, so the back key stays
        // without effect while the picture is up.
        invoke("loadingDone", loadingSeconds);
    } else {
        loadingDone();
    }
}

void menu::Update() {
    if (EscPressAllowed && Input::of(world()).GetKeyUp(KeyCode::Escape)) backKey();
}

void menu::backKey() {
    // The information canvas comes first: the key closes it and leaves isQuit untouched. Otherwise
    // the key works as a switch, one press opening the exit canvas and the next closing it.
    if (isInfo) return InfoBackPressed();
    isQuit = !isQuit;
    showObject(NormalCanvas, !isQuit);
    showObject(exitDialogueCanvas, isQuit);
}

void menu::loadingDone() {
    showObject(loadingTex, false);
    showObject(NormalCanvas, true);
    EscPressAllowed = true;
}

// --- screens -----------------------------------------------------------------------------------------------

void menu::clickSound() { playEffect(*this, buttonClick); }

void menu::PlayClicked() {
    clickSound();
    // Static, so the value is still there once this scene has gone; it is set before the load is
    // asked for.
    SelectionLevel::imageCount = 1;
    SceneManager::of(world()).loadScene(scenes::MissionSelection);
}

// With the settings strip out, the first touch on Store only folds it away.
void menu::StoreBtnClicked() {
    clickSound();
    if (settingAreOn) return SettingOff();
    clickSound();
    SceneManager::of(world()).loadScene(scenes::Store);
}

void menu::InfoClicked() {
    clickSound();
    isInfo = true;
    showObject(NormalCanvas, false);
    showObject(informationCanvas, true);
}

void menu::InfoBackPressed() {
    clickSound();
    isInfo = false;
    showObject(informationCanvas, false);
    showObject(NormalCanvas, true);
}

void menu::YesQuit() {
    clickSound();
    Application::of(world()).Quit();
}

void menu::NoQuit() {
    clickSound();
    isQuit = false;
    showObject(exitDialogueCanvas, false);
    showObject(NormalCanvas, true);
}

// --- settings strip ----------------------------------------------------------------------------------------

void menu::settingsClicked() {
    const bool wasOut = settingAreOn;
    // Flipped before the branch, which therefore tests the old value. Strip in: the flag becomes
    // true and the parts are shown. Strip out: SettingOff hides them and sets the flag to false
    // itself, as it must for its call from StoreBtnClicked.
    settingAreOn = !settingAreOn;
    if (wasOut) return SettingOff();
    showObject(swipeGO, true);
    showObject(SoundOnGO, SoundOn);
    showObject(SoundOffGO, !SoundOn);
    showObject(MusicOnGO, MusicOn);
    showObject(MusicOffGO, !MusicOn);
    showObject(moreAppsGO, true);
    showObject(shareGO, true);
    showObject(InfoGO, true);
}

void menu::SettingOff() {
    settingAreOn = false;
    // Both pictures of each switch are hidden, whichever was showing. SoundOn and MusicOn keep
    // their values, and settingsClicked picks the right picture from them next time.
    for (const auto& part : {moreAppsGO, shareGO, InfoGO, SoundOnGO, SoundOffGO, MusicOffGO, MusicOnGO, swipeGO})
        showObject(part, false);
}

void menu::ToggleSound() {
    clickSound();
    SoundOn = !SoundOn;
    showObject(SoundOnGO, SoundOn);
    showObject(SoundOffGO, !SoundOn);
    storeMenuSwitch(world().prefs(), prefkeys::SoundOn, SoundOn);
}

void menu::ToggleMusic() {
    clickSound();
    MusicOn = !MusicOn;
    showObject(MusicOnGO, MusicOn);
    showObject(MusicOffGO, !MusicOn);
    // Unlike the sound switch, this one also acts on an object of the scene, so the music object
    // follows the flag as it does in Start.
    showObject(BGMusicGO, MusicOn);
    storeMenuSwitch(world().prefs(), prefkeys::MusicOn, MusicOn);
}

// --- links -------------------------------------------------------------------------------------------------

void menu::ShareClicked() {
    clickSound();
    Application::of(world()).share(shareTitle, storePageURL);
}

void menu::MoreAppsClicked() {
    clickSound();
    openConfiguredPage(*this, moreAppsURL, "moreAppsURL");
}

} // namespace vellorin
