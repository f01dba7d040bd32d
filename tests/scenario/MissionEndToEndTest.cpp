// A fixture mission from start to result, headless: won by shooting the soldiers (heads and a body) through
// the touch controls, lost to the blood overlay's hits after the first shot, and won again from the command
// line by an input script file. Coins, the cleared flag and the analytics events are checked at the end.
#include "scenario/MissionWorld.h"

#include <filesystem>

#include "app/BinaryRun.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/ui/Text.h"

namespace vellorin::testing {
namespace {

constexpr int coinsPerKill = 30;
constexpr int victoryBonus = 300;

// The result menus write their figures after one blank.
std::string figure(const std::string& value) {
    std::string out(1, ' ');
    out += value;
    return out;
}

class MissionEndToEndTest : public MissionWorld {
protected:
    // Shoots one part of a soldier and steps until he is gone; false if he never went.
    bool kill(const std::string& soldier, const char* partName) {
        const Transform* part = object(soldier).transform().find(partName);
        if (!part) return false;
        aimAt(part->position());
        tapFire();
        return runUntil([&] { return !world.find(soldier); }, 1.0f) > 0.0f;
    }
    // Lets the bolt come back and the recoil settle before the next aim.
    void recover() { run(1.2f); }
    static std::string text(const Ref<Text>& t) { return t ? t->text : "<unset>"; }
};

TEST_F(MissionEndToEndTest, ShootingEverySoldierWinsAndPaysOnceTheLastBodyHasCounted) {
    start(10);
    ASSERT_EQ(controller().enemyTotalInThisMission, 3);
    ASSERT_TRUE(kill("Soldier1", "Head"));
    recover();
    ASSERT_TRUE(kill("Soldier2", "Body"));
    recover();
    ASSERT_TRUE(kill("Soldier3", "Head"));
    step(); // the last root goes at the end of the frame that killed him

    EXPECT_EQ(world.countWithTag("EnemyRoot"), 0);
    EXPECT_EQ(count("SoldierDead(Clone)"), 3);
    EXPECT_EQ(count("HeadShotBanner(Clone)"), 2) << "two head shots";
    EXPECT_TRUE(log.contains("InSide body hit of : Soldier2")) << "one body shot";
    const float hurt = health();
    EXPECT_LT(hurt, 1.0f) << "the overlay hit the player while soldiers stood";
    EXPECT_FALSE(shown("OnScreenBloodEffect")) << "switched off once no enemy is left";

    const float won = runUntil([&] { return shown("MissionCompleteMenu"); }, 6.0f);
    EXPECT_NEAR(won, 4.0f, 3 * frame) << "the victory comes 4 s after the last enemy";
    EXPECT_TRUE(GameController::isMissionComplete);
    EXPECT_EQ(controller().enemyKilled, 3);
    EXPECT_EQ(cash(), coinsPerKill * 3 + victoryBonus);
    EXPECT_EQ(text(controller().MC_enemyKilledText), " 3");
    EXPECT_EQ(text(controller().MC_totalCoinsText), " 390");
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(1)), prefkeys::cleared);
    EXPECT_TRUE(recorded("Mission1Completed"));
    EXPECT_FALSE(recorded("Mission1Failed"));

    for (const auto& o : world.objects()) {
        if (o->name() != "SoldierDead(Clone)") continue;
        EXPECT_NEAR(o->transform().find("Figure")->up().y, 0.0f, 1e-3f) << "the death clip is held where it ends";
    }

    run(3.0f);
    EXPECT_EQ(cash(), coinsPerKill * 3 + victoryBonus) << "paid once, however many frames the victory step runs";
    EXPECT_FLOAT_EQ(health(), hurt) << "no damage after the last enemy";
}

struct LossCase {
    const char* name;
    int armour;    // "ArmourEquipped"; 10 is none
    bool killOne;  // a head shot on one soldier first, else one shot into the air
    friend std::ostream& operator<<(std::ostream& os, const LossCase& c) { return os << c.name; }
};

class MissionLossTest : public MissionEndToEndTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(MissionLossTest, TheOverlayKillsTheIdlePlayerAfterTheFirstShotThenTheOfferThenTheDefeatMenu) {
    const LossCase& c = GetParam();
    start(c.armour);
    run(5.0f);
    ASSERT_FLOAT_EQ(health(), 1.0f) << "nobody hurts the player before the first shot";
    if (c.killOne) ASSERT_TRUE(kill("Soldier1", "Head"));
    else tapFire(); // the view starts level, above every soldier
    EXPECT_TRUE(FPSInputController::firstFire);

    ASSERT_GT(runUntil([] { return GameController::isGameOver; }, 30.0f), 0.0f) << "health " << health();
    EXPECT_EQ(GameController::PlayerHealth, 0);
    if (c.armour == 0) {
        EXPECT_LT(controller().ArmourBarFG->transform().localScale().x, 0.1f) << "armour went first";
    }
    EXPECT_TRUE(recorded("Mission1Failed"));
    EXPECT_FALSE(recorded("Mission1Completed"));
    EXPECT_FALSE(FPSInputController::firstFire) << "cleared at defeat";

    EXPECT_NEAR(runUntil([&] { return shown("RewardedPanel"); }, 1.0f), 0.35f, 2 * frame);
    EXPECT_NEAR(runUntil([&] { return !shown("RewardedPanel"); }, 6.0f), 5.0f, 2 * frame) << "offered for 5 s";
    EXPECT_FALSE(shown("MissionFailedMenu"));
    EXPECT_NEAR(runUntil([&] { return shown("MissionFailedMenu"); }, 1.0f), 0.1f, 2 * frame);

    const int kills = c.killOne ? 1 : 0;
    EXPECT_EQ(controller().enemyKilled, kills);
    EXPECT_EQ(cash(), coinsPerKill * kills);
    EXPECT_EQ(text(controller().Mfailed_enemyKilledText), figure(std::to_string(kills) + "/3"));
    EXPECT_EQ(text(controller().Mfailed_totalCoinsText), figure(std::to_string(coinsPerKill * kills)));
    EXPECT_NE(prefs.getString(prefkeys::levelClear(1)), prefkeys::cleared);
    EXPECT_FALSE(shown("MissionCompleteMenu"));
}

INSTANTIATE_TEST_SUITE_P(Losses, MissionLossTest,
                         ::testing::Values(LossCase{"NoArmourShotInTheAir", 10, false},
                                           LossCase{"ArmourAndOneKill", 0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The same win from the command line: an input script file drives the headless run, and the save, the
// analytics file beside it and the inspected victory menu tell the outcome.
TEST(MissionFromTheCommandLine, AScriptedHeadlessRunWinsTheMissionAndPays) {
    namespace fs = std::filesystem;
    const fs::path dataDir = app_test::scratchDir("mission-cli");
    const app_test::Outcome run = app_test::run(
        {"--headless", "--scene", "Level1", "--content", missionContent, "--data-dir", dataDir.string(), "--script",
         missionContent + "/scripts/win.script", "--seconds", "14", "--inspect", "MissionCompleteMenu", "--inspect",
         "MC_Total"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("inspect: \"MissionCompleteMenu\" active=true"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("inspect: \"MC_Total\" active=true text=\" 390\""), std::string::npos) << run.out;
    EXPECT_EQ(app_test::run({"prefs", "get", "TotalCash", "--data-dir", dataDir.string()}).out, "390\n");
    EXPECT_EQ(app_test::run({"prefs", "get", "level1Clear", "--data-dir", dataDir.string()}).out, "true\n");

    const AnalyticsRead analytics = readAnalytics(dataDir / analyticsFileName);
    ASSERT_EQ(analytics.error, "");
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : analytics.events) names.push_back(e.name);
    EXPECT_GT(std::count(names.begin(), names.end(), "Mission1Completed"), 0) << ::testing::PrintToString(names);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Mission1Failed"), 0);
    fs::remove_all(dataDir);
}

TEST(MissionFromTheCommandLine, TheFixtureMissionPassesTheContentCheck) {
    const app_test::Outcome check = app_test::run({"check", "Level1", "--content", missionContent});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("ok: scene Level1"), std::string::npos) << check.out;
}

} // namespace
} // namespace vellorin::testing
