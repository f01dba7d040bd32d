// Application services: which addresses may be opened and how the opener is started (an argument list,
// never a shell), the share stand-in, quitting, the sleep time-out and the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

struct UrlCase {
    const char* url;
    bool accepted;
};

const UrlCase urlCases[] = {
    {"http://example.com", true},
    {"https://example.com/privacy-policy.html", true},
    {"HTTPS://Example.COM/Path?q=1&r=two#top", true},
    {"https://play.example.com:8443/store/apps/details?id=com.example.game", true},
    {"http://[2001:db8::1]:8080/", true},
    {"https://sub-domain.example.co.uk", true},
    {"", false},
    {"#", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"data:text/html,<script>alert(1)</script>", false},
    {"mailto:someone@example.com", false},
    {"ftp://example.com/file", false},
    {"-flag", false},
    {"--help", false},
    {"http://", false},
    {"https:///path-only", false},
    {"http:/example.com", false},
    {"example.com", false},
    {" http://example.com", false},
    {"http://exa mple.com", false},
    {"http://example.com/\nrm -rf", false},
    {"https://-option.example.com", false},
    {"https://user:secret@example.com", false},
    {"http://example.com:99999999", false},
    {"http://example.com:80a", false},
    {"http://[not-v6]/", false},
};

TEST(UrlTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    for (const UrlCase& c : urlCases) EXPECT_EQ(isWebAddress(c.url), c.accepted) << '"' << c.url << '"';
}

class ApplicationTest : public ::testing::Test {
protected:
    Application& app() { return Application::of(world); }
    const RecordingLauncher& recorded() { return dynamic_cast<RecordingLauncher&>(app().launcher()); }
    World world;
};

TEST_F(ApplicationTest, OpenUrlHandsTheAddressToTheOpenerAsOneArgumentAndRecordsByDefault) {
    LogCapture log;
    for (const UrlCase& c : urlCases) EXPECT_EQ(app().OpenURL(c.url), c.accepted) << c.url;
    std::vector<std::vector<std::string>> expected;
    for (const UrlCase& c : urlCases)
        if (c.accepted) expected.push_back({"xdg-open", c.url});
    EXPECT_EQ(recorded().launched(), expected);
    EXPECT_TRUE(log.contains("OpenURL refused \"javascript:alert(1)\""));
    EXPECT_TRUE(log.contains("OpenURL refused \"-flag\""));
}

TEST_F(ApplicationTest, AnOpenerThatCannotStartIsReported) {
    struct Failing : ProcessLauncher {
        bool launch(const std::vector<std::string>&, std::string& error) override {
            error = "cannot start 'xdg-open': No such file or directory";
            return false;
        }
    };
    app().setLauncher(std::make_unique<Failing>());
    LogCapture log;
    EXPECT_FALSE(app().OpenURL("https://example.com"));
    EXPECT_TRUE(log.contains("OpenURL \"https://example.com\": cannot start 'xdg-open'"));
}

TEST(SystemProcessLauncherTest, ArgumentsReachTheProgramUntouchedByAnyShell) {
    const fs::path dir = fs::temp_directory_path() / ("vellorin-launch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string trap = "made; touch injected $(touch injected2) `touch injected3` | x > y";
    SystemProcessLauncher launcher;
    std::string error;
    ASSERT_TRUE(launcher.launch({"touch", (dir / trap).string()}, error)) << error;
    for (int i = 0; i < 500 && launcher.running() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(launcher.running(), 0u);
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir)) made.push_back(entry.path().filename().string());
    EXPECT_EQ(made, std::vector<std::string>{trap});
    EXPECT_FALSE(fs::exists("injected")) << "a shell ran in the working folder";
    fs::remove_all(dir);

    EXPECT_FALSE(launcher.launch({"vellorin-no-such-program"}, error));
    EXPECT_NE(error.find("cannot start 'vellorin-no-such-program'"), std::string::npos) << error;
    EXPECT_FALSE(launcher.launch({}, error));
}

TEST_F(ApplicationTest, ShareCopiesTitleAndLinkToTheClipboardAndShowsANotice) {
    world.step(0.5f);
    EXPECT_TRUE(app().share("Vellorin", "https://example.com/game"));
    EXPECT_EQ(app().clipboard().text(), "Vellorin https://example.com/game");
    const Application::Notice first = app().lastNotice();
    EXPECT_EQ(first.text, "Copied to the clipboard: Vellorin https://example.com/game");
    EXPECT_DOUBLE_EQ(first.shownAt, 0.5);
    world.time().timeScale = 0.0f; // a paused game still shows notices on the real clock
    world.step(0.25f);
    app().share("Vellorin", "#");
    EXPECT_EQ(app().clipboard().text(), "Vellorin #");
    EXPECT_DOUBLE_EQ(app().lastNotice().shownAt, 0.75);
    EXPECT_EQ(app().lastNotice().serial, first.serial + 1);
}

TEST_F(ApplicationTest, AClipboardThatRefusesGivesAFailureNotice) {
    struct Refusing : Clipboard {
        bool setText(std::string_view) override { return false; }
        std::string text() const override { return {}; }
    };
    app().setClipboard(std::make_unique<Refusing>());
    LogCapture log;
    EXPECT_FALSE(app().share("Vellorin", "#"));
    EXPECT_EQ(app().lastNotice().text, "Could not copy the link");
    EXPECT_TRUE(log.contains("share: the clipboard did not take \"Vellorin #\""));
}

TEST_F(ApplicationTest, QuitEndsTheWorldsRun) {
    EXPECT_FALSE(world.quitRequested());
    app().Quit();
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(ApplicationTest, SleepTimeoutTakesSecondsOrTheTwoSettings) {
    EXPECT_EQ(app().sleepTimeout(), Application::SystemSetting);
    app().setSleepTimeout(Application::NeverSleep);
    EXPECT_EQ(app().sleepTimeout(), Application::NeverSleep);
    app().setSleepTimeout(30);
    EXPECT_EQ(app().sleepTimeout(), 30);
    LogCapture log;
    app().setSleepTimeout(-7);
    EXPECT_EQ(app().sleepTimeout(), 30);
    EXPECT_TRUE(log.contains("sleep time-out -7"));
}

TEST_F(ApplicationTest, ScreenIsTheWorldsScreen) {
    world.screen() = {1920, 1080, 480.0f};
    EXPECT_EQ(app().screen().width, 1920);
    EXPECT_EQ(app().screen().height, 1080);
    EXPECT_FLOAT_EQ(app().screen().dpi, 480.0f);
    EXPECT_EQ(&Application::of(world), &app()) << "one per world";
}

} // namespace
} // namespace vellorin
