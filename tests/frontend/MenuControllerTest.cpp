// The main menu on the real scene: the switches seeded, read, toggled, saved and heard; Play into the
// store; the panels and their back-key walk; the exit dialogue; the links, events and ad requests.
#include "MenuFixture.h"

#include "frontend/MenuController.h"

namespace vellorin::testing {
namespace {

// Starts the menu through the splash, works it with scripted taps and the back key, then checks
// what that left behind: active objects, recorded clips, strings read back from the preferences
// file, analytics events and ad calls. The fixture's helpers turn these into names and counts,
// which the tests compare exactly. Stored switches have to be set before startAt, because the menu
// reads them while it starts. Recordings add up within a test, so some tests take a count first or
// clear the recorder before the step they examine.
class MenuControllerTest : public FrontEndWorld {
protected:
    // Looked up afresh on each call, so a test that loads the scene several times gets the
    // controller of the present one. Throwing keeps the returned reference valid and makes the
    // test fail with a reason.
    MenuController& controller() {
        auto* found = world.findObjectOfType<MenuController>();
        if (!found) throw std::runtime_error("no menu controller");
        return *found;
    }
    std::size_t clicks() { return played("click"); }
    // With the sound on this adds a click and a transition sound to the record, so take any
    // baseline count after it.
    void openSettings() {
        tap("SettingsButton");
        run(0.5f); // the entrance animations
    }
    // The names come in the order of the array below, and expected lists must follow it. Comparing
    // the whole list also catches a panel that should have closed but is still up.
    std::vector<std::string> panelsShown() const {
        std::vector<std::string> up;
        for (const char* panel : {"MainMenuPanel", "SettingPanel", "InfoPanel", "ExitPanel"})
            if (shown(panel)) up.push_back(panel);
        return up;
    }
};

using Panels = std::vector<std::string>;

// The preferences file lies in a folder made new for this test, so neither switch is stored yet.
// savedString opens the file a second time, which shows that the seeded values were saved and not
// merely held in memory.
TEST_F(MenuControllerTest, FirstStartEverSeedsBothSwitchesOnAndPlaysTheMusic) {
    startAt("MainMenu_New");
    EXPECT_EQ(savedString("SoundOn"), "True");
    EXPECT_EQ(savedString("MusicOn"), "True");
    EXPECT_TRUE(shown("BGMusic"));
    EXPECT_EQ(played("menu_music"), 1u);
    EXPECT_EQ(panelsShown(), Panels{"MainMenuPanel"});
    openSettings();
    EXPECT_TRUE(shown("SoundOn"));
    EXPECT_FALSE(shown("SoundOff"));
    EXPECT_TRUE(shown("MusicOn"));
    EXPECT_FALSE(shown("MusicOff"));
}

// One row: the text stored before the start, the switches the menu then shows, and the text in the
// file afterwards. Shown and saved are separate because they can differ: "off" shows as on and yet
// stays "off".
struct StoredSwitches {
    const char* sound;
    const char* music;
    bool soundOn, musicOn;          // as the menu shows them
    const char* savedSound; // what stays stored
    const char* savedMusic;
};

TEST_F(MenuControllerTest, StoredSwitchesDecideThePicturesAndTheMusic) {
    const StoredSwitches cases[] = {
        {"True", "True", true, true, "True", "True"},
        {"False", "False", false, false, "False", "False"},
        {"False", "True", false, true, "False", "True"},
        {"True", "", true, true, "True", "True"},
        {"on", "off", true, true, "on", "off"}, // anything else is left alone and the switch stays on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + "/" + c.music);
        prefs.setString("SoundOn", c.sound);
        prefs.setString("MusicOn", c.music);
        // All rows share one recorder. Without this the music started by the first row would still
        // be counted in the second, which expects none.
        audio().clear();
        // Loads the splash and the menu again, so a new controller reads the strings set just
        // above.
        startAt("MainMenu_New");
        EXPECT_EQ(controller().SoundOn, c.soundOn);
        EXPECT_EQ(controller().MusicOn, c.musicOn);
        EXPECT_EQ(shown("BGMusic"), c.musicOn);
        EXPECT_EQ(played("menu_music"), c.musicOn ? 1u : 0u);
        EXPECT_EQ(savedString("SoundOn"), c.savedSound);
        EXPECT_EQ(savedString("MusicOn"), c.savedMusic);
        openSettings();
        EXPECT_EQ(shown("SoundOn"), c.soundOn);
        EXPECT_EQ(shown("SoundOff"), !c.soundOn);
        EXPECT_EQ(shown("MusicOn"), c.musicOn);
        EXPECT_EQ(shown("MusicOff"), !c.musicOn);
        // The transition follows the sound switch alone: the row False/True plays the music but
        // opens the settings silently.
        EXPECT_EQ(played("menu_transition"), c.soundOn ? 1u : 0u) << "the settings transition sound";
    }
}

TEST_F(MenuControllerTest, SoundSwitchSavesAtOnceAndClicksOnlyWhenTurnedOff) {
    startAt("MainMenu_New");
    openSettings();
    // Opening the settings has already clicked once, so the checks below count from here.
    const std::size_t before = clicks();
    tap("SoundButton");
    EXPECT_EQ(savedString("SoundOn"), "False");
    EXPECT_EQ(clicks(), before + 1) << "switching off clicks with the old setting";
    EXPECT_TRUE(shown("SoundOff"));
    EXPECT_FALSE(shown("SoundOn"));
    EXPECT_FALSE(shown("TransitionSoundSetting"));
    // activeSelf reads the object's own switch whatever its parents are, so it can be checked
    // while the exit panel is closed.
    EXPECT_FALSE(anyObject("TransitionSoundExit")->activeSelf());

    tap("SoundButton");
    EXPECT_EQ(savedString("SoundOn"), "True");
    EXPECT_EQ(clicks(), before + 1) << "switching on is silent";
    EXPECT_TRUE(shown("SoundOn"));
    EXPECT_TRUE(shown("TransitionSoundSetting"));
    EXPECT_TRUE(anyObject("TransitionSoundExit")->activeSelf());
}

TEST_F(MenuControllerTest, TogglingStopsThePicturesAnimations) {
    startAt("MainMenu_New");
    openSettings();
    tap("SoundButton");
    tap("MusicButton");
    // One picture of each pair is switched off at this point, so they are fetched with anyObject,
    // which finds inactive objects too.
    for (const char* picture : {"SoundOn", "SoundOff", "MusicOn", "MusicOff"})
        EXPECT_FALSE(anyObject(picture)->getComponent<Animator>()->enabled()) << picture;
    // Going on to the information panel enables all four animators again, including those of the
    // pictures now hidden.
    tap("InfoButton");
    for (const char* picture : {"SoundOn", "SoundOff", "MusicOn", "MusicOff"})
        EXPECT_TRUE(anyObject(picture)->getComponent<Animator>()->enabled()) << picture;
}

TEST_F(MenuControllerTest, MusicSwitchSavesAtOnceAndSwitchesTheMusic) {
    startAt("MainMenu_New");
    openSettings();
    tap("MusicButton");
    EXPECT_EQ(savedString("MusicOn"), "False");
    EXPECT_FALSE(shown("BGMusic"));
    EXPECT_TRUE(shown("MusicOff"));
    tap("MusicButton");
    EXPECT_EQ(savedString("MusicOn"), "True");
    EXPECT_TRUE(shown("BGMusic"));
    EXPECT_TRUE(shown("MusicOn"));
    // Once at the start and once when switched back on: the music object plays its clip anew each
    // time it is activated.
    EXPECT_EQ(played("menu_music"), 2u);
}

// Walks from the main panel to the information and back through five different buttons, the first
// tapped by openSettings, so a button that ignored the switch would show up in the count.
TEST_F(MenuControllerTest, WithSoundOffNoButtonClicks) {
    prefs.setString("SoundOn", "False");
    startAt("MainMenu_New");
    openSettings();
    tap("MusicButton");
    tap("InfoButton");
    tap("InfoBackButton");
    tap("SettingsBackButton");
    EXPECT_EQ(clicks(), 0u);
    EXPECT_EQ(played("menu_transition"), 0u);
}

TEST_F(MenuControllerTest, ClicksPlayOnTheControllersOwnSourceAtDoubleVolume) {
    startAt("MainMenu_New");
    tap("SettingsButton");
    // Has to stop the test on failure: the loop below checks only clicks it finds and would pass
    // if there were none.
    ASSERT_EQ(clicks(), 1u);
    for (const PlayRecord& r : audio().played())
        if (r.clip == "click") {
            EXPECT_EQ(r.object, "MenuController");
            EXPECT_TRUE(r.oneShot);
            EXPECT_FLOAT_EQ(r.volumeScale, 2.0f);
        }
}

TEST_F(MenuControllerTest, StartSetsUpTheScreen) {
    // Time and listener are put in the opposite state first, so the checks can pass only if
    // something during the start resets them.
    world.time().timeScale = 0.0f;
    AudioListener::pause = true;
    startAt("MainMenu_New");
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(Application::of(world).sleepTimeout(), Application::NeverSleep);
    EXPECT_TRUE(ads->saw("AM banner request"));
    EXPECT_TRUE(ads->saw("AM rectBanner hide"));
}

TEST_F(MenuControllerTest, PlayLeadsToTheStoreFromTheFirstCard) {
    // Loaded before the menu starts, so that an interstitial is ready to be shown when Play is
    // tapped.
    ads->load(AdNetworkCode::AM, "interstitialWithoutVideo");
    startAt("MainMenu_New");
    SelectionLevel::imageCount = 6;
    tap("PlayButton");
    EXPECT_EQ(scenes.activeSceneName(), "Store");
    EXPECT_EQ(SelectionLevel::imageCount, 1);
    EXPECT_TRUE(ads->saw("AM interstitialWithoutVideo show"));
    EXPECT_EQ(events(), std::vector<std::string>{"Store Screen opened"});
}

TEST_F(MenuControllerTest, SettingsOpenWithTheirEntranceAnimations) {
    startAt("MainMenu_New");
    // Taps directly instead of calling openSettings, whose extra half second would carry the
    // animations past the early state checked below.
    tap("SettingsButton");
    EXPECT_EQ(panelsShown(), Panels{"SettingPanel"});
    EXPECT_EQ(events(), std::vector<std::string>{"Setting screen opened"});
    const std::pair<const char*, const char*> animated[] = {{"LineUp", "LineUpMenu_Anim"},
                                                            {"LineDown", "LineDown_Anim"},
                                                            {"SettingText", "SettingsAnim"},
                                                            {"SoundButton", "MenuSettingBtnFade_Anim"},
                                                            {"MusicButton", "MenuSettingBtnFade_Anim"},
                                                            {"InfoButton", "MenuSettingBtnFade_Anim"},
                                                            {"SettingsBackButton", "MenuSettingBtnFade_Anim"}};
    for (const auto& [name, state] : animated)
        EXPECT_TRUE(object(name).getComponent<Animator>()->IsInState(state)) << name;
    EXPECT_LT(object("LineUp").transform().localScale().x, 1.0f) << "the line is still drawing out";
    run(1.0f);
    EXPECT_EQ(object("LineUp").transform().localScale().x, 1.0f);
}

// A way to reach a panel and the panels expected up before and after one press of the back key.
// Empty taps leave the menu on its main panel.
struct BackKeyCase {
    const char* name;
    std::vector<std::string> taps; // from the main panel
    Panels before;
    Panels after;
};

TEST_F(MenuControllerTest, BackKeyWalksThePanelsBack) {
    const BackKeyCase cases[] = {
        {"main to exit", {}, {"MainMenuPanel"}, {"ExitPanel"}},
        {"exit to main", {"ExitButton"}, {"ExitPanel"}, {"MainMenuPanel"}},
        {"settings to main", {"SettingsButton"}, {"SettingPanel"}, {"MainMenuPanel"}},
        {"information to settings", {"SettingsButton", "InfoButton"}, {"InfoPanel"}, {"SettingPanel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAt("MainMenu_New");
        for (const auto& name : c.taps) {
            tap(name);
            run(0.5f);
        }
        // Confirms that the taps reached the intended panel; otherwise a case could end on the
        // right panel having started from the wrong one.
        ASSERT_EQ(panelsShown(), c.before);
        backKey();
        EXPECT_EQ(panelsShown(), c.after);
    }
}

TEST_F(MenuControllerTest, BackKeyOnTheMainPanelAsksForTheExitInterstitial) {
    startAt("MainMenu_New");
    // Drops the ad calls made during the start, such as the banner request, so the list below
    // holds only what the back key caused.
    ads->clear();
    backKey();
    EXPECT_EQ(ads->take(), std::vector<std::string>{"AM interstitial request"});
    EXPECT_TRUE(adsManager::Instance(world)->showAMInsterstitial) << "shown once it has loaded";
}

TEST_F(MenuControllerTest, BackKeyWithTwoPanelsUpDoesNothing) {
    startAt("MainMenu_New");
    // Switched on directly, because opening the settings by their button hides the main panel.
    anyObject("SettingPanel")->setActive(true);
    backKey();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(panelsShown(), (Panels{"MainMenuPanel", "SettingPanel"}));
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(MenuControllerTest, ExitDialogueQuitsOrGoesBack) {
    startAt("MainMenu_New");
    tap("ExitButton");
    ASSERT_EQ(panelsShown(), Panels{"ExitPanel"});
    tap("NoButton");
    EXPECT_EQ(panelsShown(), Panels{"MainMenuPanel"});
    EXPECT_FALSE(world.quitRequested());

    tap("ExitButton");
    tap("YesButton");
    EXPECT_TRUE(world.quitRequested());
    // The trailing space belongs to the event's name. The exact list also shows that opening the
    // dialogue and answering no send no event.
    EXPECT_EQ(events(), std::vector<std::string>{"Quit game "});
}

TEST_F(MenuControllerTest, RateAndMoreGamesOpenTheConfiguredPages) {
    startAt("MainMenu_New");
    const std::string rate = controller().rateUsURL, more = controller().moreAppsURL;
    ASSERT_TRUE(isWebAddress(rate)) << rate;
    ASSERT_TRUE(isWebAddress(more)) << more;
    // If both addresses were equal, the checks below could not tell whether the two buttons had
    // been swapped.
    ASSERT_NE(rate, more);
    tap("RateButton");
    tap("MoreGamesButton");
    // Stops here on a wrong count, since the next lines index both entries.
    ASSERT_EQ(launched().size(), 2u);
    EXPECT_EQ(launched()[0], (std::vector<std::string>{Application::urlOpener, rate}));
    EXPECT_EQ(launched()[1], (std::vector<std::string>{Application::urlOpener, more}));
    EXPECT_EQ(events(), (std::vector<std::string>{"Rate us link clicked", "More app link clicked"}));
    EXPECT_EQ(clicks(), 2u);
}

TEST_F(MenuControllerTest, ShareSendsTheTitleAndTheConfiguredLink) {
    startAt("MainMenu_New");
    tap("ShareButton");
    EXPECT_EQ(Application::of(world).clipboard().text(), "Vellorin " + controller().shareLink);
    EXPECT_EQ(controller().shareLink, "#");
    // Sharing only fills the clipboard; no outside program is started.
    EXPECT_TRUE(launched().empty());
}

TEST_F(MenuControllerTest, AMissingLinkIsReportedByField) {
    startAt("MainMenu_New");
    // Emptied after the start, so the report must come from the tap itself. It names the object,
    // the component and the field, and nothing is opened.
    controller().rateUsURL.clear();
    tap("RateButton");
    EXPECT_TRUE(log.contains("\"MenuController\" MenuController.rateUsURL"));
    EXPECT_TRUE(launched().empty());
}

} // namespace
} // namespace vellorin::testing
