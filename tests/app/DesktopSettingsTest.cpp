// The stored sound and picture settings carried to a real desktop session (a window on a private X server, Mesa's
// software GL): at the start and, after a change, at the next frame; the game's icon on the window; F11 flipping
// the stored full-screen setting. The mapping from settings to the drawing's quality is checked without a window.
#include <gtest/gtest.h>

#include <optional>

#include "BinaryRun.h"
#include "PrivateDisplay.h"
#include "app/DesktopSession.h"
#include "app/DesktopSettings.h"
#include "app/gl/GlRenderBackend.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSystem.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// Checks how the player's stored settings become drawing quality, window state and sound volume,
// in two layers. The first tests call static functions on plain values and on a store in memory.
// The fixture further down writes a save file, starts a whole DesktopSession on it and reads the
// window, the drawing backend and the audio system back. A change made while the session runs is
// carried over by applySettings(), which the test calls itself.
TEST(DesktopSettingsQuality, ShadowsAndResolutionBecomeTheDrawingsQuality) {
    const GlQuality high = DesktopSettings::qualityFor(PlayerSettings{});
    EXPECT_EQ(high.shadowMapSize, GlShadowMap::defaultSize);
    EXPECT_TRUE(high.adaptive) << "the resolution follows the frame rate";
    // A fixed scale of 100 differs from the default: it turns off the adaptive resolution, even
    // though it asks for the full size.
    EXPECT_FALSE(DesktopSettings::qualityFor({.resolutionScale = 100}).adaptive);
    const GlQuality low = DesktopSettings::qualityFor({.shadows = ShadowQuality::Low, .resolutionScale = 75});
    EXPECT_EQ(low.shadowMapSize, DesktopSettings::lowShadowMapSize);
    EXPECT_FLOAT_EQ(low.renderScale, 0.75f);
    // The whole value is compared, so the fields not named here must keep GlQuality's defaults.
    // The percentage becomes a factor, 50 / 100 = 0.5, and no shadows means a map size of 0.
    EXPECT_EQ(DesktopSettings::qualityFor({.shadows = ShadowQuality::Off, .resolutionScale = 50}),
              (GlQuality{.shadowMapSize = 0, .renderScale = 0.5f}));
}

TEST(DesktopSettingsQuality, F11FlipsTheStoredFullScreenSetting) {
    Prefs prefs = Prefs::inMemory();
    // Nothing is stored yet, and a missing entry counts as windowed, so the first flip writes
    // "True". The setting is kept as a word, not as a number.
    DesktopSettings::toggleFullScreen(prefs);
    EXPECT_EQ(prefs.getString(prefkeys::FullScreen), "True");
    DesktopSettings::toggleFullScreen(prefs);
    EXPECT_EQ(prefs.getString(prefkeys::FullScreen), "False");
}

class DesktopSettingsTest : public app_test::OnPrivateDisplay<> {
protected:
    // The order matters: the session closes while the display that holds its window is still up,
    // and the directory goes last, when nothing uses the save in it any more.
    void TearDown() override {
        session.reset();
        OnPrivateDisplay::TearDown();
        fs::remove_all(data);
    }

    // A shown window on the shipped content, with `store` written into the save first.
    bool start(void (*store)(Prefs&)) {
        {
            // The inner block closes this store before the session starts on the same directory,
            // so the values are written and the file is not held open twice from here.
            Prefs prefs(data / "prefs.db");
            store(prefs);
        }
        CommandLine line;
        line.dataDir = data.string();
        GameWindow::Options options;
        options.width = 320;
        options.height = 180;
        // A session that cannot start comes back as null, with the reason on the error stream. The
        // tests assert on the result before they touch `session`.
        session = DesktopSession::start(line, options, std::cerr);
        return session != nullptr;
    }
    AudioSystem& audio() { return AudioSystem::of(session->world()); }

    const fs::path data = app_test::scratchDir("desktop-settings");
    std::unique_ptr<DesktopSession> session;
};

TEST_F(DesktopSettingsTest, TheStoredSettingsAreThereFromTheStart) {
    // `start` takes a plain function pointer, so this lambda must not capture anything.
    ASSERT_TRUE(start([](Prefs& p) {
        p.setInt("EffectsVolume", 50);
        p.setInt("MusicVolume", 0);
        p.setString("FullScreen", "True");
        p.setString("Shadows", "Low");
        p.setInt("ResolutionScale", 75);
    })) << "no OpenGL 3.3 window here";
    // The percentage is squared on its way to the channel: 50 gives 0.5 * 0.5 = 0.25. The argument
    // picks the channel, false for the effects and true for the music.
    EXPECT_FLOAT_EQ(audio().channelVolume(false), 0.25f);
    EXPECT_FLOAT_EQ(audio().channelVolume(true), 0.0f);
    EXPECT_TRUE(session->window().fullscreen());
    EXPECT_EQ(session->backend().quality(), (GlQuality{.shadowMapSize = DesktopSettings::lowShadowMapSize, .renderScale = 0.75f}));
}

TEST_F(DesktopSettingsTest, AChangeInTheStoreReachesTheDesktopAtTheNextFrame) {
    ASSERT_TRUE(start([](Prefs&) {})) << "no OpenGL 3.3 window here";
    EXPECT_FALSE(session->window().fullscreen());
    EXPECT_FLOAT_EQ(audio().channelVolume(true), 1.0f);
    // The change goes into the running session's own store, not into a second one opened on the
    // file.
    Prefs& prefs = session->world().prefs();
    prefs.setString("FullScreen", "True");
    prefs.setInt("MusicVolume", 40);
    prefs.setString("Shadows", "Off");
    session->applySettings();
    EXPECT_TRUE(session->window().fullscreen());
    // Squared again: 0.4 * 0.4 = 0.16.
    EXPECT_FLOAT_EQ(audio().channelVolume(true), 0.16f);
    EXPECT_EQ(session->backend().quality().shadowMapSize, 0);
    prefs.setString("FullScreen", "False");
    session->applySettings();
    EXPECT_FALSE(session->window().fullscreen());
}

TEST_F(DesktopSettingsTest, TheWindowTakesTheGamesIconAndSaysWhichFileItCannotRead) {
    ASSERT_TRUE(start([](Prefs&) {})) << "no OpenGL 3.3 window here";
    std::string error;
    EXPECT_TRUE(session->window().setIcon(fs::path(VELLORIN_CONTENT_DIR) / DesktopSession::iconFile, error)) << error;
    // `error` is shared by both calls, but the first one succeeded, so the file name looked for
    // below comes from this failure.
    EXPECT_FALSE(session->window().setIcon(data / "missing.png", error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

} // namespace
} // namespace vellorin
