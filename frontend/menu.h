// The older main menu: one normal canvas with Play and Store, a settings strip that folds out of its
// button (sound and music switches, more games, share, information), an information canvas, an exit
// canvas on the back key, and a loading picture that stays up five seconds on the first visit of a run.
#pragma once

#include <string>

#include "core/MissionState.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class menu : public Component {
public:
    static void describe(Describe<menu>& d);

    // Cleared by the first menu start of the process: later visits skip the loading picture.
    static inline bool& firstTimeGameStart = MissionState::current().firstTimeGameStart;

    Ref<GameObject> NormalCanvas;
    Ref<GameObject> exitDialogueCanvas;
    Ref<GameObject> informationCanvas;
    Ref<GameObject> loadingTex;
    bool isQuit = false;
    bool isInfo = false;
    bool EscPressAllowed = false; // the back key waits for the loading picture to go
    bool settingAreOn = false;
    Ref<GameObject> swipeGO;
    Ref<GameObject> moreAppsGO;
    Ref<GameObject> shareGO;
    Ref<GameObject> InfoGO;
    bool SoundOn = false;
    bool MusicOn = false;
    Ref<GameObject> SoundOnGO;
    Ref<GameObject> SoundOffGO;
    Ref<GameObject> MusicOnGO;
    Ref<GameObject> MusicOffGO;
    Ref<GameObject> BGMusicGO;
    AudioClipPtr buttonClick;
    // Links, set in the scene: the game's store page (also what is shared) and the maker's page.
    std::string storePageURL;
    std::string moreAppsURL;

    void Awake() override;
    void Start() override;
    void Update() override;

    void clickSound();
    void PlayClicked();
    void StoreBtnClicked();
    void settingsClicked();
    void SettingOff();
    void ToggleSound();
    void ToggleMusic();
    void InfoClicked();
    void InfoBackPressed();
    void YesQuit();
    void NoQuit();
    void ShareClicked();
    void MoreAppsClicked();
    void loadingDone();

private:
    void backKey();
};

} // namespace vellorin
