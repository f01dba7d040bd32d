// The mission's start, its per-frame checks, victory, defeat, the respawn offer, pause and the menus.
#include "core/MissionState.h"
#include "core/GameController.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "ads/adsManager.h"
#include "core/ControlSettings.h"
#include "core/DefeatReason.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/Gun.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace vellorin {
namespace {

// These three feed both the sums added to the player's cash and the figures on the menus. For 12
// kills a victory shows a score of 600 and pays 360 coins plus the bonus of 300.
constexpr int coinsPerKill = 30;
constexpr int victoryBonus = 300;
constexpr int scorePerKill = 50;
// Used twice: between the last enemy's death and the victory flag, and in the last mission between
// the broken lock and the victory menu.
constexpr float victoryDelay = 4.0f;
constexpr float respawnOfferSeconds = 5.0f;

// Result figures are written with one leading blank.
std::string figure(int value) {
    std::string out(1, ' ');
    out += std::to_string(value);
    return out;
}

// Runs the call only if the world has an ads manager; without one, every advertisement and event
// report in this controller is skipped.
template <class F>
void withAds(World& world, F&& call) {
    if (adsManager* ads = adsManager::Instance(world)) call(*ads);
}

void hideBanners(World& world) {
    withAds(world, [](adsManager& ads) {
        ads.hideBanner();
        ads.HideRectBanner();
    });
}

Ref<Text> textOf(GameObject* object) { return object ? Ref<Text>(object->getComponent<Text>()) : Ref<Text>(); }

Camera* cameraOf(const Ref<GameObject>& object) { return object ? object->getComponent<Camera>() : nullptr; }

void setListener(const Ref<GameObject>& object, bool enabled) {
    if (!object) return;
    if (auto* listener = object->getComponent<AudioListener>()) listener->setEnabled(enabled);
}

void resetZoomSlider(World& world) {
    if (GameObject* object = world.find(objects::Slider))
        if (auto* slider = object->getComponent<Slider>()) slider->setValue(0.0f);
}

} // namespace

// The op names are the strings that invoke() and cancelInvoke() use below, such as "HideGun" and
// "closeRewardedPanel". Rename a method's string here and the calls that use it must change too.
// Names marked Later are looked up in the course of the mission, not in Awake.
void GameController::describe(Describe<GameController>& d) {
    d.needsObjectNamed(objects::Player)
        .needsObjectNamed(objects::EnemiesCounter)
        .needsObjectNamed(objects::BulletsCounter)
        .needsObjectNamed(objects::LowHealthSound)
        .needsObjectNamed(objects::MissionCongratsLine, NeededName::When::Later)
        .needsObjectNamed(objects::MissionCompleteSound, NeededName::When::Later)
        .needsObjectNamed(objects::M24Gun, NeededName::When::Later)
        .needsObjectNamed(objects::Slider, NeededName::When::Later);
    d.field<&GameController::allGuns>("allGuns")
        .field<&GameController::healthBar>("healthBar")
        .field<&GameController::DialogueCanvas>("DialogueCanvas")
        .field<&GameController::GamePlayCanvas>("GamePlayCanvas")
        .field<&GameController::PauseMenu>("PauseMenu")
        .field<&GameController::MissionCompleteMenu>("MissionCompleteMenu")
        .field<&GameController::MissionFailedMenu>("MissionFailedMenu")
        .field<&GameController::Sniper>("Sniper")
        .field<&GameController::controlsScript>("controlsScript")
        .field<&GameController::ActionCameraGO>("ActionCameraGO")
        .field<&GameController::envSoundsGO>("envSoundsGO")
        .field<&GameController::enemyCounterGO>("enemyCounterGO")
        .field<&GameController::bulletsCounterGO>("bulletsCounterGO")
        .field<&GameController::PrisonerShowingCameraMC>("PrisonerShowingCameraMC")
        .field<&GameController::deathCamera>("deathCamera")
        .field<&GameController::victoryCamera>("victoryCamera")
        .field<&GameController::heliShowingCamera>("heliShowingCamera")
        .field<&GameController::PrisonerShowingCamera>("PrisonerShowingCamera")
        .field<&GameController::ArmourBarBG>("ArmourBarBG")
        .field<&GameController::ArmourBarFG>("ArmourBarFG")
        .field<&GameController::noOfKits>("noOfKits")
        .field<&GameController::healthIncreaserBtn>("healthIncreaserBtn")
        .field<&GameController::lowHealthGO>("lowHealthGO")
        .field<&GameController::MC_enemyKilledText>("MC_enemyKilledText")
        .field<&GameController::MC_scoreText>("MC_scoreText")
        .field<&GameController::MC_rewardedCoinsText>("MC_rewardedCoinsText")
        .field<&GameController::MC_bonusCoinsText>("MC_bonusCoinsText")
        .field<&GameController::MC_totalCoinsText>("MC_totalCoinsText")
        .field<&GameController::Mfailed_enemyKilledText>("Mfailed_enemyKilledText")
        .field<&GameController::Mfailed_scoreText>("Mfailed_scoreText")
        .field<&GameController::Mfailed_rewardedCoinsText>("Mfailed_rewardedCoinsText")
        .field<&GameController::Mfailed_totalCoinsText>("Mfailed_totalCoinsText")
        .field<&GameController::Mfailed_reasonText>("Mfailed_reasonText")
        .field<&GameController::MC_lightsEffects>("MC_lightsEffects")
        .field<&GameController::cinematicSound>("cinematicSound")
        .field<&GameController::Mfailed_spray>("Mfailed_spray")
        .field<&GameController::PrisonerKilledText>("PrisonerKilledText")
        .field<&GameController::breakLockText>("breakLockText")
        .field<&GameController::rewardedPanel>("rewardedPanel")
        .field<&GameController::buttonClick>("buttonClick")
        .op<&GameController::PauseToggle>("PauseToggle")
        .op<&GameController::ReplayClicked>("ReplayClicked")
        .op<&GameController::RestartButton>("RestartButton")
        .op<&GameController::MenuClicked>("MenuClicked")
        .op<&GameController::NextMission>("NextMission")
        .op<&GameController::NextButton>("NextButton")
        .op<&GameController::LoadALevel>("LoadALevel")
        .op<&GameController::watchRewardedVideo>("watchRewardedVideo")
        .op<&GameController::respawnReward>("respawnReward")
        .op<&GameController::IncreaseHealthBtn>("IncreaseHealthBtn")
        .op<&GameController::closeRewardedPanel>("closeRewardedPanel")
        .op<&GameController::missionFailedGUI>("missionFailedGUI")
        .op<&GameController::AllEnemiesDead>("AllEnemiesDead")
        .op<&GameController::MissionComplete>("MissionComplete")
        .op<&GameController::MissionFailed>("MissionFailed")
        .op<&GameController::HideGun>("HideGun")
        .op<&GameController::MC_Calculations>("MC_Calculations")
        .op<&GameController::Mfailed_Calculations>("Mfailed_Calculations")
        .op<&GameController::CompleteMusic>("CompleteMusic")
        .op<&GameController::CallPauseAds>("CallPauseAds")
        .op<&GameController::CallOverAds>("CallOverAds")
        .op<&GameController::CallCompleteAds>("CallCompleteAds")
        .op<&GameController::clickSound>("clickSound");
}

// --- start -------------------------------------------------------------------------------------------------

void GameController::Awake() {
    Application::of(world()).setSleepTimeout(Application::NeverSleep);
    hideBanners(world());
    instance = this;
    findPlayerRig();
    const auto armour = world().prefs().getInt(prefkeys::ArmourEquipped);
    // Values from 0 to 4 show the armour bar; with any other value both parts stay as the scene
    // set them.
    if (armour >= 0 && armour <= 4) {
        showObject(ArmourBarBG, true);
        showObject(ArmourBarFG, true);
    }
    if (GameObject* low = world().find(objects::LowHealthSound)) lowHealthGO = low;
}

void GameController::Start() {
    reportRequiredReferences();
    hideBanners(world());
    showObject(rewardedPanel, false);
    clearMissionFlags();
    // The alarm is kept beside the flags, not in them, so clearMissionFlags() does not reset it
    // and a new mission has to.
    MissionState::current().alarmRaised = false;
    countEnemies();
    enemyKilled = 0;
    MC_calculationsCalled = false;
    Mfailed_calculationsCalled = false;
    findPlayerRig();
    refreshKits();
    // Health is kept as a fraction in the bar's scale; this is its whole percentage, cut off
    // rather than rounded, so 0.457 gives 45.
    PlayerHealth = static_cast<int>(health() * 100.0f);
    // Pausing sets the time scale to 0 and ReplayClicked does not restore it, so the start of the
    // mission does.
    world().time().timeScale = 1.0f;
}

// Objects that come later in the scene are not awake yet when this one is created, so a look-up that finds
// nothing keeps whatever the scene set; the first run looks again.
void GameController::findPlayerRig() {
    World& w = world();
    if (GameObject* player = w.find(objects::Player)) {
        Sniper = player;
        controlsScript = player->getComponent<FPSInputController>();
    }
    // Only switches the surrounding sounds on. With sound off they are left as they are, since
    // this also runs on a respawn.
    if (soundOn(w.prefs()))
        for (const auto& sound : envSoundsGO) setAudioEnabled(sound, true);
    AudioListener::pause = false;
    if (auto text = textOf(w.find(objects::EnemiesCounter))) enemyCounterGO = text;
    if (auto text = textOf(w.find(objects::BulletsCounter))) bulletsCounterGO = text;
}

// Replaces the whole set at once, so a flag added to it later is reset here too.
void GameController::clearMissionFlags() { MissionState::current().flags = {}; }

// The total is the "of how many" in the defeat menu. A respawn counts again and sets the kills to
// 0: with 3 of 8 enemies dead, the new life starts at 0 of 5.
void GameController::countEnemies() {
    enemyTotalInThisMission = enemiesLeft(world());
    Log::debug("enemies in this level are: " + std::to_string(enemyTotalInThisMission));
}

// Can show the kit button but never hides it; Update decides both ways on each frame.
void GameController::refreshKits() {
    const int kits = world().prefs().getInt(prefkeys::TotalHealthKits);
    setText(noOfKits, std::to_string(kits));
    if (kits > 0 && health() < 0.5f) showObject(healthIncreaserBtn, true);
}

// Only logs what is missing, and the mission goes on. It names every gap in one run instead of
// stopping at the first.
void GameController::reportRequiredReferences() const {
    const std::pair<const char*, bool> required[] = {
        {"healthBar", bool(healthBar)},
        {"DialogueCanvas", bool(DialogueCanvas)},
        {"GamePlayCanvas", bool(GamePlayCanvas)},
        {"PauseMenu", bool(PauseMenu)},
        {"MissionCompleteMenu", bool(MissionCompleteMenu)},
        {"MissionFailedMenu", bool(MissionFailedMenu)},
        {"Sniper", bool(Sniper)},
        {"controlsScript", bool(controlsScript)},
        {"deathCamera", bool(deathCamera)},
        {"noOfKits", bool(noOfKits)},
        {"healthIncreaserBtn", bool(healthIncreaserBtn)},
        {"rewardedPanel", bool(rewardedPanel)},
        {"MC_totalCoinsText", bool(MC_totalCoinsText)},
        {"Mfailed_totalCoinsText", bool(Mfailed_totalCoinsText)},
    };
    for (const auto& [field, set] : required)
        if (!set) Log::error("GameController on \"" + gameObject().name() + "\": " + field + " is not set");
    // switchGunsForDefeat() reaches up to entry 9, hence ten entries.
    if (allGuns.size() < 10)
        Log::error("GameController on \"" + gameObject().name() + "\": allGuns has " + std::to_string(allGuns.size()) +
                   " entries, at least 10 are needed");
}

// --- every frame -------------------------------------------------------------------------------------------

void GameController::Update() {
    World& w = world();
    const int kits = w.prefs().getInt(prefkeys::TotalHealthKits);
    showObject(healthIncreaserBtn, kits > 0 && health() < 0.5f);
    PlayerHealth = static_cast<int>(health() * 100.0f);
    // Any health below one percent counts as dead, because 0.009 becomes 0. Clearing isrespawn
    // makes this a new death even after an earlier respawn, so HideGun can open an offer again.
    // While the player lives, isrewardpanel is held at false, ready for the next death.
    if (PlayerHealth <= 0) {
        isrespawn = false;
        isGameOver = true;
    } else {
        isrewardpanel = false;
    }
    const int left = enemiesLeft(w);
    if (left == 0) {
        if (GameObject* blood = w.find(objects::OnScreenBloodEffect)) blood->setActive(false);
        // Asked for again on every frame without enemies. AllEnemiesDead only sets a flag and
        // shows an object, so the repeats change nothing. The last mission is left out because its
        // victory goes through checkLock().
        if (!isScene(scenes::Level9)) invoke("AllEnemiesDead", victoryDelay);
    }
    checkVictoryAndDefeat();
    followRespawnOffer();
    checkLock();
    followActionCamera();
    const Input& input = Input::of(w);
    // The back key, or the pause key of the desktop controls; the controls screen takes the back key itself.
    const bool pauseKey = input.GetKeyUp(KeyCode::Escape) || actionState(input, ControlAction::Pause).released;
    // No pausing once the mission is decided, while the controls screen is open, or while the
    // action camera is showing its shot.
    if (pauseKey && !isMissionComplete && !isGameOver && !w.find(objects::ControlsPanel)) {
        const Camera* camera = cameraOf(ActionCameraGO);
        if (!camera || !camera->isActiveAndEnabled()) PauseToggle();
    }
    // PauseToggle may just have set isPause, so the frame that opens the pause menu stops here as
    // well. What follows belongs to running play only: the health kit key and the two counters.
    if (isGameOver || isMissionComplete || isPause) return;
    if (actionState(input, ControlAction::HealthKit).pressed) IncreaseHealthBtn();
    setText(enemyCounterGO, std::to_string(enemiesLeft(w)));
    setText(bulletsCounterGO, std::to_string(w.prefs().getInt(prefkeys::TotalBullets)));
}

// Victory first: a won mission is never lost afterwards, a lost one never won.
void GameController::checkVictoryAndDefeat() {
    // MissionComplete and MissionFailed are called again on every frame for as long as their
    // outcome holds. Whatever must happen once, such as paying coins, sending a report or showing
    // an advertisement, therefore carries its own flag.
    if (isMissionComplete && !isPause && !isGameOver && !isScene(scenes::Level9)) {
        setControls(false);
        MissionComplete();
    }
    if (isGameOver && !isPause && !isMissionComplete) {
        // Guns and controls go off before the defeat is shown, so the player can no longer act
        // during the 0.35 seconds until HideGun runs.
        switchGunsForDefeat(true);
        setControls(false);
        MissionFailed();
        setAudioEnabled(world().find(objects::LowHealthSound), false);
    }
}

// The last mission is won only once the prison lock is shot with no enemy left.
void GameController::checkLock() {
    const bool noEnemy = enemiesLeft(world()) == 0;
    if (isScene(scenes::Level9) && noEnemy && !MissionState::current().lockBroken) showObject(breakLockText, true);
    if (MissionState::current().lockBroken && noEnemy) {
        if (GameObject* blood = world().find(objects::OnScreenBloodEffect)) blood->setActive(false);
        // This is how the last mission reaches MissionComplete, since checkVictoryAndDefeat()
        // passes it over. The prisoner's camera has the screen for four seconds before the menu
        // comes.
        if (isMissionComplete && !isPause && !isGameOver) {
            setControls(false);
            showObject(GamePlayCanvas, false);
            invoke("MissionComplete", victoryDelay);
            showObject(PrisonerShowingCameraMC, true);
        }
        // Turns off the text component and leaves its object active. The hint does not return,
        // because the branch that shows it needs an unbroken lock.
        if (breakLockText)
            if (auto* text = breakLockText->getComponent<Text>()) text->setEnabled(false);
    }
    if (prisonerDead && isScene(scenes::Level9)) showObject(PrisonerKilledText, true);
}

// Runs every frame, so it would undo any menu that hid the play canvas. The canvas is brought back
// only while the game is neither paused, won nor lost.
void GameController::followActionCamera() {
    const Camera* camera = cameraOf(ActionCameraGO);
    if (!camera) return;
    if (camera->isActiveAndEnabled()) showObject(GamePlayCanvas, false);
    else if (!isPause && !isMissionComplete && !isGameOver) showObject(GamePlayCanvas, true);
}

// --- victory -----------------------------------------------------------------------------------------------

void GameController::AllEnemiesDead() {
    // Only marks the victory; the next unpaused Update sees the flag and calls MissionComplete.
    isMissionComplete = true;
    showObject(MC_lightsEffects, true);
}

// Expects isMissionComplete to be set already: most of the switching below takes its direction
// from that flag, so calling this without it would show the defeat menu instead of the victory
// menu.
void GameController::MissionComplete() {
    World& w = world();
    const bool music = musicOn(w.prefs());
    if (Sniper && Sniper->activeSelf()) Sniper->setActive(false);
    // The player's camera goes with the player: the menu lies over the mission seen from behind the post.
    showObject(victoryCamera, isMissionComplete);
    showObject(GamePlayCanvas, !isMissionComplete);
    showObject(DialogueCanvas, isMissionComplete);
    showObject(MissionCompleteMenu, isMissionComplete);
    showObject(MissionFailedMenu, !isMissionComplete);
    showObject(PauseMenu, !isMissionComplete);
    if (music) setAudioEnabled(cinematicSound, true);
    showObject(ActionCameraGO, !isMissionComplete);
    if (music) {
        setAudioEnabled(w.find(objects::MissionCongratsLine), true);
        invoke("CompleteMusic", 0.0f);
    }
    for (const auto& sound : envSoundsGO) setAudioEnabled(sound, false);
    // Must come before the total is read below, or the menu would show the cash without this
    // mission's coins.
    MC_Calculations();
    const int k = enemyKilled;
    setText(MC_enemyKilledText, figure(k));
    setText(MC_scoreText, figure(scorePerKill * k));
    setText(MC_rewardedCoinsText, figure(coinsPerKill * k));
    setText(MC_bonusCoinsText, figure(victoryBonus));
    setText(MC_totalCoinsText, figure(w.prefs().getInt(prefkeys::TotalCash)));
    setAudioEnabled(w.find(objects::LowHealthSound), false);
    // Lets the advertisements be asked for once, although this method runs again on the following
    // frames.
    if (isMissionClearAds) {
        isMissionClearAds = false;
        invoke("CallCompleteAds", 0.1f);
    }
    showObject(MC_lightsEffects, true);
    // A scene without a mission number is neither reported nor marked as cleared.
    if (const auto mission = scenes::missionNumber(SceneManager::of(w).activeSceneIndex())) {
        // The first mission writes its flag before the report; the others report first.
        if (*mission == 1) w.prefs().setString(prefkeys::levelClear(1), prefkeys::cleared);
        reportResultOnce("Completed", completedReported_);
        if (*mission != 1) w.prefs().setString(prefkeys::levelClear(*mission), prefkeys::cleared);
    }
}

// Adds the coins to the saved cash once, however often MissionComplete runs. With 5 kills that is
// 150 plus the bonus of 300, so 450.
void GameController::MC_Calculations() {
    if (MC_calculationsCalled) return;
    Prefs& prefs = world().prefs();
    prefs.setInt(prefkeys::TotalCash, prefs.getInt(prefkeys::TotalCash) + coinsPerKill * enemyKilled + victoryBonus);
    setText(MC_totalCoinsText, figure(prefs.getInt(prefkeys::TotalCash)));
    MC_calculationsCalled = true;
}

void GameController::CompleteMusic() { setAudioEnabled(world().find(objects::MissionCompleteSound), true); }

// --- defeat ------------------------------------------------------------------------------------------------

void GameController::MissionFailed() {
    // The objects here are switched off by !isGameOver, which the caller has checked. The defeat
    // menu itself is not opened here: it waits for HideGun and the end of the respawn offer.
    showObject(MissionCompleteMenu, !isGameOver);
    showObject(GamePlayCanvas, !isGameOver);
    showObject(ActionCameraGO, !isGameOver);
    FPSInputController::firstFire = false;
    invoke("HideGun", 0.35f);
    reportResultOnce("Failed", failedReported_);
}

// Chooses what the player sees after a defeat. An escaped helicopter and a killed prisoner each
// get their own camera and no offer; only a death by enemy fire leads to the respawn panel.
void GameController::HideGun() {
    World& w = world();
    showObject(Mfailed_spray, true);
    if (GameObject* gun = w.find(objects::M24Gun)) {
        gun->setActive(false);
        // Remembered so that respawnReward can show the same object again without looking it up by
        // name.
        gunPutAway_ = gun;
    }
    if (isrespawn) {
        showObject(deathCamera, false);
    } else if (isMissionFailedUnKilled) {
        showObject(heliShowingCamera, true);
    } else if (isMissionFailedPrisonerKilled) {
        showObject(PrisonerShowingCamera, true);
    } else {
        Log::debug(std::string("in elseeeeeeeeeeeeeeeeeeeeeeeeeee") + (isrewardpanel ? "true" : "false"));
        showObject(DialogueCanvas, true);
        showObject(deathCamera, true);
        // closeRewardedPanel sets isrewardpanel, so a declined or expired offer is not opened
        // again by the next repeat of this step.
        if (!isrewardpanel) {
            Log::debug("in elseeeeeeeeeeeeeeeeeeeeeeeeeee111111111111111");
            stopZoom();
            showObject(rewardedPanel, true);
            // The defeat step runs every frame while the player is down; one death opens one offer.
            if (!offerOpen_) {
                offerOpen_ = true;
                offerVideoSeen_ = false;
                invoke("closeRewardedPanel", respawnOfferSeconds);
            }
        }
    }
    setAudioEnabled(lowHealthGO, false);
}

// While the player watches a rewarded video the offer waits: its end decides between the respawn and the
// defeat menu (followRespawnOffer).
void GameController::closeRewardedPanel() {
    // The five-second timer can run out in the middle of a video. Returning here leaves offerOpen_
    // set, which keeps followRespawnOffer watching for the video's end.
    if (rewardedVideoOnScreen()) return;
    offerOpen_ = false;
    showObject(rewardedPanel, false);
    invoke("missionFailedGUI", 0.1f);
    // Marks the offer as used up for this death; Update clears it once the player is alive again.
    isrewardpanel = true;
}

void GameController::missionFailedGUI() {
    showObject(DialogueCanvas, isGameOver);
    showObject(MissionFailedMenu, isGameOver);
    showObject(MissionCompleteMenu, !isGameOver);
    showObject(PauseMenu, false);
    // Pays before the total is read. With 3 kills out of 8 the menu shows " 3/8", a score of 150
    // and 90 coins; a defeat brings no bonus.
    Mfailed_Calculations();
    const int k = enemyKilled;
    setText(Mfailed_enemyKilledText, figure(k) + "/" + std::to_string(enemyTotalInThisMission));
    setText(Mfailed_scoreText, figure(scorePerKill * k));
    setText(Mfailed_rewardedCoinsText, figure(coinsPerKill * k));
    setText(Mfailed_totalCoinsText, figure(world().prefs().getInt(prefkeys::TotalCash)));
    setText(Mfailed_reasonText, std::string(defeatReason(defeatCause(MissionState::current().flags,
                                                                      MissionState::current().alarmRaised))));
    // The request is spent only when the menu is really visible, so a call that fails to show it
    // does not use up the advertisement.
    if (isDeathAds && MissionFailedMenu && MissionFailedMenu->activeInHierarchy()) {
        isDeathAds = false;
        invoke("CallOverAds", 0.1f);
    }
}

// Pays once per life. respawnReward clears this flag together with the kill count, so a second
// defeat pays only for kills made since the respawn.
void GameController::Mfailed_Calculations() {
    if (Mfailed_calculationsCalled) return;
    Prefs& prefs = world().prefs();
    prefs.setInt(prefkeys::TotalCash, prefs.getInt(prefkeys::TotalCash) + coinsPerKill * enemyKilled);
    setText(Mfailed_totalCoinsText, figure(prefs.getInt(prefkeys::TotalCash)));
    Mfailed_calculationsCalled = true;
}

// --- respawn and health kit --------------------------------------------------------------------------------

void GameController::watchRewardedVideo() {
    withAds(world(), [](adsManager& ads) { ads.ShowRewardedUNADS(); });
}

// Without an ads manager this is false, and the offer simply ends when its timer does.
bool GameController::rewardedVideoOnScreen() const {
    adsManager* ads = adsManager::Instance(world());
    return ads && ads->rewardedVideoShowing();
}

// A video that earns its reward respawns the player before this runs (the networks answer at the start of
// the frame); one that was skipped, failed or closed early ends the offer at once.
void GameController::followRespawnOffer() {
    // Needs to have seen the video before its absence means anything; otherwise an offer nobody
    // has answered would close on its first frame. For a video from second 2 to second 30, the
    // timer at second 5 does nothing and the first Update after second 30 closes the offer.
    if (!offerOpen_) return;
    if (rewardedVideoOnScreen()) {
        offerVideoSeen_ = true;
    } else if (offerVideoSeen_) {
        // A video shorter than the remaining time leaves the timer running. Left alone, it would
        // close the panel a second time and ask for the defeat menu again.
        cancelInvoke("closeRewardedPanel");
        closeRewardedPanel();
    }
}

// Puts the mission back into play without loading the scene: the dead enemies stay dead, the alarm
// keeps its state, and only the player, the menus and the counts start afresh.
void GameController::respawnReward() {
    hideBanners(world());
    // Should HideGun still run, this sends it to the branch that only puts the death camera away.
    // The next death clears it in Update.
    isrespawn = true;
    // The death's presentation and its offer are over: nothing of them may land on the new life.
    for (const char* pending : {"HideGun", "closeRewardedPanel", "missionFailedGUI"}) cancelInvoke(pending);
    offerOpen_ = false;
    stopZoom();
    resetZoomSlider(world());
    showObject(deathCamera, false);
    showObject(rewardedPanel, false);
    showObject(MissionFailedMenu, false);
    showObject(DialogueCanvas, false);
    showObject(Mfailed_spray, false);
    showObject(gunPutAway_, true);
    switchGunsForDefeat(false);
    setControls(true);
    showObject(healthIncreaserBtn, false);
    clearMissionFlags();
    showObject(GamePlayCanvas, true);
    countEnemies();
    enemyKilled = 0;
    MC_calculationsCalled = false;
    Mfailed_calculationsCalled = false;
    findPlayerRig();
    refreshKits();
    // The bar is the real store of health and PlayerHealth is worked out from it on every frame.
    // Setting only the number would have Update find the player dead again.
    setMeterScale(healthBar, 1.0f);
    PlayerHealth = 100;
    world().time().timeScale = 1.0f;
    isrewardpanel = false;
}

void GameController::IncreaseHealthBtn() {
    Prefs& prefs = world().prefs();
    const int kits = prefs.getInt(prefkeys::TotalHealthKits);
    // The health key works up to 0.85, while the button shows only below 0.5. Leaving at zero kits
    // keeps the stored count from going negative.
    if (health() > 0.85f || kits <= 0) return;
    setMeterScale(healthBar, health() + 0.166f); // no upper clamp: a kit at 0.85 overfills the bar
    prefs.setInt(prefkeys::TotalHealthKits, kits - 1);
    setText(noOfKits, std::to_string(kits - 1));
    // From 0.30 a kit gives 0.466: the low-health sound stops, but the button goes on calling for
    // attention if kits remain. From 0.40 it gives 0.566, which quiets the button too.
    if (health() > 0.38f) setAudioEnabled(lowHealthGO, false);
    if (health() > 0.5f || kits - 1 == 0) {
        stopAttention(healthIncreaserBtn);
        // White at full opacity removes whatever tint the attention effect left on the picture.
        if (healthIncreaserBtn)
            if (auto* image = healthIncreaserBtn->getComponent<Image>()) image->color = glm::vec4(1.0f);
    }
}

// --- pause and menus ---------------------------------------------------------------------------------------

void GameController::PauseToggle() {
    World& w = world();
    resetZoomSlider(w);
    stopZoom();
    // Flipped before anything is shown, because every switch below takes its direction from the
    // new value.
    isPause = !isPause;
    showObject(GamePlayCanvas, !isPause);
    showObject(DialogueCanvas, isPause);
    showObject(PauseMenu, isPause);
    showObject(MissionFailedMenu, !isPause);
    showObject(MissionCompleteMenu, !isPause);
    setControls(!isPause);
    if (isPause) {
        w.time().timeScale = 0.0f;
    } else {
        w.time().timeScale = 1.0f;
        hideBanners(w);
    }
    showObject(ActionCameraGO, !isPause);
    if (isPause) {
        // Sent on each pause, unlike the mission's result, which is sent once.
        reportMission("Paused");
        clickSound();
        setListener(ActionCameraGO, false);
        // Set after the click sound here and cleared before it when play resumes, so the click
        // does not fall into the silence.
        AudioListener::pause = true;
        invoke("CallPauseAds", 0.0f);
    } else {
        setListener(ActionCameraGO, true);
        AudioListener::pause = false;
        clickSound();
    }
}

void GameController::ReplayClicked() {
    hideBanners(world());
    clickSound();
    // A click while another scene is still loading makes its sound but starts no second load.
    if (!loadPending()) SceneManager::of(world()).loadScene(SceneManager::of(world()).activeSceneIndex());
}

// Restores the time scale itself, so it can be used straight from a paused game.
void GameController::RestartButton() {
    world().time().timeScale = 1.0f;
    clickSound();
    SceneManager::of(world()).loadScene(SceneManager::of(world()).activeSceneIndex());
}

void GameController::MenuClicked() {
    withAds(world(), [](adsManager& ads) { ads.HideRectBanner(); });
    AudioListener::pause = false;
    clickSound();
    if (loadPending()) return;
    // Time starts running again only when the load goes ahead; if one is already pending, a paused
    // mission stays frozen.
    world().time().timeScale = 1.0f;
    SceneManager::of(world()).loadScene(scenes::MainMenu);
}

void GameController::NextMission() {
    withAds(world(), [](adsManager& ads) { ads.HideRectBanner(); });
    AudioListener::pause = false;
    clickSound();
    if (loadPending()) return;
    world().time().timeScale = 1.0f;
    SceneManager::of(world()).loadScene(scenes::MissionSelection);
}

void GameController::NextButton() {
    // Goes by the build order: the next scene is the one listed after the present one.
    SceneManager::of(world()).loadScene(SceneManager::of(world()).activeSceneIndex() + 1);
}

// Keeps the load's handle, which is what loadPending() asks. Loads started with loadScene leave no
// trace there.
void GameController::LoadALevel(std::string name) { asyncvar = SceneManager::of(world()).loadSceneAsync(name); }

// False both before any asynchronous load and after one has finished.
bool GameController::loadPending() const { return asyncvar && !asyncvar->isDone; }

// --- advertisements and sound ------------------------------------------------------------------------------

void GameController::showResultAds() {
    withAds(world(), [](adsManager& ads) {
        ads.showInterstitial();
        ads.showBanner();
        ads.ShowRectBanner();
    });
}

// The pause, defeat and victory versions show the same advertisements; each has its own name so
// that it can be scheduled separately and told apart in the log.
void GameController::CallPauseAds() {
    Log::debug("pauseeeeeeeeeeee");
    showResultAds();
}

void GameController::CallOverAds() {
    Log::debug("failllllllllllllllllllll");
    showResultAds();
}

void GameController::CallCompleteAds() {
    Log::debug("completeeeeeeeeeeeee");
    showResultAds();
}

void GameController::clickSound() { playEffect(*this, buttonClick); }

// --- helpers -----------------------------------------------------------------------------------------------

float GameController::health() const {
    const float scale = meterScale(healthBar);
    // A scale that is infinite or not a number counts as no health. Converting such a value to int
    // in Update would be undefined.
    return std::isfinite(scale) ? scale : 0.0f;
}

bool GameController::isScene(const char* name) const { return SceneManager::of(world()).activeSceneName() == name; }

void GameController::reportMission(const char* outcome) {
    const auto mission = scenes::missionNumber(SceneManager::of(world()).activeSceneIndex());
    if (!mission) return;
    // A win in mission 3 gives "Mission3Completed". The same form serves the outcomes "Failed" and
    // "Paused".
    const std::string event = "Mission" + std::to_string(*mission) + outcome;
    withAds(world(), [&](adsManager& ads) { ads.LogEvent(event); });
}

// The caller hands in its own flag, which is set here, so the repeated calls after a result send
// one event. A respawn does not clear failedReported_, so a second defeat in the same mission is
// not reported again.
void GameController::reportResultOnce(const char* outcome, bool& reported) {
    if (reported) return;
    reported = true;
    const bool won = std::string_view(outcome) == "Completed";
    Log::info(SceneManager::of(world()).activeSceneName() + (won ? ": mission won" : ": mission lost"));
    reportMission(outcome);
}

// Defeat puts the rifle rig away; a respawn brings entry 7 back.
void GameController::switchGunsForDefeat(bool defeated) {
    auto show = [&](std::size_t entry, bool visible) {
        // A list that is too short is tolerated: entries past its end are skipped, as Start has
        // already logged the shortage.
        if (entry < allGuns.size()) showObject(allGuns[entry], visible);
    };
    show(7, !defeated);
    // Hidden in both directions: a respawn returns the player with entry 7 alone, whichever of
    // these was showing before.
    for (std::size_t entry : {4u, 9u, 3u, 8u}) show(entry, false);
}

void GameController::stopZoom() {
    // There may be no gun at this moment, for instance in a scene that has none, so the pointer is
    // checked first.
    if (Gun::instance) Gun::instance->Zooming = false;
}

void GameController::setControls(bool enabled) {
    if (controlsScript) controlsScript->setEnabled(enabled);
}

} // namespace vellorin
