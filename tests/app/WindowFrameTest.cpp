// A shown window's frames are drawn straight into its framebuffer (or, with motion blur, off screen and copied
// over), a hidden one's off screen: both must give the same picture, image effects included.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BinaryRun.h"
#include "PrivateDisplay.h"
#include "app/DesktopSession.h"
#include "app/gl/GlRenderBackend.h"
#include "core/PlayerSettings.h"
#include "core/PrefKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/base/Time.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Frame read(const GlTarget& target) {
    Frame f{target.width(), target.height(), {}};
    f.rgba.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    return f;
}

struct SceneCase {
    const char* scene;
    const char* what;
};

class WindowFrameTest : public app_test::OnPrivateDisplay<::testing::TestWithParam<SceneCase>> {
protected:
    void TearDown() override {
        OnPrivateDisplay::TearDown();
        fs::remove_all(data);
    }

    // The scene played for a second at a resolution setting; null when this machine has no OpenGL 3.3 window.
    std::optional<Frame> play(bool shown, int resolution = 100) {
        CommandLine line;
        line.content = VELLORIN_TEST_FIXTURES "/desktop";
        const fs::path dataDir = data / (shown ? "shown" : "hidden");
        line.dataDir = dataDir.string();
        // At Auto a shown window's resolution follows how fast the machine draws; a hidden one's never does.
        fs::create_directories(dataDir);
        Prefs(dataDir / "prefs.db").setInt(prefkeys::ResolutionScale, resolution);
        GameWindow::Options options;
        options.width = 480;
        options.height = 180;
        options.hidden = !shown;
        auto session = DesktopSession::start(line, options, std::cerr);
        if (!session) return std::nullopt;
        session->scenes().loadNow(GetParam().scene);
        for (int i = 0; i < 59; ++i) session->world().step(tunedFrameSeconds);
        session->backend().keepNextFrame();
        session->world().step(tunedFrameSeconds);
        lastScale = session->backend().sceneScale();
        const GlTarget* last = session->backend().lastFrame();
        if (!last) return Frame{};
        return read(*last);
    }

    const fs::path data = app_test::scratchDir("window-frame");
    float lastScale = 1.0f; // the last frame's 3D view's share of the width and height
};

TEST_P(WindowFrameTest, AFrameDrawnIntoTheWindowIsTheOneDrawnOffScreen) {
    const std::optional<Frame> inWindow = play(true);
    if (!inWindow) GTEST_SKIP() << "no OpenGL 3.3 window here";
    const std::optional<Frame> offScreen = play(false);
    ASSERT_TRUE(offScreen);
    ASSERT_EQ(inWindow->width, offScreen->width);
    ASSERT_EQ(inWindow->height, offScreen->height);
    ASSERT_FALSE(inWindow->rgba.empty()) << "the shown frame was kept";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < offScreen->rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(inWindow->rgba[i + c]) - int(offScreen->rgba[i + c])) > 1) {
                ++differing;
                break;
            }
    EXPECT_EQ(differing, 0u) << GetParam().what << ": pixels that differ of " << offScreen->rgba.size() / 4;
    std::size_t lit = 0;
    for (std::size_t i = 0; i < offScreen->rgba.size(); i += 4) lit += offScreen->rgba[i + 1] > 40;
    EXPECT_GT(lit, offScreen->rgba.size() / 16) << "the scene was drawn at all";
}

// Whatever the machine's speed, a view with motion blur is drawn at the smallest size under Auto, from its first frame.
TEST_P(WindowFrameTest, AtAutoAViewWithMotionBlurIsDrawnAtTheSmallestSize) {
    if (std::string(GetParam().scene) != "Effects") GTEST_SKIP() << "no motion blur in " << GetParam().scene;
    if (!play(true, PlayerSettings::autoResolution)) GTEST_SKIP() << "no OpenGL 3.3 window here";
    EXPECT_FLOAT_EQ(lastScale, GlAdaptiveScale::lowest);
    ASSERT_TRUE(play(false, PlayerSettings::autoResolution));
    EXPECT_FLOAT_EQ(lastScale, 1.0f) << "a hidden window's pictures never depend on the machine";
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowFrameTest,
                         ::testing::Values(SceneCase{"Effects", "motion blur: drawn off screen, copied over"},
                                           SceneCase{"NightView", "night vision beside a plain view: in the window"},
                                           SceneCase{"Lighting", "shadows, no effects: in the window"}),
                         [](const auto& c) { return std::string(c.param.scene); });

} // namespace
} // namespace vellorin
