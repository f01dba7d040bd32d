// Screenshots drawn by the real OpenGL renderer under a private X server (Xvfb, Mesa's software GL), judged by
// pixel statistics: the fixture scene's sky and canvas text; the fixture mission with the QA bot: the view
// turned onto the soldiers, then the victory menu; light, shadow and fog; a camera drawn on demand over the
// interface; the camera effects in their own viewports; the shipped first mission through the scope, its HUD
// over the sight and the sight round on a wide screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vector_relational.hpp>
#include <unistd.h>

#include "ReleaseSuite.h"
#include "Sanitizers.h"
#include "Spawn.h"
#include "app/VirtualDisplay.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Texture2D.h"

#include <sqlite3.h>

namespace vellorin {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;

// A picture with its origin at the top left, as it is looked at.
class Picture {
public:
    explicit Picture(std::shared_ptr<Texture2D> texture) : t_(std::move(texture)) {}
    int width() const { return t_->width(); }
    int height() const { return t_->height(); }
    glm::ivec3 at(int x, int y) const { return glm::ivec3(glm::ivec4(t_->getPixel(x, t_->height() - 1 - y))); }

    // Pixels of the box (x0, y0) - (x1, y1), exclusive at the far side, that pass the test.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(glm::ivec3)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y));
        return n;
    }
    int count(const std::function<bool(glm::ivec3)>& test) const { return count(0, 0, width(), height(), test); }
    glm::dvec3 mean(int x0, int y0, int x1, int y1) const {
        glm::dvec3 sum(0.0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += glm::dvec3(at(x, y));
        return sum / static_cast<double>((x1 - x0) * (y1 - y0));
    }
    // The mean grey level of a rectangle.
    double level(int x0, int y0, int x1, int y1) const {
        const glm::dvec3 c = mean(x0, y0, x1, y1);
        return (c.r + c.g + c.b) / 3.0;
    }

private:
    std::shared_ptr<Texture2D> t_;
};

bool dark(glm::ivec3 c) { return std::max({c.r, c.g, c.b}) < 110; }
bool black(glm::ivec3 c) { return std::max({c.r, c.g, c.b}) < 25; }
bool white(glm::ivec3 c) { return std::min({c.r, c.g, c.b}) > 215; }
bool grey(glm::ivec3 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 12 && c.r > 30 && c.r < 220;
}

// The software GL driver is unloaded before the leak check runs, and what it still holds then looks like a leak
// from nowhere. Loaded from the start, it stays to the end: what it holds is reachable, and anything it does
// leak is named by its library in tests/lsan.supp. Leaks of the game's own code still fail these runs.
std::vector<std::string> keepSoftwareDriverLoaded(std::vector<std::string> env) {
#if defined(VELLORIN_ASAN)
    const char* driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    std::error_code ignored;
    if (!fs::exists(driver, ignored)) return env;
    env = testing::withVariable(env, "LD_PRELOAD", driver);
    // The sanitizer runtime insists on being first in the list of libraries; the driver never allocates before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env = testing::withVariable(env, "ASAN_OPTIONS",
                                std::string(asan ? asan : "") + (asan ? ":" : "") + "verify_asan_link_order=0");
#endif
    return env;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        display = VirtualDisplay::start(error);
        if (!display) GTEST_SKIP() << error;
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Draws `scene` for `seconds` into a PNG; null (the test skipped) when this machine offers no OpenGL 3.3.
    std::unique_ptr<Picture> shoot(const std::string& content, const std::string& scene, const std::string& seconds,
                                   bool autoplay, const std::string& size = "640x360",
                                   const std::vector<std::string>& extra = {}) {
        const std::string file = (dir / (scene + "-" + seconds + ".png")).string();
        std::vector<std::string> args{"--screenshot", file,       "--scene", scene,  "--seconds", seconds, "--size",
                                      size,           "--content", content, "--data-dir", (dir / "data").string()};
        if (autoplay) args.push_back("--autoplay");
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<std::string> env = testing::withVariable(testing::currentEnvironment(), "DISPLAY", display->name());
        env = testing::withVariable(env, "WAYLAND_DISPLAY", "");
        env = testing::withVariable(env, "LIBGL_ALWAYS_SOFTWARE", "1");
        env = keepSoftwareDriverLoaded(env);
        const Outcome o = testing::runVellorin(args, env);
        if (o.status != 0 && o.out.find("OpenGL") != std::string::npos) {
            skipped = o.out;
            return nullptr;
        }
        EXPECT_EQ(o.status, 0) << o.out;
        std::string error;
        auto texture = Texture2D::loadPng(file, error);
        EXPECT_TRUE(texture) << error;
        return texture ? std::make_unique<Picture>(texture) : nullptr;
    }

    std::unique_ptr<VirtualDisplay> display;
    const fs::path dir = fs::temp_directory_path() / ("vellorin-shots-" + std::to_string(::getpid()));
    const std::string fixtures = VELLORIN_TEST_FIXTURES "/content";
    const std::string desktop = VELLORIN_TEST_FIXTURES "/desktop";
    const std::string mission = VELLORIN_TEST_FIXTURES "/mission";
    std::string skipped;
};

TEST_F(ScreenshotTest, TheFixtureSceneShowsItsSkyAndItsCanvasText) {
    auto shot = shoot(fixtures, "Sample", "0.5", false);
    if (!shot) GTEST_SKIP() << skipped;
    const glm::dvec3 top = shot->mean(0, 0, 640, 20);
    EXPECT_GT(top.b, top.r + 40) << "blue sky overhead";
    EXPECT_LT(shot->mean(0, 340, 640, 360).b - shot->mean(0, 340, 640, 360).r, top.b - top.r) << "paler below";
    // " 5" at 24 px, dark grey, in its 120 x 40 box at the middle of the screen.
    const int inBox = shot->count(260, 160, 380, 200, dark);
    EXPECT_GT(inBox, 25);
    EXPECT_LT(inBox, 120 * 40 / 3);
    EXPECT_EQ(shot->count(dark) - inBox, 0) << "nothing else on the sky is dark";
}

// With --fps the frame counter sits in a dark box in the bottom-right corner, its light yellow-green text on it;
// without it that corner is sky. The box shows from the first frame ("fps --" until half a second of the wall
// clock has passed), so the shot does not depend on how fast the machine draws.
TEST_F(ScreenshotTest, TheFrameCounterShowsInTheBottomRightCornerOnlyWhenAskedFor) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const auto counterText = [](glm::ivec3 c) { return c.r > 170 && c.g > 200 && c.b < 180 && c.g > c.b + 40; };
    const auto counterBox = [](glm::ivec3 c) { return std::max({c.r, c.g, c.b}) < 110; };
    auto plain = shoot(fixtures, "Sample", "1", false);
    if (!plain) GTEST_SKIP() << skipped;
    EXPECT_EQ(plain->count(440, 320, 640, 360, counterText), 0);
    EXPECT_EQ(plain->count(440, 320, 640, 360, counterBox), 0);
    auto counted = shoot(fixtures, "Sample", "120", false, "640x360", {"--fps"});
    ASSERT_TRUE(counted);
    EXPECT_GT(counted->count(440, 320, 640, 360, counterText), 40) << "the reading";
    EXPECT_GT(counted->count(440, 320, 640, 360, counterBox), 1000) << "its box";
    EXPECT_EQ(counted->count(0, 0, 640, 300, counterText), 0) << "nothing of it elsewhere";
}

// The fixture mission starts looking level, over the soldiers' heads; the bot turns the view down onto them
// within half a second, and once it has shot them all the victory menu replaces the view.
// A save that cannot be written (here one from a newer version, refused and left alone) is said in the window.
TEST_F(ScreenshotTest, ASaveThatCannotBeWrittenIsSaidOnceAcrossTheTop) {
    const fs::path data = dir / "data";
    {
        fs::create_directories(data);
        Prefs(data / "prefs.db").setInt("TotalCash", 5);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    auto shot = shoot(fixtures, "Sample", "0.5", false);
    if (!shot) GTEST_SKIP() << skipped;
    const glm::dvec3 strip = shot->mean(0, 0, 640, 8);
    EXPECT_GT(strip.r, strip.b + 40) << "a red strip over the blue sky";
}

TEST_F(ScreenshotTest, TheBotLooksDownOntoTheSoldiers) {
    auto level = shoot(mission, "Level1", "0.5", false);
    if (!level) GTEST_SKIP() << skipped;
    const auto ground = [](glm::ivec3 c) { return c.r > c.b + 20; };
    const int strip = 20 * 70; // right of the aim area, above the fixture's horizon
    EXPECT_LT(level->count(515, 130, 535, 200, ground), strip / 10) << "sky there while the view is level";

    auto looking = shoot(mission, "Level1", "0.5", true);
    ASSERT_TRUE(looking);
    EXPECT_GT(looking->count(515, 130, 535, 200, ground), strip * 9 / 10) << "ground there once the bot looks down";
}

// The bot's whole mission drawn to its end.
TEST_F(ScreenshotTest, TheBotEndsTheMissionOnTheVictoryMenu) {
    VELLORIN_RELEASE_SUITE_ONLY();
    auto won = shoot(mission, "Level1", "8", true);
    if (!won) GTEST_SKIP() << skipped;
    const int total = won->width() * won->height();
    EXPECT_GT(won->count(black), total * 8 / 10) << "the player is switched off behind the menu";
    EXPECT_GT(won->count(115, 200, 155, 222, grey), 10) << "the total, \" 390\", in the menu's figures";
}

// Seen from straight above: the sun comes in from the left at 45 degrees, so a wall throws a shadow as wide as it
// is tall to its right and a ball is bright on its left.
TEST_F(ScreenshotTest, TheSunLightsFacesTowardsItAndWallsCastShadows) {
    auto shot = shoot(desktop, "Lighting", "0.05", false, "320x180");
    if (!shot) GTEST_SKIP() << skipped;
    const double shadow = shot->level(120, 80, 165, 170), lit = shot->level(190, 80, 220, 170);
    EXPECT_GT(lit, 200) << "white ground in the sun";
    EXPECT_LT(shadow, 0.6 * lit) << "the wall's shadow";
    EXPECT_GT(shot->level(60, 80, 100, 170), 200) << "nothing shades the ground on the sun's side";
    EXPECT_GT(shot->level(228, 28, 246, 44), 1.4 * shot->level(256, 28, 270, 44)) << "the ball's sunny side";
}

// The wall stands still for 1.2 s, long enough for its shadow to be kept between frames, then slides 6 units
// towards the sun's far side and stands again: its shadow goes with it, none is left where it stood.
TEST_F(ScreenshotTest, AKeptShadowFollowsItsCasterWhenItMoves) {
    auto before = shoot(desktop, "MovingWall", "1", false, "320x180");
    if (!before) GTEST_SKIP() << skipped;
    const double oldPlace = before->level(120, 100, 165, 170), newPlace = before->level(225, 100, 275, 170);
    EXPECT_LT(oldPlace, 0.6 * newPlace) << "still standing: the shadow right of the wall's first place";
    auto after = shoot(desktop, "MovingWall", "2.5", false, "320x180");
    ASSERT_TRUE(after);
    const double lit = after->level(120, 100, 165, 170);
    EXPECT_GT(lit, 200) << "no shadow left where the wall stood";
    EXPECT_LT(after->level(225, 100, 275, 170), 0.6 * lit) << "the shadow right of the wall's new place";
}

// Red fog from 50 to 200 units: a white box 10 units away stays white, one 300 away is all fog.
TEST_F(ScreenshotTest, FogTakesOverWithDistance) {
    auto shot = shoot(desktop, "Fog", "0.05", false, "320x180");
    if (!shot) GTEST_SKIP() << skipped;
    const glm::dvec3 near = shot->mean(115, 80, 135, 100), far = shot->mean(182, 80, 205, 100);
    EXPECT_GT(std::min({near.r, near.g, near.b}), 180.0) << "near: its own colour";
    EXPECT_GT(far.r, 200.0) << "far: the fog's";
    EXPECT_LT(std::max(far.g, far.b), 30.0);
}

// A HUD camera rendered on demand (as the rifle does after drawing the scope) shows over the canvas; where it
// draws nothing the interface stays visible, and the frame's own camera stays under the interface.
TEST_F(ScreenshotTest, ACameraDrawnOnDemandLandsOverTheInterface) {
    auto shot = shoot(desktop, "Layers", "0.5", false, "320x180");
    if (!shot) GTEST_SKIP() << skipped;
    const auto pureRed = [](glm::ivec3 c) { return c.r > 200 && c.g < 40 && c.b < 40; };
    EXPECT_EQ(shot->count(150, 80, 170, 100, pureRed), 400) << "the ball the on-demand camera sees";
    EXPECT_EQ(shot->count(0, 0, 40, 40, white), 1600) << "the canvas around it";
    EXPECT_EQ(shot->count([](glm::ivec3 c) { return c.b > c.r + 100 && c.b > c.g + 100; }), 0)
        << "the scheduled camera's blue is under the canvas";
}

// Eight seconds into the shipped first mission the bot has looked through the scope. At 1280 x 720 the sight is
// a 720-pixel disc in the middle with black to either side, and the HUD (health, armour, counts, the zoom
// read-out and slider) is drawn over it. The view shows to the edge of the scope picture's hole, and beyond the
// hole the screen is that picture.
// At a lower resolution only the sight's square is stretched over the frame: beside it the frame stays black.
class ScopeScreenshotTest : public ScreenshotTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScopeScreenshotTest, ThroughTheScopeTheHudIsOverTheRoundSight) {
    VELLORIN_RELEASE_SUITE_ONLY();
    fs::create_directories(dir / "data");
    Prefs(dir / "data" / "prefs.db").setInt("ResolutionScale", GetParam());
    auto shot = shoot(VELLORIN_CONTENT_DIR, "Level1", "8", true, "1280x720");
    if (!shot) GTEST_SKIP() << skipped;
    const auto scopeGreen = [](glm::ivec3 c) { return c.g > 100 && c.g > c.r + 40; };
    const auto hudRed = [](glm::ivec3 c) { return c.r > 150 && c.g < 60 && c.b < 60; };
    const auto lit = [](glm::ivec3 c) { return std::max({c.r, c.g, c.b}) > 120; };
    ASSERT_GT(shot->count(400, 200, 880, 520, scopeGreen), 480 * 320 / 2) << "the bot is looking through the scope";

    EXPECT_GT(shot->count(22, 22, 318, 42, hudRed), 296 * 20 * 9 / 10) << "the health bar";
    EXPECT_GT(shot->count(1040, 25, 1130, 45, lit), 40) << "the enemy count's label";
    EXPECT_GT(shot->count(1040, 60, 1130, 80, lit), 40) << "the bullet count's label";
    EXPECT_GT(shot->count(10, 110, 70, 132, lit), 20) << "the zoom read-out";
    EXPECT_GT(shot->count(15, 400, 75, 570, scopeGreen), 60 * 170 * 9 / 10) << "the zoom slider's fill";

    // Black beside the disc, away from the HUD.
    EXPECT_EQ(shot->count(100, 150, 270, 560, black), 170 * 410) << "left of the sight";
    EXPECT_EQ(shot->count(1010, 150, 1100, 560, black), 90 * 410) << "right of the sight";
    // The disc's extent across its middle rows and down columns left of the pause button.
    int left = shot->width(), right = 0, top = shot->height(), bottom = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 100; x < 1100; ++x)
            if (scopeGreen(shot->at(x, y))) left = std::min(left, x), right = std::max(right, x);
    for (int x = 560; x < 600; ++x)
        for (int y = 0; y < shot->height(); ++y)
            if (scopeGreen(shot->at(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
    const int width = right - left + 1, height = bottom - top + 1;
    EXPECT_NEAR(width, height, 12) << "round, not stretched to the screen's shape";
    EXPECT_NEAR(width, 640, 60) << "about as tall as the screen";

    // The view reaches the hole's edge all round: between the reticle's ring (317 to 320 pixels from the middle) and
    // the hole's soft edge (0.466 of the 720-pixel square, 335 pixels) it shows the scene as far as 328. Beyond the
    // hole the screen is the scope picture itself, drawn over the view's unshaded corners.
    std::string error;
    const auto scope = Texture2D::loadPng(std::string(VELLORIN_CONTENT_DIR) + "/textures/hud/scope.png", error);
    ASSERT_TRUE(scope) << error;
    const auto underPauseButton = [](int x, int y) { return x >= 600 && x < 680 && y < 80; };
    int ring = 0, ringSeen = 0, beyond = 0, beyondAsPictured = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 280; x < 1000; ++x) {
            const double r = std::hypot(x + 0.5 - 640.0, y + 0.5 - 360.0);
            if (underPauseButton(x, y)) continue;
            if (r > 321.0 && r < 328.0) {
                ++ring;
                ringSeen += scopeGreen(shot->at(x, y));
            }
            if (r > 342.0 && r < 360.0) {
                ++beyond;
                // The texels the pixel was filtered from (the picture's rows run upwards).
                const double u = (x + 0.5 - 280.0) / 720.0 * scope->width() - 0.5;
                const double v = (720.0 - (y + 0.5)) / 720.0 * scope->height() - 0.5;
                glm::ivec3 low(255), high(0);
                for (int dy = 0; dy <= 1; ++dy)
                    for (int dx = 0; dx <= 1; ++dx) {
                        const glm::ivec3 texel(glm::ivec4(scope->getPixel(static_cast<int>(u) + dx, static_cast<int>(v) + dy)));
                        low = glm::min(low, texel);
                        high = glm::max(high, texel);
                    }
                const glm::ivec3 c = shot->at(x, y);
                beyondAsPictured += glm::all(glm::greaterThanEqual(c, low - 3)) && glm::all(glm::lessThanEqual(c, high + 3));
            }
        }
    EXPECT_GT(ringSeen, ring * 8 / 10) << "the view to the hole's edge";
    EXPECT_EQ(beyondAsPictured, beyond) << "the scope picture beyond it";
}

INSTANTIATE_TEST_SUITE_P(Resolution, ScopeScreenshotTest, ::testing::Values(100, 50),
                         [](const auto& c) { return "At" + std::to_string(c.param); });

TEST_F(ScreenshotTest, CameraEffectsShowInTheirOwnViewports) {
    auto shot = shoot(desktop, "Effects", "1", false, "960x360");
    if (!shot) GTEST_SKIP() << skipped;
    const int trails = shot->count(0, 0, 320, 360, grey);
    const int plainEdges = shot->count(320, 0, 640, 360, grey);
    EXPECT_GT(shot->count(320, 0, 640, 360, white), 300) << "the ball in the plain view";
    EXPECT_GT(trails, 2000) << "motion blur leaves trails behind the ball";
    EXPECT_LT(plainEdges, 100) << "without it the ball is crisp";
    const glm::dvec3 night = shot->mean(640, 0, 960, 360);
    EXPECT_GT(night.g, 1.6 * night.r) << "night vision turns the grey view green";
    EXPECT_GT(night.g, night.b);
}

} // namespace
} // namespace vellorin

namespace vellorin {
namespace {

struct ShadowCase {
    const char* name;
    const char* stored; // "Shadows"
    bool shaded;
};

class ShadowSettingScreenshot : public ScreenshotTest, public ::testing::WithParamInterface<ShadowCase> {};

// The player's shadows setting, read from the store at the start: off draws the wall's shadow not at all, low and
// high draw it as dark.
TEST_P(ShadowSettingScreenshot, TheWallsShadowFollowsTheSetting) {
    fs::create_directories(dir / "data");
    Prefs(dir / "data" / "prefs.db").setString("Shadows", GetParam().stored);
    auto shot = shoot(desktop, "Lighting", "0.05", false, "320x180");
    if (!shot) GTEST_SKIP() << skipped;
    const double shadow = shot->level(120, 80, 165, 170), lit = shot->level(190, 80, 220, 170);
    EXPECT_GT(lit, 200);
    if (GetParam().shaded) EXPECT_LT(shadow, 0.6 * lit);
    else EXPECT_GT(shadow, 0.95 * lit) << "no shadow at all";
}

INSTANTIATE_TEST_SUITE_P(Settings, ShadowSettingScreenshot,
                         ::testing::Values(ShadowCase{"Off", "Off", false}, ShadowCase{"Low", "Low", true},
                                           ShadowCase{"High", "High", true}, ShadowCase{"Unknown", "Ultra", true}),
                         [](const auto& c) { return std::string(c.param.name); });

// The largest step in brightness between two pixels side by side, red, green and blue summed.
int sharpestStep(const Picture& picture) {
    int sharpest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x + 1 < picture.width(); ++x) {
            const glm::ivec3 d = picture.at(x + 1, y) - picture.at(x, y);
            sharpest = std::max(sharpest, std::abs(d.r + d.g + d.b));
        }
    return sharpest;
}

// At half resolution the 3D view is drawn at 160 x 90 and stretched smoothly over the 320 x 180 frame: the wall's
// hard edges, one pixel wide at full resolution, spread over two pixels, so no step is more than about half as big.
TEST_F(ScreenshotTest, AtHalfResolutionTheViewIsDrawnSmallerAndStretched) {
    auto full = shoot(desktop, "Lighting", "0.05", false, "320x180");
    if (!full) GTEST_SKIP() << skipped;
    Prefs(dir / "data" / "prefs.db").setInt("ResolutionScale", 50);
    auto half = shoot(desktop, "Lighting", "0.05", false, "320x180");
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 320) << "the frame keeps the window's size";
    const int step = sharpestStep(*full);
    EXPECT_GT(step, 300) << "full resolution has hard edges";
    EXPECT_LT(sharpestStep(*half), step * 6 / 10);
    EXPECT_NEAR(half->mean(190, 80, 220, 170).r, full->mean(190, 80, 220, 170).r, 3.0) << "the same picture, softer";
}

} // namespace
} // namespace vellorin
