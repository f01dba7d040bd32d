// The mission map opens missions 4 and 5 (content/), through the binary: with the mission before it cleared, the
// map shows the mission as its current place and the briefing's Play loads it. (The bot's wins, the idle defeat
// and the replay of both missions are rows of the shared bot-run table, MissionBotRunTest.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ReleaseSuite.h"
#include "app/BinaryRun.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

struct BotMission {
    const char* scene;
    int number;
    int buildIndex;
};

constexpr BotMission botMissions[] = {{"Level4", 4, 6}, {"Level5", 5, 7}};

class MapPlaysMissionTest : public ::testing::TestWithParam<BotMission> {
protected:
    void TearDown() override { fs::remove_all(dir); }
    std::string save() const { return (dir / "save").string(); }
    void set(const std::string& key, const std::string& value) const {
        ASSERT_EQ(app_test::run({"prefs", "set", key, "string", value, "--data-dir", save()}).status, 0);
    }
    const fs::path dir = app_test::scratchDir(std::string("map-plays-") + GetParam().scene);
};

TEST_P(MapPlaysMissionTest, TheMapsPlayOpensTheMissionOnceTheOneBeforeIsCleared) {
    VELLORIN_RELEASE_SUITE_ONLY();
    for (int n = 1; n <= 9; ++n) set("level" + std::to_string(n) + "Clear", n < GetParam().number ? "true" : "false");
    const fs::path script = dir / "map.script";
    std::ofstream(script) << "at 0.5 wait \"" << GetParam().scene << "\"\nat 2 tap \"" << GetParam().scene
                          << "\"\nat 4 tap \"PlayButton\"\n";
    const Outcome run = runVellorin({"--headless", "--scene", "MissionSelection", "--script", script.string(), "--seconds",
                                     "12", "--data-dir", save(), "--autoplay=idle"});
    const std::string loaded = "scene: " + std::string(GetParam().scene) + " (" + std::to_string(GetParam().buildIndex) + ")\n";
    EXPECT_NE(run.out.find(loaded), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Map, MapPlaysMissionTest, ::testing::ValuesIn(botMissions),
                         [](const auto& test) { return std::string(test.param.scene); });

} // namespace
} // namespace vellorin::testing
