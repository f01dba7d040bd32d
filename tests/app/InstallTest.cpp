// The game installed as a desktop installs it: `cmake --install` into a scratch prefix, the installed program
// playing from the content beside it (and only from there), its menu entry and software-centre description
// checked by the desktop's own validators where Debian has them, and the icons at their sizes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "BinaryRun.h"
#include "engine/render/Texture2D.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;

// Each test works on an installation of its own: the fixture installs the build tree into a
// scratch prefix before the test and deletes the whole scratch folder after it. The tests then
// look at the installed files or run the installed program, and judge it by its exit status and
// output. As the tree is made anew, a test may delete a scene or copy the program away without
// harm to the next. The install step compiles nothing, so the build has to be complete beforehand.
// This id names the menu entry, the description and the icons, which refer to each other by it.
constexpr const char* appId = "org.vellorin.Vellorin";

// A file that is missing gives an empty string and no error here; the caller's searches in the
// text then fail.
std::string readText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// A validator's program, when this machine has it.
bool have(const std::string& tool) {
    // Only a run that ends with status 0 counts, so a tool that is there but cannot start is
    // treated as missing.
    return testing::runProgram(tool, {"--help"}).status == 0;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // --prefix takes the place of the prefix the build was configured with, so nothing is
        // written to the system's folders.
        const Outcome o = testing::runProgram(VELLORIN_CMAKE, {"--install", VELLORIN_BUILD_DIR, "--prefix", prefix.string()});
        // A fatal failure in SetUp keeps the test's body from running, so a failed install is
        // reported once, here; TearDown still cleans up.
        ASSERT_EQ(o.status, 0) << o.out;
    }
    // The prefix is one level inside the scratch folder, so its parent takes the saved data and
    // the copied program with it.
    void TearDown() override { fs::remove_all(prefix.parent_path()); }

    Outcome installed(std::vector<std::string> args) { return testing::runProgram((prefix / "bin" / "vellorin").string(), std::move(args)); }

    // Declared before data, which is worked out from it: members are initialised in the order of
    // their declaration.
    const fs::path prefix = app_test::scratchDir("install") / "prefix";
    const fs::path data = prefix.parent_path() / "data";
};

TEST_F(InstallTest, LaysOutTheProgramItsContentItsMenuEntryAndItsIcons) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "vellorin"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "vellorin" / "build_order.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "vellorin" / "scenes" / "Level1.navmesh"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "applications" / (std::string(appId) + ".desktop")));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "metainfo" / (std::string(appId) + ".metainfo.xml")));
    for (int size : {48, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::string error;
        const auto icon = Texture2D::loadPng(prefix / "share" / "icons" / "hicolor" / folder / "apps" / (std::string(appId) + ".png"), error);
        // Fatal, because the icon is dereferenced in the lines that follow.
        ASSERT_TRUE(icon) << error;
        EXPECT_EQ(icon->width(), size);
        EXPECT_EQ(icon->height(), size);
        EXPECT_EQ(icon->getPixel(0, 0).a, 0) << "the tile's rounded corner is see-through";
        EXPECT_EQ(icon->getPixel(size / 2, size / 2).a, 255);
    }
}

TEST_F(InstallTest, TheInstalledProgramPlaysAMissionFromItsOwnContent) {
    const Outcome o = installed({"--headless", "--scene", "Level1", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("scene: Level1 (3)"), std::string::npos) << o.out;
    // No --content is given, so the check too has to find the installed content by itself.
    const Outcome checked = installed({"check"});
    EXPECT_EQ(checked.status, 0) << checked.out;

    // Without its copy of the scene it fails, naming the installed file: it never read the source tree's.
    const fs::path scene = prefix / "share" / "vellorin" / "scenes" / "Level1.json";
    fs::remove(scene);
    const Outcome missing = installed({"--headless", "--scene", "Level1", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(missing.status, 1) << missing.out;
    // The scene is gone by now, and canonical() would throw for a path that does not exist;
    // weakly_canonical() resolves the part that does and keeps the rest.
    EXPECT_NE(missing.out.find(fs::weakly_canonical(scene).string()), std::string::npos) << missing.out;
}

TEST_F(InstallTest, AProgramCopiedAwayFromItsContentSaysWhereItLookedAndTakesContent) {
    // The copy keeps its bin folder but has no share/vellorin next to it, which is where the
    // installed program finds its content.
    const fs::path lone = prefix.parent_path() / "elsewhere" / "bin" / "vellorin";
    fs::create_directories(lone.parent_path());
    fs::copy_file(prefix / "bin" / "vellorin", lone);
    const std::vector<std::string> run{"--headless", "--scene", "Level1", "--frames", "5", "--data-dir", data.string()};
    const Outcome o = testing::runProgram(lone.string(), run);
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find("cannot find the game's content"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("--content"), std::string::npos) << o.out;
    std::vector<std::string> given = run;
    // The same arguments with --content added must succeed, which shows that the content was all
    // the copy lacked.
    given.insert(given.end(), {"--content", (prefix / "share" / "vellorin").string()});
    EXPECT_EQ(testing::runProgram(lone.string(), given).status, 0);
}

TEST_F(InstallTest, TheMenuEntryStartsTheInstalledProgramWithItsIconAndPassesTheValidator) {
    const fs::path entry = prefix / "share" / "applications" / (std::string(appId) + ".desktop");
    const std::string text = readText(entry);
    // The newlines on both sides make this a match of the whole line, so an Exec with a path or an
    // argument fails.
    EXPECT_NE(text.find("\nExec=vellorin\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + std::string(appId) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCategories=Game;"), std::string::npos) << text;
    // Placed after the text checks, so those run on machines without the validator as well.
    if (!have("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is missing (Debian package desktop-file-utils)";
    const Outcome o = testing::runProgram("desktop-file-validate", {entry.string()});
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(o.out, "") << "no warnings either";
}

TEST_F(InstallTest, TheSoftwareCentreDescriptionNamesThisReleaseAndPassesTheValidator) {
    const fs::path metainfo = prefix / "share" / "metainfo" / (std::string(appId) + ".metainfo.xml");
    const std::string text = readText(metainfo);
    // The version is asked of the program, not written here, so raising it without adding a
    // release entry to the description fails.
    const Outcome version = installed({"--version"});
    std::smatch number;
    // The match points into version.out, so that string has to outlive number; it is fatal because
    // number[1] is read next.
    ASSERT_TRUE(std::regex_search(version.out, number, std::regex(R"(vellorin (\S+))"))) << version.out;
    EXPECT_NE(text.find("<release version=\"" + number[1].str() + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + std::string(appId) + ".desktop</launchable>"), std::string::npos);
    if (!have("appstreamcli")) GTEST_SKIP() << "appstreamcli is missing (Debian package appstream)";
    // --no-net keeps the validator from looking up the description's links, so the result does not
    // depend on a connection.
    const Outcome o = testing::runProgram("appstreamcli", {"validate", "--no-net", "--explain", metainfo.string()});
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("Validation was successful"), std::string::npos) << o.out;
}

} // namespace
} // namespace vellorin
