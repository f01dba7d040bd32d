// Where a program finds the game's content: an installed one beside itself, one run from its build folder in the
// source tree, any other nowhere (and says so).
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "engine/scene/ContentError.h"
#include "engine/scene/ContentRoot.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

class ContentRootTest : public ::testing::Test {
protected:
    ContentRootTest() { fs::create_directories(root); }
    ~ContentRootTest() override { fs::remove_all(root); }

    // PREFIX/bin/vellorin with PREFIX/share/vellorin holding a build order when `withContent`.
    fs::path install(const std::string& prefix, bool withContent) {
        fs::create_directories(root / prefix / "bin");
        std::ofstream(root / prefix / "bin" / "vellorin") << "";
        if (withContent) {
            fs::create_directories(root / prefix / "share" / "vellorin");
            std::ofstream(root / prefix / "share" / "vellorin" / "build_order.json") << "{}";
        }
        return root / prefix / "bin" / "vellorin";
    }

    const fs::path root = fs::temp_directory_path() / ("vellorin-content-root-" + std::to_string(::getpid()));
    const fs::path source = root / "src" / "content";
};

TEST_F(ContentRootTest, AnInstalledProgramReadsTheShareFolderBesideIt) {
    const fs::path program = install("usr", true);
    EXPECT_EQ(findContentRoot(program, root / "build", source), fs::weakly_canonical(root / "usr" / "share" / "vellorin"));
}

TEST_F(ContentRootTest, TheInstalledContentWinsEvenInsideTheBuildFolder) {
    const fs::path program = install("build/stage", true);
    EXPECT_EQ(findContentRoot(program, root / "build", source),
              fs::weakly_canonical(root / "build" / "stage" / "share" / "vellorin"));
}

TEST_F(ContentRootTest, AProgramInItsBuildFolderReadsTheSourceTree) {
    fs::create_directories(root / "build" / "app");
    EXPECT_EQ(findContentRoot(root / "build" / "app" / "vellorin", root / "build", source), source);
    EXPECT_EQ(findContentRoot(root / "build" / "app" / "vellorin", root / "build/", source), source);
}

struct Elsewhere {
    const char* name;
    const char* program; // under the test's folder
};

class ContentRootElsewhere : public ContentRootTest, public ::testing::WithParamInterface<Elsewhere> {};

// A build folder's name that only begins like the program's folder is another folder; a copied program without
// its share folder has no content; ".." cannot climb into the build folder.
TEST_P(ContentRootElsewhere, FindsNone) {
    install("opt", false);
    fs::create_directories(root / "build-old" / "app");
    EXPECT_EQ(findContentRoot(root / GetParam().program, root / "build", source), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Programs, ContentRootElsewhere,
                         ::testing::Values(Elsewhere{"CopiedWithoutContent", "opt/bin/vellorin"},
                                           Elsewhere{"SimilarlyNamedFolder", "build-old/app/vellorin"},
                                           Elsewhere{"DotDotOutOfTheBuild", "build/../build-old/app/vellorin"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ContentRootTest, NoProgramNoContent) { EXPECT_EQ(findContentRoot({}, root / "build", source), std::nullopt); }

TEST_F(ContentRootTest, TheTestsThemselvesRunFromTheBuildAndReadTheSourceContent) {
    EXPECT_EQ(runningProgram().filename(), "vellorin_tests");
    EXPECT_EQ(defaultContentRoot(), fs::path(VELLORIN_CONTENT_DIR));
}

} // namespace
} // namespace vellorin
