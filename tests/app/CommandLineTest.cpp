// The vellorin binary as a player or CI runs it: headless runs on fixture content, the prefs tool, bad flags.
#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs the binary with stdout and stderr in one file; no shell is involved.
Outcome run(std::vector<std::string> args) {
    const fs::path capture = fs::temp_directory_path() / ("vellorin-cli-" + std::to_string(::getpid()) + ".txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    args.insert(args.begin(), VELLORIN_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, VELLORIN_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ostringstream text;
    text << std::ifstream(capture).rdbuf();
    outcome.out = text.str();
    fs::remove(capture);
    return outcome;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dataDir); }
    void TearDown() override { fs::remove_all(dataDir); }
    const std::string dataDir = (fs::temp_directory_path() / ("vellorin-cli-data-" + std::to_string(::getpid()))).string();
    const std::string content = VELLORIN_TEST_FIXTURES "/content";
};

TEST_F(CommandLineTest, HeadlessRunOfTheFixtureSceneEndsWithItsNameAndInspections) {
    Outcome o = run({"--headless", "--scene", "Sample", "--frames", "30", "--seed", "7", "--content", content,
                     "--data-dir", dataDir, "--inspect", "FPSCamera", "--inspect", "CrateLid", "--inspect", "Ghost",
                     "--inspect", "EnemiesCounter"});
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("inspect: \"FPSCamera\" active=true position=(0.000, 11.500, -5.000)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("inspect: \"CrateLid\" active=false position=(4.000, 0.500, 8.000)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("inspect: \"Ghost\" missing"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("inspect: \"EnemiesCounter\" active=true text=\" 5\""), std::string::npos) << o.out;
    EXPECT_TRUE(o.out.ends_with("scene: Sample (0)\n")) << o.out;
}

TEST_F(CommandLineTest, ABrokenSceneIsReportedWithStatusOne) {
    Outcome o = run({"--headless", "--scene", "Broken", "--content", content, "--data-dir", dataDir});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("Broken.json: object \"A\": field \"tag\""), std::string::npos) << o.out;
}

TEST_F(CommandLineTest, ContentCheckListsEveryBadFileAndFailsOnlyThen) {
    Outcome all = run({"check", "--content", content});
    EXPECT_EQ(all.status, 1);
    EXPECT_NE(all.out.find("ok: scene Sample"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("ok: template Crate"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("Broken.json: object \"A\": field \"tag\""), std::string::npos) << all.out;
    EXPECT_EQ(run({"check", "Sample", "Other", "--content", content}).status, 0);
}

TEST_F(CommandLineTest, PrefsToolSetsReadsAndDumpsTheSave) {
    EXPECT_EQ(run({"prefs", "set", "TotalCash", "int", "1250", "--data-dir", dataDir}).status, 0);
    EXPECT_EQ(run({"prefs", "set", "SoundOn", "string", "True", "--data-dir", dataDir}).status, 0);
    EXPECT_EQ(run({"prefs", "get", "TotalCash", "--data-dir", dataDir}).out, "1250\n");
    EXPECT_EQ(run({"prefs", "dump", "--data-dir", dataDir}).out, "\"SoundOn\" string \"True\"\n\"TotalCash\" int 1250\n");
    Outcome missing = run({"prefs", "get", "level1Clear", "--data-dir", dataDir});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(run({"prefs", "set", "TotalCash", "int", "99999999999", "--data-dir", dataDir}).status, 2);
}

struct BadArgs {
    friend std::ostream& operator<<(std::ostream& os, const BadArgs& c) { return os << c.name; }
    const char* name;
    std::vector<std::string> args;
    const char* expected;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineErrors, GetAClearMessageAndStatusTwo) {
    Outcome o = run(GetParam().args);
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_NE(o.out.find(GetParam().expected), std::string::npos) << o.out;
}

INSTANTIATE_TEST_SUITE_P(
    App, CommandLineErrors,
    ::testing::Values(BadArgs{"UnknownFlag", {"--fly"}, "unknown option --fly"},
                      BadArgs{"MissingValue", {"--headless", "--scene"}, "--scene needs a value"},
                      BadArgs{"NotANumber", {"--headless", "--scene", "Sample", "--frames", "ten"}, "--frames needs a number"},
                      BadArgs{"NegativeSeconds", {"--headless", "--scene", "Sample", "--seconds", "-1"}, "--seconds needs"},
                      BadArgs{"BothLengths", {"--headless", "--scene", "S", "--frames", "1", "--seconds", "1"}, "not both"},
                      BadArgs{"HeadlessWithoutScene", {"--headless"}, "--headless needs --scene"},
                      BadArgs{"BadPrefsVerb", {"prefs", "erase", "TotalCash"}, "prefs takes"},
                      BadArgs{"BadPrefsKind", {"prefs", "set", "K", "float", "1"}, "prefs takes"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
