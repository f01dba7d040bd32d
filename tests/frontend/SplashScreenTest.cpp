// The splash: consent on the first run (nothing loads until it is given), the menu four seconds after
// consent or after start on later runs, decline, the policy page, and the loading animation held while
// the consent panel is up.
#include "MenuFixture.h"

#include "frontend/SplashScreen.h"

namespace vellorin::testing {
namespace {

// Starts the Splash scene on a save with or without the "policy" key and follows it to the main
// menu, a quit or the policy page. Most tests tap the real buttons and measure time from the tap
// or the start, while a few call the component directly to reach cases the buttons do not allow.
// Results are read from the active scene, the saved key, the recorded ad calls and the launched
// commands. A null asyncvar means that no menu load has begun.
class SplashScreenTest : public FrontEndWorld {
protected:
    SplashScreen& splash() {
        auto* found = world.findObjectOfType<SplashScreen>();
        if (!found) throw std::runtime_error("no splash screen");
        return *found;
    }
    Animator& loadingAnimation() { return *object("LoadingStart").getComponent<Animator>(); }
    float loadingBar() { return object("LoadingBar").transform().localScale().x; }
};

TEST_F(SplashScreenTest, FirstRunAsksForConsentAndLoadsNothingUntilAccepted) {
    startAt("Splash");
    EXPECT_TRUE(shown("PolicyPanel"));
    EXPECT_TRUE(ads->saw("AM banner hide"));
    // Five times the four-second delay, so a timer started without consent would have shown
    // itself.
    run(20.0f);
    EXPECT_EQ(scenes.activeSceneName(), "Splash");
    EXPECT_FALSE(splash().asyncvar);
    EXPECT_TRUE(shown("PolicyPanel"));
    EXPECT_FALSE(savedInt("policy"));

    tap("AcceptButton");
    EXPECT_FALSE(shown("PolicyPanel"));
    EXPECT_EQ(savedInt("policy"), 1) << "consent is saved at once";
    // Just under four seconds after the tap. The load must not have begun yet, and the next check
    // leaves 0.3 seconds for both the start of the load and the scene switch.
    run(3.9f);
    EXPECT_EQ(scenes.activeSceneName(), "Splash");
    EXPECT_FALSE(splash().asyncvar) << "the menu load starts four seconds after consent";
    EXPECT_GT(secondsUntilScene("MainMenu_New", 0.3f), 0.0f);
}

TEST_F(SplashScreenTest, AcceptAsksForTheInterstitial) {
    // The ad is loaded before the scene starts, so the check after the start shows that the splash
    // does not present it before consent.
    ads->load(AdNetworkCode::FB, "interstitial");
    startAt("Splash");
    EXPECT_FALSE(ads->saw("FB interstitial show"));
    tap("AcceptButton");
    EXPECT_TRUE(ads->saw("FB interstitial show"));
}

TEST_F(SplashScreenTest, LaterRunsSkipTheConsentAndLoadTheMenuFourSecondsAfterStart) {
    prefs.setInt("policy", 1);
    startAt("Splash");
    EXPECT_FALSE(shown("PolicyPanel"));
    EXPECT_FALSE(ads->saw("AM banner hide"));
    EXPECT_TRUE(loadingAnimation().enabled());
    const float took = secondsUntilScene("MainMenu_New", 5.0f);
    EXPECT_GT(took, 4.0f);
    EXPECT_LT(took, 4.2f);
}

TEST_F(SplashScreenTest, DeclineEndsTheGameWithoutSavingConsent) {
    startAt("Splash");
    tap("DeclineButton");
    EXPECT_TRUE(world.quitRequested());
    // A quit request does not stop the test world from stepping, so these five seconds show that
    // declining schedules no menu load.
    run(5.0f);
    EXPECT_EQ(scenes.activeSceneName(), "Splash");
    EXPECT_FALSE(prefs.hasKey("policy"));
}

TEST_F(SplashScreenTest, PolicyLinkOpensTheConfiguredPageAndKeepsThePanel) {
    startAt("Splash");
    const std::string address = splash().policyURL;
    ASSERT_TRUE(isWebAddress(address)) << "the scene configures a web page: \"" << address << "\"";
    tap("PolicyLinkButton");
    ASSERT_EQ(launched().size(), 1u);
    EXPECT_EQ(launched()[0], (std::vector<std::string>{Application::urlOpener, address}));
    EXPECT_TRUE(shown("PolicyPanel"));
}

TEST_F(SplashScreenTest, AnUnusablePolicyAddressIsReportedByField) {
    startAt("Splash");
    for (const char* address : {"", "privacy.html"}) {
        splash().policyURL = address;
        splash().policylink();
        EXPECT_TRUE(log.contains("\"SplashScreen\" SplashScreen.policyURL")) << '"' << address << '"';
        // Clearing the log makes each address produce its own report; otherwise the first one
        // would satisfy the second check.
        log.clear();
    }
    EXPECT_TRUE(launched().empty());
}

TEST_F(SplashScreenTest, LoadingAnimationHoldsStillWhileThePanelIsUp) {
    startAt("Splash");
    EXPECT_FALSE(loadingAnimation().enabled());
    const float held = loadingBar();
    run(1.0f);
    // Exact equality is intended: a disabled animator must not touch the scale at all.
    EXPECT_EQ(loadingBar(), held);

    tap("AcceptButton");
    EXPECT_TRUE(loadingAnimation().enabled());
    const float before = loadingBar();
    run(0.5f);
    EXPECT_NE(loadingBar(), before);
}

TEST_F(SplashScreenTest, AcceptingTwiceSchedulesTwoCallsAndStartsOneLoad) {
    startAt("Splash");
    // Called directly, because the first accept closes the panel and its button could not be
    // tapped again.
    splash().accept();
    splash().accept();
    run(3.9f);
    EXPECT_FALSE(splash().asyncvar);
    EXPECT_TRUE(splash().isInvoking("LoadMainMenu"));
    ASSERT_GT(runUntil([&] { return splash().asyncvar != nullptr; }, 0.2f), 0.0f);
    // Both calls were scheduled in the same frame and so fall due together. The first starts the
    // load, and the second finds asyncvar set and leaves it alone.
    EXPECT_FALSE(splash().isInvoking("LoadMainMenu")) << "both delayed calls have run";
    EXPECT_GT(secondsUntilScene("MainMenu_New", 0.3f), 0.0f);
}

TEST_F(SplashScreenTest, ASecondMenuLoadCallKeepsTheFirstLoad) {
    startAt("Splash");
    splash().LoadMainMenu();
    // Kept from before the second call, so the comparison shows whether that call replaced the
    // running load.
    const auto first = splash().asyncvar;
    ASSERT_TRUE(first);
    splash().LoadMainMenu();
    EXPECT_EQ(splash().asyncvar, first);
}

} // namespace
} // namespace vellorin::testing
