// The older menu on its real scene: the loading picture of the first visit, the coins seeded, the switches
// (off by default), the settings strip and the Store button, Play into the mission map, the back key with
// the exit and information canvases, and the links.
#include "MenuFixture.h"

namespace vellorin::testing {
namespace {

// Runs the older menu in its own scene and works it as a player would, by taps and the back key,
// then checks which objects are shown, what is saved and which scene is active.
class menuTest : public FrontEndWorld {
protected:
    // Looked up on every call, because loading a scene again brings a new menu and a kept
    // reference would point at the old one. A missing menu throws, so the test fails there instead
    // of going through a null pointer.
    menu& controller() {
        auto* found = world.findObjectOfType<menu>();
        if (!found) throw std::runtime_error("no older menu");
        return *found;
    }
    // Past the loading picture of the first visit.
    void startReady() {
        // The picture stays for five seconds, so 5.1 s is just past it. A failed ASSERT leaves
        // only this helper, not the test that called it.
        startAt("MainMenu 1");
        run(5.1f);
        ASSERT_TRUE(shown("NormalCanvas"));
    }
    // The names come out in the order of this list, whatever the scene's order, so one comparison
    // checks both what is shown and what is hidden.
    std::vector<std::string> stripShown() const {
        std::vector<std::string> up;
        for (const char* part : {"Swipe", "SoundOnButton", "SoundOffButton", "MusicOnButton", "MusicOffButton",
                                 "MoreGamesButton", "ShareButton", "InfoButton"})
            if (shown(part)) up.push_back(part);
        return up;
    }
};

using Names = std::vector<std::string>;

TEST_F(menuTest, FirstVisitShowsTheLoadingPictureFiveSecondsAndIgnoresTheBackKey) {
    startAt("MainMenu 1");
    EXPECT_TRUE(shown("LoadingTexture"));
    EXPECT_FALSE(shown("NormalCanvas"));
    run(4.0f);
    backKey();
    EXPECT_FALSE(shown("ExitDialogueCanvas"));
    EXPECT_FALSE(controller().isQuit);
    // About four seconds have gone, so the menu has to appear around the fifth. A result above
    // zero means that it did appear in time.
    EXPECT_GT(runUntil([&] { return shown("NormalCanvas"); }, 1.2f), 0.0f);
    EXPECT_FALSE(shown("LoadingTexture"));
    EXPECT_TRUE(controller().EscPressAllowed);
}

TEST_F(menuTest, ALaterVisitInTheSameRunSkipsTheLoadingPicture) {
    startReady();
    // Loads the scene again without restarting the program, so what the first visit left in memory
    // still holds and one step is enough.
    scenes.loadNow("MainMenu 1");
    step();
    EXPECT_TRUE(shown("NormalCanvas"));
    EXPECT_FALSE(shown("LoadingTexture"));
    backKey();
    EXPECT_TRUE(shown("ExitDialogueCanvas"));
}

TEST_F(menuTest, CoinsAreSeededOnlyWhenMissing) {
    startAt("MainMenu 1");
    EXPECT_TRUE(prefs.hasKey("TotalCash"));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs.getInt("TotalCash", -1), 0);

    prefs.setInt("TotalCash", 450);
    scenes.loadNow("MainMenu 1");
    EXPECT_EQ(prefs.getInt("TotalCash"), 450);
}

TEST_F(menuTest, SwitchesAreSeededOnAndAnUnknownValueReadsOff) {
    // Saved before the scene loads, so the menu finds a value it does not know. SoundOn is left
    // missing and gets seeded, which shows both cases side by side.
    prefs.setString("MusicOn", "maybe");
    startReady();
    EXPECT_EQ(savedString("SoundOn"), "True");
    EXPECT_EQ(savedString("MusicOn"), "maybe") << "an unknown value is not rewritten";
    EXPECT_TRUE(controller().SoundOn);
    EXPECT_FALSE(controller().MusicOn) << "the older menu's switches default to off";
    EXPECT_FALSE(shown("BGMusic"));
    tap("SettingsButton");
    EXPECT_EQ(stripShown(), (Names{"Swipe", "SoundOnButton", "MusicOffButton", "MoreGamesButton", "ShareButton",
                                   "InfoButton"}));
}

TEST_F(menuTest, SwitchesSaveAtOnce) {
    startReady();
    tap("SettingsButton");
    // Counted after the strip is open, so clicks made on the way here do not matter.
    const std::size_t before = played("click");
    // The button shown names the present state, so tapping SoundOnButton switches the sound off.
    // The click goes by the setting before the tap and is therefore still heard.
    tap("SoundOnButton");
    EXPECT_EQ(savedString("SoundOn"), "False");
    EXPECT_EQ(played("click"), before + 1);
    EXPECT_TRUE(shown("SoundOffButton"));
    tap("SoundOffButton");
    EXPECT_EQ(savedString("SoundOn"), "True");
    EXPECT_EQ(played("click"), before + 1) << "switched on with the old setting: silent";

    ASSERT_TRUE(shown("BGMusic"));
    tap("MusicOnButton");
    EXPECT_EQ(savedString("MusicOn"), "False");
    EXPECT_FALSE(shown("BGMusic"));
    EXPECT_TRUE(shown("MusicOffButton"));
}

TEST_F(menuTest, SettingsButtonFoldsTheStripOutAndIn) {
    startReady();
    EXPECT_EQ(stripShown(), Names{});
    tap("SettingsButton");
    EXPECT_TRUE(controller().settingAreOn);
    EXPECT_EQ(stripShown(), (Names{"Swipe", "SoundOnButton", "MusicOnButton", "MoreGamesButton", "ShareButton",
                                   "InfoButton"}));
    tap("SettingsButton");
    EXPECT_FALSE(controller().settingAreOn);
    EXPECT_EQ(stripShown(), Names{});
}

TEST_F(menuTest, StoreButtonWithTheStripOutOnlyFoldsItIn) {
    startReady();
    tap("SettingsButton");
    tap("StoreButton");
    EXPECT_EQ(stripShown(), Names{});
    EXPECT_FALSE(controller().settingAreOn);
    EXPECT_EQ(scenes.activeSceneName(), "MainMenu 1");
    // The two taps so far make one click between them. The next tap, with the strip in, really
    // leaves and adds two, hence 3 below.
    EXPECT_EQ(played("click"), 1u);

    tap("StoreButton");
    EXPECT_EQ(scenes.activeSceneName(), "Store");
    EXPECT_EQ(played("click"), 3u) << "the Store button clicks twice on its way out";
}

TEST_F(menuTest, PlayLeadsStraightToTheMissionMapFromTheFirstCard) {
    startReady();
    // A card number left over from an earlier visit; Play must set it back to 1. It is static, so
    // a scene load alone would not reset it.
    SelectionLevel::imageCount = 4;
    tap("PlayButton");
    EXPECT_EQ(scenes.activeSceneName(), "MissionSelection");
    EXPECT_EQ(SelectionLevel::imageCount, 1);
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(ads->saw("AM interstitialWithoutVideo show"));
}

TEST_F(menuTest, BackKeyTogglesTheExitCanvas) {
    startReady();
    backKey();
    EXPECT_TRUE(shown("ExitDialogueCanvas"));
    EXPECT_FALSE(shown("NormalCanvas"));
    backKey();
    EXPECT_FALSE(shown("ExitDialogueCanvas"));
    EXPECT_TRUE(shown("NormalCanvas"));

    // The canvas is opened twice more to try both answers: No returns to the menu, Yes asks the
    // world to quit, which the test can read without the process ending.
    backKey();
    tap("NoButton");
    EXPECT_FALSE(controller().isQuit);
    EXPECT_TRUE(shown("NormalCanvas"));
    backKey();
    tap("YesButton");
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(menuTest, BackKeyOnTheInformationCanvasGoesBackToTheMenu) {
    startReady();
    tap("SettingsButton");
    tap("InfoButton");
    EXPECT_TRUE(shown("InformationCanvas"));
    EXPECT_FALSE(shown("NormalCanvas"));
    backKey();
    EXPECT_FALSE(shown("InformationCanvas"));
    EXPECT_TRUE(shown("NormalCanvas"));
    EXPECT_FALSE(shown("ExitDialogueCanvas"));
    EXPECT_FALSE(controller().isInfo);

    // The second time round leaves by the canvas's own button instead of the back key, and must
    // end in the same place.
    tap("InfoButton");
    tap("InfoBackButton");
    EXPECT_TRUE(shown("NormalCanvas"));
}

TEST_F(menuTest, ShareSendsTheStorePageAndMoreGamesOpensTheMakersPage) {
    startReady();
    // Read from the menu in the scene, so the checks follow whatever addresses are set there. They
    // must look like web addresses before anything is compared with them.
    const std::string store = controller().storePageURL, more = controller().moreAppsURL;
    ASSERT_TRUE(isWebAddress(store)) << store;
    ASSERT_TRUE(isWebAddress(more)) << more;
    tap("SettingsButton");
    tap("ShareButton");
    EXPECT_EQ(Application::of(world).clipboard().text(), "Vellorin " + store);
    tap("MoreGamesButton");
    // One launch after both taps shows that Share only fills the clipboard. The address is passed
    // as an argument of its own after the opener.
    ASSERT_EQ(launched().size(), 1u);
    EXPECT_EQ(launched()[0], (std::vector<std::string>{Application::urlOpener, more}));
}

} // namespace
} // namespace vellorin::testing
