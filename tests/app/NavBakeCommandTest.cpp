// `vellorin bake` and the mesh part of `vellorin check`, through the binary on a copy of the fixture content,
// and the shipped content: every scene with ground carries a mesh baked from what it loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/BinaryRun.h"
#include "app/NavBakeCommand.h"
#include "engine/base/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/BuildOrder.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;
using app_test::run;

// Runs the bake and check commands on a scratch copy of the fixture content, which each test may
// damage freely. The copy starts without a mesh for Sample, so a test that needs one bakes it
// first and then spoils the file to see how check and a normal load respond. The test at the end
// leaves the fixture aside: it goes through the shipped scenes in this process and compares each
// stored mesh with the hash of the geometry its scene loads now.
class NavBakeCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(VELLORIN_TEST_FIXTURES "/content", content, fs::copy_options::recursive);
        // Removing a file that is not there is no error, so this holds whether or not the fixture
        // comes with a mesh.
        fs::remove(mesh());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path mesh() const { return content / "scenes" / "Sample.navmesh"; }

    const fs::path dir = app_test::scratchDir("navbake");
    const fs::path content = dir / "content";
};

TEST_F(NavBakeCommandTest, CheckAsksForAMissingMeshAndBakeStoresOneCheckAccepts) {
    const auto missing = run({"check", "Sample", "--content", content.string()});
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_NE(missing.out.find(mesh().string() + ": there is no stored navigation mesh for scene \"Sample\"; run "
                               "`vellorin bake Sample`"),
              std::string::npos)
        << missing.out;

    // A scene with nothing to walk on is no failure: Other gets a message but no file, the status
    // stays 0, and the check below accepts it without a mesh.
    const auto baked = run({"bake", "Sample", "Other", "--content", content.string()});
    EXPECT_EQ(baked.status, 0) << baked.out;
    EXPECT_NE(baked.out.find("baked: Sample ("), std::string::npos) << baked.out;
    EXPECT_NE(baked.out.find("nothing to walk on: Other"), std::string::npos) << baked.out;
    EXPECT_TRUE(fs::exists(mesh()));
    EXPECT_FALSE(fs::exists(content / "scenes" / "Other.navmesh"));

    const auto ok = run({"check", "Sample", "Other", "--content", content.string()});
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("ok: scene Sample"), std::string::npos) << ok.out;
}

TEST_F(NavBakeCommandTest, CheckReportsAStaleAndADamagedMesh) {
    ASSERT_EQ(run({"bake", "Sample", "--content", content.string()}).status, 0);
    {
        // Opening for both reading and writing keeps the file's contents, where writing alone
        // would empty it. The bytes before the hash stay intact, so the file still passes for a
        // mesh and is called stale, not damaged. The block closes the stream, so the change is
        // written out before check reads it.
        std::fstream file(mesh(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(16); // the first byte of the hash it was baked from
        file.put('\x5a');
    }
    const auto stale = run({"check", "Sample", "--content", content.string()});
    EXPECT_EQ(stale.status, 1);
    EXPECT_NE(stale.out.find("the stored navigation mesh is stale"), std::string::npos) << stale.out;

    // The temporary stream closes at the end of this statement, so the next command sees the
    // complete replacement.
    std::ofstream(mesh(), std::ios::trunc) << "{\"not\": \"a mesh\"}";
    const auto damaged = run({"check", "Sample", "--content", content.string()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("refused: it is not a navigation mesh file"), std::string::npos) << damaged.out;

    // Loading is more lenient than check: the same damaged file is refused with a message, the
    // scene is baked on the spot and the run ends with status 0.
    const auto loads = run({"--headless", "--scene", "Sample", "--frames", "2", "--content", content.string(),
                            "--data-dir", (dir / "save").string()});
    EXPECT_EQ(loads.status, 0) << loads.out;
    EXPECT_NE(loads.out.find("refused: it is not a navigation mesh file; baking scene \"Sample\" now"), std::string::npos)
        << loads.out;
}

TEST_F(NavBakeCommandTest, ASceneThatCannotLoadFailsTheBake) {
    // Broken is named first, so Sample's bake proves that the command carries on after a failure,
    // though it still ends with status 1.
    const auto o = run({"bake", "Broken", "Sample", "--content", content.string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("Broken.json: object \"A\": field \"tag\""), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("baked: Sample ("), std::string::npos) << "the other scenes still bake\n" << o.out;
}

// The meshes in content/ are what loading uses; one left behind by a change of a scene would make every
// load bake again. Scenes not written yet are the content check's to report.
TEST(ShippedNavMeshes, EverySceneWithGroundCarriesAMeshBakedFromWhatItLoads) {
    const fs::path root = VELLORIN_CONTENT_DIR;
    const BuildOrder order = BuildOrder::read(root / "build_order.json");
    CommandLine line;
    line.content = root.string();
    int withGround = 0;
    for (int i = 0; i < order.size(); ++i) {
        const std::string scene = *order.nameAt(i);
        if (!fs::exists(root / "scenes" / (scene + ".json"))) continue;
        const SceneNavGeometry found = loadSceneNavGeometry(line, scene);
        // A scene without ground needs no mesh, as with the bake command.
        if (found.geometry.empty()) continue;
        ++withGround;
        // An empty string means no problem. The hash is given the default bake settings along with
        // the geometry, so a change to either calls for a new bake.
        EXPECT_EQ(NavMeshWorld::storedMeshProblem(found.meshFile, NavMeshWorld::bakeHash(found.geometry, NavBakeSettings{})), "")
            << scene << ": run `vellorin bake " << scene << "`";
    }
    // Both skips above pass silently; without this count the test would succeed even if no scene
    // had been compared.
    EXPECT_GE(withGround, 1) << "Level1 at least has ground";
}

} // namespace
} // namespace vellorin
