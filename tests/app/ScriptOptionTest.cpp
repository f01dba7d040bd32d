// The input script option and the analytics file beside the save: a script that cannot be read or parsed stops
// the run, headless, in the window or for a screenshot, before its first frame with the file (and line) named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/BinaryRun.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::app_test {
namespace {

namespace fs = std::filesystem;

// Every test gets its own scratch directory, which holds the scripts it writes and also serves as
// the data directory of the run, so saves and analytics land beside them. TearDown deletes the
// whole tree, whatever a test left in it.
class ScriptOptionTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is handed to a run. The path is returned as a string because the tests also look for it
    // word for word in the output.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path file = dir / name;
        std::ofstream(file) << text;
        return file.string();
    }
    Outcome headless(const std::string& script) {
        return run({"--headless", "--scene", "Sample", "--frames", "5", "--content", content, "--data-dir",
                    dir.string(), "--script", script});
    }
    const fs::path dir = scratchDir("script-option");
    const std::string content = VELLORIN_TEST_FIXTURES "/content";
};

TEST_F(ScriptOptionTest, NeedsAFile) {
    // The option comes last, so no argument is left to serve as its value. A usage error gives
    // status 2, apart from the 1 of a script that fails to load.
    const Outcome bare = run({"--headless", "--scene", "Sample", "--script"});
    EXPECT_EQ(bare.status, 2) << bare.out;
    EXPECT_NE(bare.out.find("--script needs a value"), std::string::npos) << bare.out;
}

TEST_F(ScriptOptionTest, AScriptThatCannotBeReadStopsTheRunNamingTheFile) {
    // The second path exists but is a directory, so checking only for existence would let it
    // through.
    for (const std::string& script : {(dir / "absent.script").string(), dir.string()}) {
        const Outcome o = headless(script);
        EXPECT_EQ(o.status, 1) << o.out;
        EXPECT_NE(o.out.find("input script " + script + " cannot be read"), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("scene: "), std::string::npos) << "no frame ran: " << o.out;
    }
}

TEST_F(ScriptOptionTest, TheWindowAndTheScreenshotReadTheScriptBeforeTheyOpen) {
    const std::string script = write("bad.script", "at soon tap 10 10\n");
    const std::vector<std::vector<std::string>> runs{
        {"--scene", "Sample", "--script", script},
        {"--screenshot", (dir / "x.png").string(), "--scene", "Sample", "--script", script}};
    // Each list is copied, since the shared options are appended to it.
    for (std::vector<std::string> args : runs) {
        args.insert(args.end(), {"--content", content, "--data-dir", dir.string()});
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1) << o.out;
        EXPECT_NE(o.out.find(script + ":1: field \"time\""), std::string::npos) << o.out;
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(ScriptOptionTest, AScriptThatDoesNotParseStopsTheRunNamingTheFileAndLine) {
    const std::string script = write("bad.script", "# warm up\nat 0.5 tap 10 10\nat soon tap 10 10\n");
    const Outcome o = headless(script);
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find(script + ":3: field \"time\""), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("scene: "), std::string::npos) << "no frame ran: " << o.out;
}

TEST_F(ScriptOptionTest, AGoodScriptRunsAndTheAnalyticsFileSitsBesideTheSave) {
    const Outcome o = headless(write("keys.script", "frame 1 key Escape\n"));
    EXPECT_EQ(o.status, 0) << o.out;
    // Matching the end of the output means nothing may be printed after the scene line.
    EXPECT_TRUE(o.out.ends_with("scene: Sample (0)\n")) << o.out;
    EXPECT_TRUE(fs::exists(dir / "prefs.db"));
    EXPECT_TRUE(fs::exists(dir / analyticsFileName));
    EXPECT_EQ(readAnalytics(dir / analyticsFileName).error, "");
}

} // namespace
} // namespace vellorin::app_test
