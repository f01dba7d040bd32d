// The vellorin binary as a player or CI runs it: headless runs on fixture content, the prefs tool, bad flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sqlite3.h>
#include <vector>

#include "Spawn.h"

namespace {

namespace fs = std::filesystem;
using vellorin::testing::Outcome;

// Starts the built program as a separate process for each command and judges it by its exit status
// and the text it printed. Nothing passes between two commands of a test except what the first
// left in the data folder, so tests that set and then read a value depend on that order. The
// expectations keep three statuses apart: 0 for success, 1 when content, a save, a recording or
// the display lets the run down, and 2 when the arguments themselves are refused. Messages are
// mostly matched by fragments, so their remaining wording may change freely. Good and bad runs
// share the fixture class, while the table of refused arguments at the end needs no folder.
Outcome run(std::vector<std::string> args) { return vellorin::testing::runVellorin(std::move(args)); }

class CommandLineTest : public ::testing::Test {
protected:
    // Creating a folder that already exists is not an error here, so a leftover from a killed run
    // with the same process number does not stop the test.
    void SetUp() override { fs::create_directories(dataDir); }
    void TearDown() override { fs::remove_all(dataDir); }
    // The process number keeps test programs running side by side apart. Tests within one process
    // share this name, which works because they run one after another and TearDown removes the
    // folder in between.
    const std::string dataDir = (fs::temp_directory_path() / ("vellorin-cli-data-" + std::to_string(::getpid()))).string();
    // The two literals are joined by the compiler, so the macro has to expand to a quoted string.
    const std::string content = VELLORIN_TEST_FIXTURES "/content";
};

TEST_F(CommandLineTest, HeadlessRunOfTheFixtureSceneEndsWithItsNameAndInspections) {
    // The option --inspect may be repeated, and each name gets its own line. The four names cover
    // an active object, an inactive one, one that does not exist and one that carries text.
    Outcome o = run({"--headless", "--scene", "Sample", "--frames", "30", "--seed", "7", "--content", content,
                     "--data-dir", dataDir, "--inspect", "FPSCamera", "--inspect", "CrateLid", "--inspect", "Ghost",
                     "--inspect", "EnemiesCounter"});
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("inspect: \"FPSCamera\" active=true position=(0.000, 11.500, -5.000)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("inspect: \"CrateLid\" active=false position=(4.000, 0.500, 8.000)"), std::string::npos) << o.out;
    // A missing object is reported in the output but does not fail the run: the status above is
    // still 0.
    EXPECT_NE(o.out.find("inspect: \"Ghost\" missing"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("inspect: \"EnemiesCounter\" active=true text=\" 5\""), std::string::npos) << o.out;
    // The scene line has to be the very last output, newline included, so anything printed after
    // it breaks this test.
    EXPECT_TRUE(o.out.ends_with("scene: Sample (0)\n")) << o.out;
}

TEST_F(CommandLineTest, ABrokenSceneIsReportedWithStatusOne) {
    Outcome o = run({"--headless", "--scene", "Broken", "--content", content, "--data-dir", dataDir});
    EXPECT_EQ(o.status, 1);
    // The fragment stops after the field name, so it pins down the file, the object and the field
    // but not the reason given.
    EXPECT_NE(o.out.find("Broken.json: object \"A\": field \"tag\""), std::string::npos) << o.out;
}

TEST_F(CommandLineTest, ContentCheckListsEveryBadFileAndFailsOnlyThen) {
    // Without scene names the check covers the whole folder, templates too. The broken scene must
    // not stop it from reporting the good files as ok.
    Outcome all = run({"check", "--content", content});
    EXPECT_EQ(all.status, 1);
    EXPECT_NE(all.out.find("ok: scene Sample"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("ok: template Crate"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("Broken.json: object \"A\": field \"tag\""), std::string::npos) << all.out;
    // Naming scenes narrows the check: Broken.json lies in the same folder, yet the status is 0
    // because it was not asked for.
    EXPECT_EQ(run({"check", "Sample", "Other", "--content", content}).status, 0);
}

TEST_F(CommandLineTest, PrefsToolSetsReadsAndDumpsTheSave) {
    EXPECT_EQ(run({"prefs", "set", "TotalCash", "int", "1250", "--data-dir", dataDir}).status, 0);
    EXPECT_EQ(run({"prefs", "set", "SoundOn", "string", "True", "--data-dir", dataDir}).status, 0);
    EXPECT_EQ(run({"prefs", "get", "TotalCash", "--data-dir", dataDir}).out, "1250\n");
    // SoundOn was stored second but is listed first, so the dump does not follow the order of
    // writing. Strings are printed in quotes and integers bare.
    EXPECT_EQ(run({"prefs", "dump", "--data-dir", dataDir}).out, "\"SoundOn\" string \"True\"\n\"TotalCash\" int 1250\n");
    Outcome missing = run({"prefs", "get", "level1Clear", "--data-dir", dataDir});
    EXPECT_EQ(missing.status, 1);
    // 99999999999 is beyond the 32-bit maximum of 2147483647. It is refused like a badly formed
    // argument, with status 2 rather than 1.
    EXPECT_EQ(run({"prefs", "set", "TotalCash", "int", "99999999999", "--data-dir", dataDir}).status, 2);
}

// A save from a newer version of the game is neither read as empty nor written over.
TEST_F(CommandLineTest, PrefsToolRefusesASaveFromANewerVersionAndLeavesItAlone) {
    ASSERT_EQ(run({"prefs", "set", "TotalCash", "int", "1250", "--data-dir", dataDir}).status, 0);
    ASSERT_EQ(run({"prefs", "get", "TotalCash", "--data-dir", dataDir}).status, 0); // checkpoints and closes
    const fs::path file = fs::path(dataDir) / "prefs.db";
    {
        // The block closes this connection before the file is read as plain bytes below, so the
        // snapshot is not taken while SQLite still has it open.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // SQLite keeps user_version in the file header and leaves its meaning to the application.
        // Here 2 stands for a save newer than the program knows.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Reads the whole file afresh at each call. Binary mode keeps the bytes unaltered, so two
    // results can be compared exactly.
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Taken after the version was changed, so that the test's own edit does not count as a
    // difference.
    const std::string before = bytes();
    // The value differs from the stored 1250, so a write that slipped through would alter the
    // file.
    Outcome set = run({"prefs", "set", "TotalCash", "int", "7", "--data-dir", dataDir});
    EXPECT_EQ(set.status, 1) << set.out;
    EXPECT_NE(set.out.find("newer version"), std::string::npos) << set.out;
    Outcome get = run({"prefs", "get", "TotalCash", "--data-dir", dataDir});
    EXPECT_EQ(get.status, 1) << get.out;
    // Failing is not enough: "is not set" would mean the save had been opened and taken for an
    // empty one.
    EXPECT_EQ(get.out.find("is not set"), std::string::npos) << get.out;
    EXPECT_EQ(bytes(), before);
    // No file with "damaged" in its name may appear, which shows that a newer save is not handled
    // as a corrupt one and set aside.
    for (const auto& item : fs::directory_iterator(dataDir))
        EXPECT_EQ(item.path().filename().string().find("damaged"), std::string::npos) << item.path();
}

TEST_F(CommandLineTest, ContentCheckOfAMissingOrEmptyFolderFails) {
    const fs::path empty = fs::path(dataDir) / "empty-content";
    fs::create_directories(empty);
    // The first folder exists but holds nothing, the second does not exist. Both must fail with
    // the folder named in the message, so a mistyped path cannot pass as content without problems.
    for (const fs::path& folder : {empty, fs::path(dataDir) / "no-such-folder"}) {
        Outcome o = run({"check", "--content", folder.string()});
        EXPECT_EQ(o.status, 1) << folder;
        EXPECT_NE(o.out.find(folder.string()), std::string::npos) << o.out;
    }
}

// Every reader of content turns a number no double holds into a content error, the check included.
TEST_F(CommandLineTest, ContentCheckReportsANumberTooLargeForADouble) {
    const fs::path folder = fs::path(dataDir) / "huge-number";
    fs::create_directories(folder);
    // The largest double is about 1.8e308, so 1e999 is valid JSON that no double can hold. The
    // stream is a temporary that closes at the end of the statement, so the file is complete
    // before the program starts.
    std::ofstream(folder / "build_order.json") << "{\"scenes\": [1e999]}";
    Outcome o = run({"check", "--content", folder.string()});
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find((folder / "build_order.json").string() + ": number too large at line 1, column"),
              std::string::npos) << o.out;
}

TEST_F(CommandLineTest, ContentCheckReportsTexturesThatUiImagesNameButNothingProvides) {
    const fs::path folder = fs::path(dataDir) / "missing-texture";
    fs::create_directories(folder / "scenes");
    std::ofstream(folder / "build_order.json") << R"({"scenes": ["Menu"]})";
    // The folder holds only the build order and this scene, so nothing in it can provide the
    // texture that the Image names.
    std::ofstream(folder / "scenes" / "Menu.json") << R"({"scene": "Menu", "objects": [{"name": "Logo", "components": [
        {"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "ui/no-such-logo"}}]}]})";
    Outcome o = run({"check", "--content", folder.string()});
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find("Menu.json: object \"Logo\": component \"Image\": field \"sprite\": no texture named "
                         "\"ui/no-such-logo\""),
              std::string::npos) << o.out;
}

TEST_F(CommandLineTest, ARecordingThatCannotBeWrittenFailsTheRun) {
    // On Linux /dev/full opens normally but refuses each write as if the disk were full, so the
    // failure shows up when data is written and not when the file is opened.
    Outcome o = run({"--headless", "--scene", "Sample", "--frames", "3", "--content", content, "--data-dir", dataDir,
                     "--record", "/dev/full"});
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find("/dev/full cannot be written"), std::string::npos) << o.out;
}

TEST_F(CommandLineTest, WithoutADisplayTheWindowSaysSoInOneLineAndPointsToHeadless) {
    using namespace vellorin::testing;
    std::vector<std::string> env = currentEnvironment();
    // Each pass feeds the environment from the previous one back in, so all three changes add up.
    // SDL_VIDEODRIVER is included because a driver chosen there by the surrounding system could
    // let a window open without a display.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env = withVariable(env, variable, "");
    Outcome o = runVellorin({"--content", content, "--data-dir", dataDir}, env);
    EXPECT_EQ(o.status, 1);
    // Counts newlines in stdout and stderr together, so a further message from a library would
    // fail the test as well.
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
    EXPECT_NE(o.out.find("no display"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("--headless"), std::string::npos) << o.out;
}

// The first mission as a player starts it from a terminal: the bot fires, the post is alert, and the soldiers'
// per-frame debug lines stay out of the output unless --verbose asks for them.
struct Chatter {
    std::size_t lines = 0;
    bool debugLines = false;
    bool sceneLoaded = false;
};

// No --content is passed, so this run uses the program's default content instead of the fixture
// folder.
Chatter level1Run(const std::string& dataDir, bool verbose) {
    std::vector<std::string> args{"--headless", "--scene", "Level1", "--autoplay", "--seconds", "20", "--data-dir",
                                  dataDir};
    if (verbose) args.push_back("--verbose");
    const Outcome o = run(args);
    Chatter c;
    c.lines = static_cast<std::size_t>(std::count(o.out.begin(), o.out.end(), '\n'));
    // Both texts must appear for the flag to be set.
    c.debugLines = o.out.find("enable fire for static") != std::string::npos &&
                   o.out.find("yup aa gya") != std::string::npos;
    c.sceneLoaded = o.out.find("scene loaded: Level1 (3)") != std::string::npos;
    return c;
}

TEST_F(CommandLineTest, TheGamesDebugLinesShowOnlyWithVerbose) {
    const Chatter quiet = level1Run(dataDir, false);
    EXPECT_FALSE(quiet.debugLines);
    EXPECT_TRUE(quiet.sceneLoaded);
    // Over 20 seconds, a line a frame would pass 40 at any rate above two frames a second, so the
    // limit leaves room for ordinary messages only.
    EXPECT_LT(quiet.lines, 40u) << "a few lines, not one a frame";
    // A folder of its own keeps this run from starting with whatever the quiet run saved. It lies
    // beside dataDir and not inside it, so TearDown does not reach it and the test removes it
    // itself.
    const Chatter verbose = level1Run(dataDir + "-verbose", true);
    EXPECT_TRUE(verbose.debugLines);
    EXPECT_TRUE(verbose.sceneLoaded);
    EXPECT_GT(verbose.lines, 300u);
    fs::remove_all(dataDir + "-verbose");
}

struct BadArgs {
    // GoogleTest uses this operator to print the parameter, so a failure shows the case's name
    // instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const BadArgs& c) { return os << c.name; }
    const char* name;
    std::vector<std::string> args;
    // A fragment of the message, not the whole of it.
    const char* expected;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

// Status 2 means the arguments were turned down, which tells these cases apart from runs that
// started and then failed with 1.
TEST_P(CommandLineErrors, GetAClearMessageAndStatusTwo) {
    Outcome o = run(GetParam().args);
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_NE(o.out.find(GetParam().expected), std::string::npos) << o.out;
}

// Each row breaks one rule of the command line. The name doubles as the test's name through the
// function at the end, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLineErrors,
    ::testing::Values(BadArgs{"UnknownFlag", {"--fly"}, "unknown option --fly"},
                      BadArgs{"MissingValue", {"--headless", "--scene"}, "--scene needs a value"},
                      BadArgs{"NotANumber", {"--headless", "--scene", "Sample", "--frames", "ten"}, "--frames needs a number"},
                      BadArgs{"NegativeSeconds", {"--headless", "--scene", "Sample", "--seconds", "-1"}, "--seconds needs"},
                      BadArgs{"BothLengths", {"--headless", "--scene", "S", "--frames", "1", "--seconds", "1"}, "not both"},
                      BadArgs{"HeadlessWithoutScene", {"--headless"}, "--headless needs --scene"},
                      BadArgs{"BadPrefsVerb", {"prefs", "erase", "TotalCash"}, "prefs takes"},
                      BadArgs{"BadPrefsKind", {"prefs", "set", "K", "float", "1"}, "prefs takes"},
                      BadArgs{"ScreenshotWithoutScene", {"--screenshot", "x.png"}, "--screenshot needs --scene"},
                      BadArgs{"HeadlessAndScreenshot", {"--headless", "--scene", "S", "--screenshot", "x.png"}, "not both"},
                      BadArgs{"TinySize", {"--screenshot", "x.png", "--scene", "S", "--size", "10x10"}, "--size needs sides"},
                      BadArgs{"SizeWithoutHeight", {"--size", "1280"}, "--size needs WIDTHxHEIGHT"},
                      BadArgs{"InspectInAScreenshot", {"--screenshot", "x.png", "--scene", "S", "--inspect", "A"}, "--inspect and --record go with --headless"},
                      BadArgs{"SecondsInTheWindow", {"--seconds", "2"}, "go with --headless or --screenshot"},
                      BadArgs{"SizeHeadless", {"--headless", "--scene", "S", "--size", "640x360"}, "--size goes with"},
                      BadArgs{"RecordInTheWindow", {"--record", "r.script"}, "--inspect and --record go with --headless"},
                      BadArgs{"UnknownBotMode", {"--headless", "--scene", "S", "--autoplay=bogus"}, "not \"bogus\""},
                      BadArgs{"EmptyBotMode", {"--headless", "--scene", "S", "--autoplay="}, "--autoplay takes"},
                      BadArgs{"EndlessSeconds", {"--headless", "--scene", "S", "--seconds", "1e18"}, "--seconds needs 0 to"},
                      BadArgs{"EndlessFrames", {"--headless", "--scene", "S", "--frames", "100000000000"}, "--frames needs 0 to"},
                      BadArgs{"EmptyDataDir", {"--headless", "--scene", "S", "--data-dir", ""}, "--data-dir needs a folder name"},
                      BadArgs{"EmptyPrefsDataDir", {"prefs", "dump", "--data-dir", ""}, "--data-dir needs a folder name"},
                      BadArgs{"FpsHeadless", {"--headless", "--scene", "S", "--fps"}, "--fps goes with the window"},
                      BadArgs{"BenchSecondsWithoutWindow", {"bench", "--seconds", "3"}, "bench --seconds goes with --window"},
                      BadArgs{"BenchSceneWithoutWindow", {"bench", "Level1"}, "bench takes"},
                      BadArgs{"BenchNoSeconds", {"bench", "--window", "--seconds", "0"}, "bench --seconds needs more than 0"},
                      BadArgs{"BenchResolutionNotOffered", {"bench", "--window", "--resolution", "60"}, "bench --resolution is auto, 50, 75 or 100"},
                      BadArgs{"BenchResolutionWithoutWindow", {"bench", "--resolution", "50"}, "bench --resolution goes with --window"},
                      BadArgs{"UriDataDir", {"analytics", "--data-dir", "file:/tmp/x?mode=memory"}, "not a URI"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
