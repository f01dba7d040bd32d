// The QA bot on the fixture mission, in process: it wins by sight and touch (heads first, bodies when careless),
// uses kits only when it may, walks through the first-play help, keeps off the screen when idle, and the input it
// made replays the same run frame for frame without it.
#include "core/MissionState.h"
#include "scenario/MissionWorld.h"

#include <functional>
#include <iomanip>
#include <set>

#include "engine/input/InputRecorder.h"
#include "frontend/GamePlayHelp.h"
#include "qa/MissionBot.h"
#include "qa/MissionWatch.h"

namespace vellorin::testing {
namespace {

constexpr int coinsPerKill = 30;
constexpr int victoryBonus = 300;
constexpr float longestMission = 60.0f;

// Every object's name, activity and place, for telling two runs apart.
std::size_t stateOf(const World& world) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(4) << world.frameCount() << ' ' << world.time().time << '\n';
    for (const auto& o : world.objects()) {
        if (o->destroyPending()) continue;
        const glm::vec3 p = o->transform().position();
        out << o->name() << ' ' << o->activeInHierarchy() << ' ' << p.x << ' ' << p.y << ' ' << p.z << '\n';
    }
    return std::hash<std::string>{}(out.str());
}

class MissionBotTest : public MissionWorld {
protected:
    // The bot (and its watch) go in before the scene, as on the command line.
    void begin(BotMode mode, std::uint64_t seed, int kits = 0) {
        MissionBot::install(world, mode, seed);
        prefs.setInt(prefkeys::TotalHealthKits, kits);
        start(10);
    }
    MissionWatch& watch() { return MissionWatch::of(world); }
    bool decide() { return runUntil([&] { return watch().decided(); }, longestMission) > 0.0f; }
    int headShots() const { return count("HeadShotBanner(Clone)"); }
};

struct WinCase {
    const char* name;
    BotMode mode;
    std::uint64_t seed;
    bool heads; // some kills are head shots, or none
    friend std::ostream& operator<<(std::ostream& os, const WinCase& c) { return os << c.name; }
};

class MissionBotWins : public MissionBotTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(MissionBotWins, EverySoldierFallsAndTheMissionPaysOnce) {
    const WinCase& c = GetParam();
    begin(c.mode, c.seed);
    ASSERT_TRUE(decide()) << "health " << health() << ", soldiers left " << world.countWithTag("EnemyRoot");
    EXPECT_EQ(watch().result(), MissionWatch::Result::Victory);
    EXPECT_EQ(watch().kills(), 3);
    EXPECT_EQ(controller().enemyKilled, 3);
    EXPECT_EQ(watch().shots(), 3) << "no shot wasted";
    EXPECT_EQ(watch().cash(), coinsPerKill * 3 + victoryBonus);
    EXPECT_EQ(cash(), watch().cash());
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(1)), prefkeys::cleared);
    EXPECT_TRUE(recorded("Mission1Completed"));
    if (c.heads) {
        EXPECT_GE(headShots(), 1);
    } else {
        EXPECT_EQ(headShots(), 0);
    }
    EXPECT_TRUE(watch().line().starts_with("result: victory kills=3 shots=")) << watch().line();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MissionBotWins,
                         ::testing::Values(WinCase{"Seed1", BotMode::Default, 1, true},
                                           WinCase{"Seed2", BotMode::Default, 2, true},
                                           WinCase{"Seed3", BotMode::Default, 3, true},
                                           WinCase{"Careless", BotMode::Careless, 1, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MissionBotTest, TheSeedPicksTheOrderOfTheKills) {
    std::set<std::vector<std::string>> orders;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        World other(1);
        Prefs save = Prefs::inMemory();
        setUpWorld(other, missionContent);
        other.setPrefs(&save);
        MissionState::reset();
        MissionBot::install(other, BotMode::Default, seed);
        SceneManager::of(other).loadNow("Level1");
        std::vector<std::string> order;
        for (int frames = 0; frames < 600 && order.size() < 3; ++frames) {
            other.step(frame);
            for (const char* name : {"Soldier1", "Soldier2", "Soldier3"})
                if (!other.find(name) && std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
        }
        EXPECT_EQ(order.size(), 3u) << "seed " << seed;
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u) << "different seeds choose differently";
}

// Soldier1 runs sideways at 5 m/s: a shot at where he is would pass behind him, so the bot leads him.
TEST_F(MissionBotTest, ARunningSoldierIsLedAndShot) {
    begin(BotMode::Default, 1);
    const float speed = 5.0f;
    int frames = 0;
    for (; frames < 600 && world.find("Soldier1"); ++frames) {
        object("Soldier1").transform().translate({speed * frame, 0.0f, 0.0f});
        step();
    }
    EXPECT_FALSE(world.find("Soldier1")) << "still running after " << frames << " frames";
}

TEST_F(MissionBotTest, WatchingNeverTouchesTheScreen) {
    begin(BotMode::Watch, 1);
    int touched = 0;
    for (int i = 0; i < 600; ++i) {
        step();
        touched += Input::of(world).touchCount();
    }
    EXPECT_EQ(touched, 0);
    EXPECT_FALSE(FPSInputController::firstFire);
    EXPECT_FALSE(watch().decided());
    EXPECT_EQ(watch().shots(), 0);
}

struct KitCase {
    const char* name;
    BotMode mode;
    int kitsLeft;
    friend std::ostream& operator<<(std::ostream& os, const KitCase& c) { return os << c.name; }
};

class MissionBotKits : public MissionBotTest, public ::testing::WithParamInterface<KitCase> {};

// Hurt below half health with two kits: a careful player taps the kit button until health is above half.
TEST_P(MissionBotKits, TheKitButtonIsTappedOnlyWhenLowAndNotByACarelessPlayer) {
    const KitCase& c = GetParam();
    begin(c.mode, 1, 2);
    controller().healthBar->transform().setLocalScale({0.3f, 1.0f, 1.0f});
    run(1.5f);
    EXPECT_EQ(prefs.getInt(prefkeys::TotalHealthKits), c.kitsLeft);
    if (c.kitsLeft == 0) {
        EXPECT_GT(health(), 0.5f);
    } else {
        EXPECT_FLOAT_EQ(health(), 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MissionBotKits,
                         ::testing::Values(KitCase{"Default", BotMode::Default, 0},
                                           KitCase{"Careless", BotMode::Careless, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MissionBotTest, TheFirstPlayHelpIsTouchedThroughAndTheMissionStillWon) {
    begin(BotMode::Default, 1);
    world.createObject("GamePlayHelp").addComponent<GamePlayHelp>();
    ASSERT_TRUE(decide());
    const GamePlayHelp* help = world.findObjectOfType<GamePlayHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->leftRightDone && help->zoomDone && help->aimDone && help->fireDone);
    EXPECT_EQ(prefs.getString(prefkeys::FirstTime), "False");
    EXPECT_EQ(watch().result(), MissionWatch::Result::Victory);
}

TEST_F(MissionBotTest, IdleGetsThroughTheFirstPlayHelpWithoutEverFiring) {
    begin(BotMode::Idle, 1);
    world.createObject("GamePlayHelp").addComponent<GamePlayHelp>();
    run(40.0f);
    const GamePlayHelp* help = world.findObjectOfType<GamePlayHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->fireDone) << "the help's last step is touched too";
    EXPECT_FALSE(FPSInputController::firstFire);
    EXPECT_EQ(watch().shots(), 0);
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 3);
}

// The victory menu's replay loads the mission again: the bot plays it again and the watch scores it afresh.
TEST_F(MissionBotTest, AReplayedMissionIsPlayedAndScoredAfresh) {
    begin(BotMode::Default, 1);
    ASSERT_TRUE(decide());
    const std::uint64_t firstWin = world.frameCount();
    InputScript::of(world).play("at 0 tap \"Replay Button\"\n", "menu");
    ASSERT_GT(runUntil([&] { return !watch().decided(); }, 2.0f), 0.0f) << "a new mission, undecided";
    ASSERT_TRUE(decide());
    EXPECT_EQ(watch().result(), MissionWatch::Result::Victory);
    EXPECT_EQ(watch().cash(), 2 * (coinsPerKill * 3 + victoryBonus));
    EXPECT_LT(watch().frames(), world.frameCount() - firstWin) << "counted from the second load";
}

// A watch without a bot: a script's presses count as shots, and a shot into the air with nobody to kill loses.
TEST_F(MissionBotTest, TheWatchScoresAnyonesInputAndSeesTheDefeatMenu) {
    MissionWatch& w = MissionWatch::of(world);
    start(10);
    tapFire();
    ASSERT_TRUE(decide());
    EXPECT_EQ(w.result(), MissionWatch::Result::Defeat);
    EXPECT_EQ(w.kills(), 0);
    EXPECT_EQ(w.shots(), 1);
    EXPECT_TRUE(shown("MissionFailedMenu"));
    EXPECT_TRUE(recorded("Mission1Failed"));
    EXPECT_TRUE(w.line().starts_with("result: defeat kills=0 shots=1 seconds=")) << w.line();
    EXPECT_TRUE(w.line().ends_with(" cash=0")) << w.line();
}

// The bot's run is recorded as raw input; a fresh world playing that recording, with no bot, goes the same way.
TEST_F(MissionBotTest, ARecordedBotRunReplaysFrameForFrame) {
    MissionBot::install(world, BotMode::Default, 5);
    prefs.setInt(prefkeys::TotalCash, 0);
    prefs.setInt(prefkeys::ArmourEquipped, 10);
    scenes.loadNow("Level1");
    InputRecorder::of(world).start();
    ASSERT_TRUE(decide());
    run(1.0f);
    const std::string recording = InputRecorder::of(world).text();
    const std::string line = watch().line();
    const std::uint64_t decidedAt = watch().frames();
    const std::size_t finalState = stateOf(world);

    World replay(1);
    Prefs save = Prefs::inMemory();
    setUpWorld(replay, missionContent);
    replay.setPrefs(&save);
    save.setInt(prefkeys::TotalCash, 0);
    save.setInt(prefkeys::ArmourEquipped, 10);
    MissionState::reset();
    MissionWatch& replayed = MissionWatch::of(replay);
    SceneManager::of(replay).loadNow("Level1");
    ASSERT_TRUE(InputScript::of(replay).play(recording, "recording"));
    while (replay.frameCount() < world.frameCount()) replay.step(frame);
    EXPECT_EQ(replayed.line(), line);
    EXPECT_EQ(replayed.frames(), decidedAt);
    EXPECT_EQ(stateOf(replay), finalState);
}

} // namespace
} // namespace vellorin::testing
