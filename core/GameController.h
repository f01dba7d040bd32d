// The hub of a mission scene: the shared mission flags that enemies, cameras and the HUD poll every frame,
// victory and defeat, the pay-out into the stored account, the pause, result and respawn menus and the
// health-kit button. Health is the HUD health bar's horizontal scale; kills are added by the dead bodies.
// Victory and defeat are re-checked every frame; what must happen once is guarded by its own flag.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/MissionState.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class FPSInputController;
class GameObject;
class Text;
struct AsyncOperation;

class GameController : public Component {
public:
    static void describe(Describe<GameController>& d);

    // The shared mission flags, kept in the process's mission state: cleared when a mission's controller
    // first runs and on respawn, never when a scene ends.
    static inline Ref<GameController>& instance = MissionState::current().controller;
    static inline bool& isGameOver = MissionState::current().flags.isGameOver;
    static inline bool& isMissionComplete = MissionState::current().flags.isMissionComplete;
    static inline bool& isPause = MissionState::current().flags.isPause;
    static inline bool& isMissionFailedUnKilled = MissionState::current().flags.isMissionFailedUnKilled;
    static inline bool& isMissionFailedPrisonerKilled = MissionState::current().flags.isMissionFailedPrisonerKilled;
    static inline bool& prisonerDead = MissionState::current().flags.prisonerDead;
    static inline int& PlayerHealth = MissionState::current().playerHealth; // percent, the health bar × 100

    // Scene references. Entries 3, 4, 7, 8 and 9 of allGuns are switched by defeat and respawn.
    std::vector<Ref<GameObject>> allGuns;
    Ref<GameObject> healthBar; // its horizontal scale, 0..1, is the player's health
    Ref<GameObject> DialogueCanvas;
    Ref<GameObject> GamePlayCanvas;
    Ref<GameObject> PauseMenu;
    Ref<GameObject> MissionCompleteMenu;
    Ref<GameObject> MissionFailedMenu;
    Ref<GameObject> Sniper;                    // "Player", looked up at start
    Ref<FPSInputController> controlsScript;    // the player's input controller
    Ref<GameObject> ActionCameraGO;            // optional; while its camera is on, no HUD and no pause
    std::vector<Ref<GameObject>> envSoundsGO;  // ambient sound sources
    Ref<Text> enemyCounterGO;                  // "EnemiesCounter", looked up at start
    Ref<Text> bulletsCounterGO;                // "BulletsCounter", looked up at start
    Ref<GameObject> PrisonerShowingCameraMC;
    Ref<GameObject> deathCamera;
    Ref<GameObject> victoryCamera;     // optional: shows the scene behind the victory menu once the player is off
    Ref<GameObject> heliShowingCamera;     // optional
    Ref<GameObject> PrisonerShowingCamera; // optional
    Ref<GameObject> ArmourBarBG;
    Ref<GameObject> ArmourBarFG;
    Ref<Text> noOfKits;
    Ref<GameObject> healthIncreaserBtn; // with an attention animation and an image
    Ref<GameObject> lowHealthGO;        // "LowHealthSound", looked up at start
    Ref<Text> MC_enemyKilledText;
    Ref<Text> MC_scoreText;
    Ref<Text> MC_rewardedCoinsText;
    Ref<Text> MC_bonusCoinsText;
    Ref<Text> MC_totalCoinsText;
    Ref<Text> Mfailed_enemyKilledText;
    Ref<Text> Mfailed_scoreText;
    Ref<Text> Mfailed_rewardedCoinsText;
    Ref<Text> Mfailed_totalCoinsText;
    Ref<Text> Mfailed_reasonText;      // optional: why the mission was lost
    Ref<GameObject> MC_lightsEffects; // optional
    Ref<GameObject> cinematicSound;
    Ref<GameObject> Mfailed_spray;
    Ref<GameObject> PrisonerKilledText;
    Ref<GameObject> breakLockText;
    Ref<GameObject> rewardedPanel; // the offer to watch a video for a respawn
    AudioClipPtr buttonClick;

    // Working state.
    int enemyKilled = 0; // kills in this life; each dead body adds one
    int enemyTotalInThisMission = 0;
    bool MC_calculationsCalled = false;
    bool Mfailed_calculationsCalled = false;
    bool isMissionClearAds = true; // each result advertisement at most once per scene load
    bool isDeathAds = true;
    bool isrespawn = false;
    bool isrewardpanel = false; // the respawn offer has run out
    std::shared_ptr<const AsyncOperation> asyncvar;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Menu controls.
    void PauseToggle();
    void ReplayClicked();
    void RestartButton();
    void MenuClicked();
    void NextMission();
    void NextButton();
    void LoadALevel(std::string name);
    void watchRewardedVideo();
    // The ad manager's call when a rewarded video has been watched to the end.
    void respawnReward();
    void IncreaseHealthBtn();
    // Delayed calls and the steps of victory and defeat.
    void closeRewardedPanel();
    void missionFailedGUI();
    void AllEnemiesDead();
    void MissionComplete();
    void MissionFailed();
    void HideGun();
    void MC_Calculations();
    void Mfailed_Calculations();
    void CompleteMusic();
    void CallPauseAds();
    void CallOverAds();
    void CallCompleteAds();
    void clickSound();

private:
    void reportRequiredReferences() const;
    void findPlayerRig();
    void clearMissionFlags();
    void countEnemies();
    void refreshKits();
    float health() const;
    bool isScene(const char* name) const;
    void reportMission(const char* outcome);
    void reportResultOnce(const char* outcome, bool& reported);
    void switchGunsForDefeat(bool defeated);
    void stopZoom();
    void setControls(bool enabled);
    void showResultAds();
    bool loadPending() const;
    void checkVictoryAndDefeat();
    void checkLock();
    void followActionCamera();
    bool rewardedVideoOnScreen() const;
    void followRespawnOffer();

    // Each mission result goes to analytics once per visit, however many frames it stands.
    bool completedReported_ = false;
    bool failedReported_ = false;
    // The respawn offer of this death is open, and the player has had a rewarded video on screen for it.
    bool offerOpen_ = false;
    bool offerVideoSeen_ = false;
    Ref<GameObject> gunPutAway_; // the rifle model the death presentation hid, back on a respawn
};

} // namespace vellorin
