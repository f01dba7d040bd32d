// Loading a scene with its stored mesh: a current one is used as it stands, and a missing, stale or damaged
// one makes the scene bake as it loads with one warning naming the scene and the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// A 30 m slab with a crate on it; `crateX` moves the crate, which changes what a bake starts from.
std::string yard(float crateX) {
    // The slab is 0.2 thick and centred at -0.1, so its top is y = 0, and the crate stands on it
    // from 0 to 2. Nothing but the crate's x varies between calls, so an unchanged value gives the
    // same geometry again.
    return R"({"scene": "Yard", "objects": [
      {"id": "ground", "name": "Ground", "position": [0, -0.1, 0],
       "components": [{"type": "NavMeshSurface", "fields": {"size": [30, 0.2, 30]}}]},
      {"id": "crate", "name": "Crate", "position": [)" + std::to_string(crateX) + R"(, 1, 0],
       "components": [{"type": "NavMeshSurface", "fields": {"size": [2, 2, 2], "obstacle": true}}]}]})";
}

class StoredNavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a scene is loaded.
        std::ofstream(root / "build_order.json") << R"({"scenes": ["Yard"]})";
        writeScene(3.0f);
    }
    void TearDown() override { fs::remove_all(root); }

    void writeScene(float crateX) { std::ofstream(root / "scenes" / "Yard.json", std::ios::trunc) << yard(crateX); }

    // Loads the yard in a fresh world, as a new process would; the world is kept for inspection.
    NavMeshWorld& load() {
        // Replaces and destroys the previous world, so a NavMeshWorld reference from an earlier
        // load is dead after this.
        world = std::make_unique<World>();
        world->setPrefs(&prefs);
        SceneManager& scenes = setUpWorld(*world, root);
        scenes.loadNow("Yard");
        return NavMeshWorld::of(*world);
    }
    // Stores what the yard bakes to now, as `vellorin bake` would.
    void store() {
        // This load finds no stored file as yet, so it bakes and warns; tests open their
        // LogCapture after store() to keep that out of the count.
        NavMeshWorld& nav = load();
        ASSERT_TRUE(nav.hasMesh());
        NavGeometry geometry;
        nav.collect(geometry);
        NavBakeResult baked = bakeNavMesh(geometry, nav.settings);
        ASSERT_FALSE(baked.data.empty()) << baked.error;
        // The hash comes from the same geometry and settings as the tile. Loading compares it with
        // the hash of the scene at hand, and a difference makes the file stale.
        NavMeshFile::write(meshFile(), {NavMeshWorld::bakeHash(geometry, nav.settings), baked.data});
    }
    fs::path meshFile() const { return root / "scenes" / "Yard.navmesh"; }

    std::size_t warningsNaming(const LogCapture& log, const std::string& fragment) const {
        std::size_t n = 0;
        for (const auto& line : log.lines())
            if (line.find("Yard") != std::string::npos && line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // The scene manager's own "scene loaded" line is no business of the navigation.
    static std::vector<std::string> navigationLines(const LogCapture& log) {
        // rfind with position 0 matches at the start of the line alone, so a line that merely
        // mentions the phrase is kept.
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            if (line.rfind("scene loaded:", 0) != 0) lines.push_back(line);
        return lines;
    }

    const fs::path root = fs::temp_directory_path() / ("vellorin-stored-nav-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Prefs prefs = Prefs::inMemory();
    // Declared after prefs so that it is destroyed first, since it was given a pointer to them.
    std::unique_ptr<World> world;
};

TEST_F(StoredNavMeshTest, ACurrentStoredMeshIsUsedWithoutABakeOrAWord) {
    store();
    LogCapture log;
    NavMeshWorld& nav = load();
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_TRUE(nav.lastBake().fromStore);
    EXPECT_TRUE(navigationLines(log).empty()) << ::testing::PrintToString(log.lines());
    glm::vec3 onMesh;
    EXPECT_TRUE(nav.samplePosition({-8.0f, 0.0f, 0.0f}, 0.5f, onMesh));
    // The crate reaches from x = 2 to 4, so a 0.5 reach around 3 cannot touch open ground.
    EXPECT_FALSE(nav.samplePosition({3.0f, 0.0f, 0.0f}, 0.5f, onMesh)) << "the crate is cut out of the stored mesh";
}

TEST_F(StoredNavMeshTest, AMissingMeshBakesWithOneWarningNamingTheScene) {
    LogCapture log;
    NavMeshWorld& nav = load();
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_FALSE(nav.lastBake().fromStore);
    EXPECT_EQ(warningsNaming(log, "no stored navigation mesh"), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(navigationLines(log).size(), 1u) << ::testing::PrintToString(log.lines());
}

TEST_F(StoredNavMeshTest, AMeshBakedFromOtherGeometryIsStaleAndTheSceneBakes) {
    store();
    writeScene(-5.0f);
    LogCapture log;
    NavMeshWorld& nav = load();
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_FALSE(nav.lastBake().fromStore);
    EXPECT_EQ(warningsNaming(log, "stale"), 1u) << ::testing::PrintToString(log.lines());
    glm::vec3 onMesh;
    // Both probes are needed: open ground at 3 and a hole at -5 show that the mesh came from the
    // new scene and not from the file.
    EXPECT_TRUE(nav.samplePosition({3.0f, 0.0f, 0.0f}, 0.5f, onMesh)) << "the bake follows the moved crate";
    EXPECT_FALSE(nav.samplePosition({-5.0f, 0.0f, 0.0f}, 0.5f, onMesh));
}

TEST_F(StoredNavMeshTest, ChangedBakeSettingsMakeTheStoredMeshStale) {
    store();
    world = std::make_unique<World>();
    world->setPrefs(&prefs);
    SceneManager& scenes = setUpWorld(*world, root);
    // The radius has to change between setUpWorld and loadNow, since loading is what compares the
    // hash; load() leaves no room for that, so its steps are repeated here.
    NavMeshWorld::of(*world).settings.agentRadius = 0.9f;
    LogCapture log;
    scenes.loadNow("Yard");
    EXPECT_FALSE(NavMeshWorld::of(*world).lastBake().fromStore);
    EXPECT_EQ(warningsNaming(log, "stale"), 1u) << ::testing::PrintToString(log.lines());
}

TEST_F(StoredNavMeshTest, ADamagedMeshIsRefusedAndTheSceneBakes) {
    store();
    // Opening for in and out keeps the contents, so one byte at offset 60 is replaced and the
    // length stays the same; the stream closes before the load.
    std::fstream(meshFile(), std::ios::in | std::ios::out | std::ios::binary).seekp(60).put('\x7f');
    LogCapture log;
    NavMeshWorld& nav = load();
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_FALSE(nav.lastBake().fromStore);
    EXPECT_EQ(warningsNaming(log, "refused"), 1u) << ::testing::PrintToString(log.lines());
}

TEST_F(StoredNavMeshTest, AWellFormedFileThePathFinderCannotReadIsRefusedAndTheSceneBakes) {
    store();
    NavMeshFileRead read = NavMeshFile::read(meshFile());
    ASSERT_TRUE(read.mesh);
    for (std::size_t i = 0; i < 8; ++i) read.mesh->tile[i] = 0; // the path finder's own magic and version
    // Writing through NavMeshFile gives the altered tile a matching checksum, and the geometry
    // hash is unchanged, so the file's own checks pass and the refusal has to come from reading
    // the tile itself.
    NavMeshFile::write(meshFile(), *read.mesh);
    LogCapture log;
    NavMeshWorld& nav = load();
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_FALSE(nav.lastBake().fromStore);
    EXPECT_EQ(warningsNaming(log, "not a path-finder tile"), 1u) << ::testing::PrintToString(log.lines());
}

TEST_F(StoredNavMeshTest, BakingOnEveryLoadIgnoresTheStoredMesh) {
    store();
    world = std::make_unique<World>();
    world->setPrefs(&prefs);
    SceneManager& scenes = setUpWorld(*world, root);
    // Set before loadNow, as the choice between store and bake is made while loading. The file is
    // current, so fromStore staying false shows the mode was followed, and no warning is due.
    NavMeshWorld::of(*world).onSceneLoad = NavMeshWorld::OnSceneLoad::Bake;
    LogCapture log;
    scenes.loadNow("Yard");
    EXPECT_TRUE(NavMeshWorld::of(*world).hasMesh());
    EXPECT_FALSE(NavMeshWorld::of(*world).lastBake().fromStore);
    EXPECT_TRUE(navigationLines(log).empty()) << ::testing::PrintToString(log.lines());
}

} // namespace
} // namespace vellorin
