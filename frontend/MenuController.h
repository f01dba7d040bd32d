// The main menu ("MainMenu_New"): main, settings, information and exit panels, the sound and music
// switches with their pictures and transition sounds, the store-page, more-games and share links, the
// analytics events and ad requests of each screen change, and the back key that walks the panels back.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class MenuController : public Component {
public:
    static void describe(Describe<MenuController>& d);

    AudioClipPtr buttonClick; // played on this object's own sound source
    Ref<GameObject> mainMenuPanel;
    Ref<GameObject> settingPanel;
    Ref<GameObject> infoPanel;
    Ref<GameObject> ExitPanel;
    // Settings entrance animations (state machines).
    Ref<GameObject> lineUpGO;
    Ref<GameObject> lineDownGO;
    Ref<GameObject> settingText;
    std::vector<Ref<GameObject>> forFaderAnimationGO;
    bool SoundOn = true;
    bool MusicOn = true;
    // The switches' pictures, each with a state machine.
    Ref<GameObject> SoundOnGO;
    Ref<GameObject> SoundOffGO;
    Ref<GameObject> MusicOnGO;
    Ref<GameObject> MusicOffGO;
    Ref<GameObject> BGMusicGO;
    Ref<GameObject> TransitionSoundsetting;
    Ref<GameObject> TransitionSoundexit;
    // Links, set in the scene: the game's own store page (rate), the maker's page (more games), the share text.
    std::string rateUsURL;
    std::string moreAppsURL;
    std::string shareLink = "#";

    void Start() override;
    void Update() override;

    void clickSound();
    void PlayClicked();
    void settingsClicked();
    void setting_close();
    void SettingsOff();
    void SettingsPanelOff();
    void MusicSoundAnimatorOn();
    void animationForward();
    void ToggleSound();
    void ToggleMusic();
    void infoClicked();
    void InfoCancelClicked();
    void ExitDialogueShow();
    void YesQuit();
    void NoQuit();
    void MoreAppsClicked();
    void rateus();
    void ShareClicked();

private:
    void showSwitchPictures();
    void backKey();
};

} // namespace vellorin
