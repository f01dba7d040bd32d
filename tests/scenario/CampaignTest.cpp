// The whole campaign on one fresh save, through the binary (release suite: every mission, one after another):
// the splash's consent, the menu, the store, the map, each mission won by the QA bot and back to the map, the
// store between missions. It covers every mission that has a scene, in order from the first; the economy table
// it prints is checked against the game's pay (30 a kill and 300 a win) and against a sensible shopper (armour
// before any gun, one gun at a time).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ReleaseSuite.h"
#include "app/BinaryRun.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

struct Row {
    int mission = 0;
    std::string result;
    int before = 0, after = 0, kills = 0, shots = 0;
    std::string bought;
};

std::vector<Row> rowsOf(const std::string& out) {
    static const std::regex line(
        R"(campaign: ([1-9]) +(victory|defeat) +([0-9]+) +([0-9]+)  (.*?) +([0-9]+) +([0-9]+) +[0-9]+\.[0-9])");
    std::vector<Row> rows;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        rows.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[6]), std::stoi(m[7]), m[5]});
    }
    return rows;
}

// The missions a campaign can reach: each needs the one before it cleared.
int playableMissions() {
    int n = 0;
    while (n < 9 && fs::exists(fs::path(VELLORIN_CONTENT_DIR) / "scenes" / ("Level" + std::to_string(n + 1) + ".json")))
        ++n;
    return n;
}

TEST(CampaignTest, OneFreshSaveThroughTheFrontEndAndEveryMissionInOrderWithTheStoreBetween) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const fs::path dir = app_test::scratchDir("campaign");
    const std::string save = (dir / "save").string();
    const Outcome run = runVellorin({"--headless", "--scene", "Splash", "--autoplay=campaign", "--seed", "3",
                                     "--data-dir", save});
    std::cout << run.out.substr(run.out.find("campaign:") == std::string::npos ? run.out.size() : run.out.find("campaign:"));
    ASSERT_EQ(run.status, 0) << run.out;
    const int missions = playableMissions();
    ASSERT_GE(missions, 1);
    std::ostringstream covered;
    covered << "campaign: cleared missions 1 to " << missions << " of 9";
    EXPECT_NE(run.out.find(covered.str()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("scene: MissionSelection (12)"), std::string::npos) << "the map is back at the end";

    const std::vector<Row> rows = rowsOf(run.out);
    ASSERT_FALSE(rows.empty()) << run.out;
    int expected = 1, previousAfter = 0, gunsBought = 0;
    int boughtBefore[5] = {0, 0, 0, 0, 0}; // the mission each gun was bought on the way to
    bool armour = false;
    for (const Row& row : rows) {
        ASSERT_EQ(row.mission, expected) << "missions in order, a lost one played again";
        EXPECT_LE(row.before, previousAfter) << "mission " << row.mission << ": only spending between missions";
        const int pay = 30 * row.kills + (row.result == "victory" ? 300 : 0);
        EXPECT_EQ(row.after, row.before + pay) << "mission " << row.mission;
        if (row.bought.find("armour") != std::string::npos) armour = true;
        for (std::size_t at = row.bought.find("gun "); at != std::string::npos; at = row.bought.find("gun ", at + 1)) {
            EXPECT_TRUE(armour) << "armour before guns, mission " << row.mission;
            EXPECT_EQ(row.bought[at + 4] - '0', ++gunsBought) << "one gun at a time, the next one";
            if (gunsBought < 5) boughtBefore[gunsBought] = row.mission;
        }
        previousAfter = row.after;
        if (row.result == "victory") ++expected;
    }
    // What the missions pay and the guns cost: the second gun after about three wins, the last before the last
    // mission.
    if (missions == 9) {
        EXPECT_GE(boughtBefore[1], 1);
        EXPECT_LE(boughtBefore[1], 4) << "the second gun in reach after three missions";
        EXPECT_GE(boughtBefore[4], 1) << "the last gun bought at all";
        EXPECT_LE(boughtBefore[4], 9) << "the last gun before the last mission";
    }
    EXPECT_EQ(expected - 1, missions);
    for (int n = 1; n <= missions; ++n)
        EXPECT_EQ(app_test::run({"prefs", "get", "level" + std::to_string(n) + "Clear", "--data-dir", save}).out, "true\n")
            << "mission " << n;
    fs::remove_all(dir);
}

// A player low on kits and bullets, with coins for the armour and a pack of each, buys the armour first and
// then tops both stocks up before the first mission; no gun is in reach.
TEST(CampaignTest, AShopperLowOnKitsAndBulletsBuysAPackOfEachAfterTheArmour) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const fs::path dir = app_test::scratchDir("campaign-low");
    const std::string save = (dir / "save").string();
    for (const auto& [key, value] : {std::pair{"TotalCash", "700"}, {"TotalHealthKits", "1"}, {"TotalBullets", "5"}})
        ASSERT_EQ(app_test::run({"prefs", "set", key, "int", value, "--data-dir", save}).status, 0);
    const Outcome run = runVellorin({"--headless", "--scene", "Splash", "--autoplay=campaign", "--seed", "3",
                                     "--data-dir", save});
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<Row> rows = rowsOf(run.out);
    ASSERT_FALSE(rows.empty()) << run.out;
    EXPECT_EQ(rows.front().mission, 1);
    EXPECT_EQ(rows.front().bought, "armour 0, kits, bullets") << run.out;
    EXPECT_LT(rows.front().before, 700) << "paid for out of the coins";
    fs::remove_all(dir);
}

} // namespace
} // namespace vellorin::testing
