// `vellorin --headless --autoplay` as a player or CI runs it: the closing result line and exit status, the save
// it leaves, a recorded run replayed from its script, a run with a length of its own, and the uses it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/BinaryRun.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

const std::string mission = VELLORIN_TEST_FIXTURES "/mission";
const std::string noMission = VELLORIN_TEST_FIXTURES "/content";

// The last line of the output.
std::string lastLine(const std::string& out) {
    // A closing newline is left out, so "a\nb\n" gives end 3, the newline before at 1, and "b".
    // Text without a newline comes back whole. The test for end == 0 keeps the unsigned
    // subtraction from wrapping, so empty output gives an empty line.
    const std::size_t end = out.ends_with('\n') ? out.size() - 1 : out.size();
    const std::size_t start = out.rfind('\n', end == 0 ? 0 : end - 1);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

class AutoplayCommandTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir); }
    // Runs the program on Level1 of the mission fixture with the extra arguments last. Each save
    // name is a folder of its own under the scratch folder, so a test can make several runs
    // without one inheriting the other's coins.
    Outcome bot(std::vector<std::string> extra, const std::string& save = "save") {
        std::vector<std::string> args{"--headless", "--scene", "Level1", "--content", mission,
                                      "--data-dir", (dir / save).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runVellorin(args);
    }
    const fs::path dir = app_test::scratchDir("autoplay");
};

TEST_F(AutoplayCommandTest, TheBotWinsAndTheRunEndsWithTheResultLine) {
    const Outcome won = bot({"--autoplay", "--seed", "2"});
    EXPECT_EQ(won.status, 0) << won.out;
    const std::string line = lastLine(won.out);
    // 390 is three kills at 30 coins plus 300 for the victory, starting from an empty save. Shots
    // and seconds are left open apart from their form.
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(result: victory kills=3 shots=[0-9]+ seconds=[0-9]+\.[0-9] cash=390)")))
        << won.out;
    // A second command reads the save back, which proves the coins were written to disk and not
    // only printed.
    EXPECT_EQ(app_test::run({"prefs", "get", "TotalCash", "--data-dir", (dir / "save").string()}).out, "390\n");
}

TEST_F(AutoplayCommandTest, ARecordedRunReplayedFromItsScriptEndsTheSame) {
    const std::string recording = (dir / "bot.script").string();
    // Both runs get the same seed and inspections; the inspected objects add their state to the
    // output, so comparing it covers more than the result line.
    const std::vector<std::string> look{"--seed", "4", "--inspect", "FPSCamera", "--inspect", "MC_Total"};
    std::vector<std::string> recorded{"--autoplay", "--record", recording};
    recorded.insert(recorded.end(), look.begin(), look.end());
    const Outcome first = bot(recorded, "first");
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(fs::file_size(recording) > 0);

    // In watch mode the bot never touches the screen, so the win can only come from the recorded
    // input. The separate save keeps the first run's 390 coins out of this one's total.
    std::vector<std::string> replayed{"--autoplay=watch", "--script", recording};
    replayed.insert(replayed.end(), look.begin(), look.end());
    const Outcome again = bot(replayed, "again");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out, first.out) << "the same log, inspections and result line";
    EXPECT_TRUE(lastLine(again.out).starts_with("result: victory kills=3")) << again.out;
}

TEST_F(AutoplayCommandTest, AGivenLengthRunsOnAfterTheResultAndMustReachIt) {
    const Outcome longer = bot({"--autoplay", "--seconds", "12", "--inspect", "MissionCompleteMenu"});
    EXPECT_EQ(longer.status, 0) << longer.out;
    EXPECT_NE(longer.out.find("inspect: \"MissionCompleteMenu\" active=true"), std::string::npos) << longer.out;
    EXPECT_TRUE(lastLine(longer.out).starts_with("result: victory")) << longer.out;

    // Three seconds are too few for a result, and a run that ends without one must fail even
    // though it was given its own length.
    const Outcome shorter = bot({"--autoplay", "--seconds", "3"}, "short");
    EXPECT_EQ(shorter.status, 1) << shorter.out;
    EXPECT_NE(shorter.out.find("no mission result within the run"), std::string::npos) << shorter.out;
}

struct BadUse {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
    // Lets a failing case print its name instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const BadUse& c) { return os << c.name; }
};

class AutoplayBadUses : public AutoplayCommandTest, public ::testing::WithParamInterface<BadUse> {};

TEST_P(AutoplayBadUses, AreRefusedWithAMessage) {
    const BadUse& c = GetParam();
    std::vector<std::string> args = c.args;
    // Added here because the scratch folder belongs to the running test and does not exist when
    // the cases are listed.
    args.insert(args.end(), {"--data-dir", (dir / "save").string()});
    const Outcome o = runVellorin(args);
    EXPECT_EQ(o.status, c.status) << o.out;
    EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
    // The leading newline limits the search to the start of a line, so the word may still occur
    // inside a message.
    EXPECT_EQ(o.out.find("\nresult: "), std::string::npos) << "no result line";
}

// Status 2 stands for an option value that is not understood, 1 for a run that was accepted but
// could not reach a result.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayBadUses,
    ::testing::Values(
        BadUse{"UnknownMode", {"--headless", "--scene", "Level1", "--content", mission, "--autoplay=bogus"}, 2,
               "--autoplay takes no value, =idle, =careless, =watch, =human or =campaign, not \"bogus\""},
        BadUse{"SceneWithoutAMission", {"--headless", "--scene", "Sample", "--content", noMission, "--autoplay"}, 1,
               "\"Sample\" has no GameController"},
        // Nobody in the fixture hurts a player who never fires.
        BadUse{"NoResultInTime", {"--headless", "--scene", "Level1", "--content", mission, "--autoplay=watch"}, 1,
               "no mission result after 600 s of play"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellorin::testing
