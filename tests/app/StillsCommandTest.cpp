// `vellorin stills` under a private X server: a mission's picture is drawn from its own opening view with no
// interface over it (no binocular mask in the corners), at the size the cards and briefings use, into the
// content folder it was given; a scene that is no mission is refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include "ReleaseSuite.h"
#include "Spawn.h"
#include "app/StillsCommand.h"
#include "app/VirtualDisplay.h"
#include "engine/render/Texture2D.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;

class StillsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        display = VirtualDisplay::start(error);
        if (!display) GTEST_SKIP() << error;
        fs::remove_all(content);
        fs::copy(VELLORIN_CONTENT_DIR, content, fs::copy_options::recursive); // the shipped pictures stay as they are
        fs::remove(stillFile(content, 1));
    }
    void TearDown() override { fs::remove_all(content); }

    Outcome stills(const std::vector<std::string>& scenes) {
        std::vector<std::string> args{"stills"};
        args.insert(args.end(), scenes.begin(), scenes.end());
        args.insert(args.end(), {"--content", content.string()});
        std::vector<std::string> env = testing::withVariable(testing::currentEnvironment(), "DISPLAY", display->name());
        env = testing::withVariable(env, "WAYLAND_DISPLAY", "");
        env = testing::withVariable(env, "LIBGL_ALWAYS_SOFTWARE", "1");
        return testing::runVellorin(args, env);
    }

    std::unique_ptr<VirtualDisplay> display;
    const fs::path content = fs::temp_directory_path() / ("vellorin-stills-test-" + std::to_string(::getpid()));
};

TEST_F(StillsCommandTest, AMissionsPictureIsItsOpeningViewWithoutTheInterface) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const Outcome o = stills({"Level1"});
    if (o.status != 0 && o.out.find("OpenGL") != std::string::npos) GTEST_SKIP() << o.out;
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("still: Level1 -> "), std::string::npos) << o.out;
    std::string error;
    const auto picture = Texture2D::loadPng(stillFile(content, 1), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), StillSize::width);
    EXPECT_EQ(picture->height(), StillSize::height);
    // The binoculars' mask is black in every corner; the scene is not.
    const auto lit = [&](int x, int y) {
        const glm::u8vec4 c = picture->getPixel(x, y);
        return std::max({c.r, c.g, c.b}) > 40;
    };
    const int w = picture->width() - 1, h = picture->height() - 1;
    EXPECT_TRUE(lit(2, 2) && lit(w - 2, 2) && lit(2, h - 2) && lit(w - 2, h - 2)) << "the mask is in the picture";
    EXPECT_TRUE(lit(w / 2, h / 2));
}

TEST_F(StillsCommandTest, ASceneThatIsNoMissionIsRefusedByName) {
    const Outcome o = stills({"Store"});
    if (o.status != 0 && o.out.find("OpenGL") != std::string::npos) GTEST_SKIP() << o.out;
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("\"Store\" is not a mission scene"), std::string::npos) << o.out;
}

} // namespace
} // namespace vellorin
