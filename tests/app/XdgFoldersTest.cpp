// Where a player's machine is written to: playing from the splash through the first mission to the map, with a
// fresh home folder, leaves files only in the data folder ($XDG_DATA_HOME/vellorin, by default
// ~/.local/share/vellorin) and nowhere else; a mission drawn under a private X server leaves no cache either.
#include <gtest/gtest.h>

#include <algorithm>

#include "BinaryRun.h"
#include "ReleaseSuite.h"
#include "app/VirtualDisplay.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;

// Every file under `root`, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

class XdgFoldersTest : public ::testing::Test {
protected:
    XdgFoldersTest() { fs::create_directories(home); }
    ~XdgFoldersTest() override { fs::remove_all(root); }

    // A player's environment: this home, and the XDG folders as given (empty: unset).
    std::vector<std::string> player(const std::string& dataHome, const std::string& configHome) const {
        std::vector<std::string> env = testing::withVariable(testing::currentEnvironment(), "HOME", home.string());
        env = testing::withVariable(env, "XDG_DATA_HOME", dataHome);
        env = testing::withVariable(env, "XDG_CONFIG_HOME", configHome);
        env = testing::withVariable(env, "XDG_CACHE_HOME", "");
        return env;
    }

    // The splash, the consent, the menu, the store, the map, the first mission won by the bot, the map again.
    Outcome play(const std::vector<std::string>& env) const {
        return testing::runVellorin({"--headless", "--scene", "Splash", "--script", VELLORIN_TEST_FIXTURES "/flow/flow.script",
                                     "--autoplay", "--seconds", "120"},
                                    env);
    }

    const fs::path root = app_test::scratchDir("xdg");
    const fs::path home = root / "home";
};

TEST_F(XdgFoldersTest, WithTheFoldersUnsetOnlyTheDefaultDataFolderIsWritten) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const Outcome o = play(player("", ""));
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("result: victory"), std::string::npos) << o.out;
    EXPECT_EQ(filesUnder(home), (std::vector<std::string>{".local/share/vellorin/analytics.db",
                                                          ".local/share/vellorin/prefs.db"}));
}

TEST_F(XdgFoldersTest, WithTheFoldersSetTheHomeStaysEmpty) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const fs::path data = root / "data", config = root / "config";
    const Outcome o = play(player(data.string(), config.string()));
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(filesUnder(home), std::vector<std::string>{});
    EXPECT_EQ(filesUnder(config), std::vector<std::string>{}) << "the settings live in the saved preferences";
    EXPECT_EQ(filesUnder(data), (std::vector<std::string>{"vellorin/analytics.db", "vellorin/prefs.db"}));
}

TEST_F(XdgFoldersTest, DrawingInAWindowWritesNoCacheEither) {
    VELLORIN_RELEASE_SUITE_ONLY();
    std::string error;
    const auto display = VirtualDisplay::start(error);
    if (!display) GTEST_SKIP() << error;
    std::vector<std::string> env = player("", "");
    env = testing::withVariable(env, "DISPLAY", display->name());
    env = testing::withVariable(env, "WAYLAND_DISPLAY", "");
    env = testing::withVariable(env, "LIBGL_ALWAYS_SOFTWARE", "1");
    // Two seconds of the first mission with the bot at work is enough for a driver to have made its shaders.
    const Outcome o = testing::runVellorin({"--screenshot", (root / "shot.png").string(), "--scene", "Level1", "--seconds",
                                            "2", "--autoplay", "--size", "320x180"},
                                           env);
    if (o.status != 0 && o.out.find("OpenGL") != std::string::npos) GTEST_SKIP() << o.out;
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(filesUnder(home), (std::vector<std::string>{".local/share/vellorin/analytics.db",
                                                          ".local/share/vellorin/prefs.db"}));
}

} // namespace
} // namespace vellorin
