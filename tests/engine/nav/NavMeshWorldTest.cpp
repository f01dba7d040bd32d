// Baking the mesh from scene geometry: what is walkable, what obstacles cut away, when bakes happen and how
// bad content is reported.
#include <algorithm>
#include <cmath>
#include <vector>

#include "NavFixture.h"
#include "engine/base/Log.h"

namespace vellorin::navtest {
namespace {

using NavMeshWorldTest = NavFixture;

// Builds small scenes from boxes and triangle lists, bakes them and probes the result with points.
// The walkable helper is true when samplePosition finds mesh within reach of the point, so a small
// reach tests a spot and a larger one searches the space around it. Further tests compare the
// hash, cache flag and cell size in lastBake, walk agents over the mesh, and capture the log. A
// scene changed after a bake is baked again before it is probed.
bool walkable(NavMeshWorld& nav, const glm::vec3& p, float reach = 0.3f) {
    glm::vec3 hit;
    return nav.samplePosition(p, reach, hit);
}

TEST_F(NavMeshWorldTest, ABoxObstacleCutsAwayItsFootprintTopAndTheAgentRadiusAroundIt) {
    ground();
    obstacle({0.0f, 0.0f, 0.0f}, {4.0f, 3.0f, 4.0f}); // tall enough to stand in, were it hollow
    ASSERT_TRUE(nav().bake());
    // The reach of 1.5 stays inside the half width of 2 and below the top at 3, so a hit could
    // only be mesh hidden within the box.
    EXPECT_FALSE(walkable(nav(), {0.0f, 0.0f, 0.0f}, 1.5f)) << "no island hides inside the box";
    EXPECT_FALSE(walkable(nav(), {0.0f, 3.0f, 0.0f})) << "nor on its top";
    // The side is at x = 2 and the reach of 0.2 searches from 2.0 to 2.4, so the mesh has to start
    // farther out than that.
    EXPECT_FALSE(walkable(nav(), {2.2f, 0.0f, 0.0f}, 0.2f)) << "within an agent radius of its side";
    EXPECT_TRUE(walkable(nav(), {3.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(walkable(nav(), {0.0f, 0.0f, -3.0f}));
    EXPECT_TRUE(walkable(nav(), {15.0f, 0.0f, 15.0f}));
}

TEST_F(NavMeshWorldTest, AWalkableSolidKeepsItsTopButNotTheGroundInsideIt) {
    ground();
    // Centred at y = 1.5 and 3 high, the box spans 0 to 3, so its top is probed at y = 3. Its
    // sides are at 4, which keeps the 1.0 reach inside and puts x = 6 well outside.
    box("Building", {0.0f, 1.5f, 0.0f}, {8.0f, 3.0f, 8.0f}, false);
    ASSERT_TRUE(nav().bake());
    EXPECT_TRUE(walkable(nav(), {0.0f, 3.0f, 0.0f}));
    EXPECT_FALSE(walkable(nav(), {0.0f, 0.0f, 0.0f}, 1.0f));
    EXPECT_TRUE(walkable(nav(), {6.0f, 0.0f, 0.0f}));
}

TEST_F(NavMeshWorldTest, AnEdgeOnObstacleTriangleListStillBlocks) {
    ground();
    GameObject& wall = world.createObject("Fence");
    auto& fence = wall.addComponent<NavMeshSurface>();
    // An upright sheet with no thickness: seen from above it covers no area, yet it must block.
    // Moved to z = 5 it runs from x = -4 to 4, so the free probes are 1.5 behind it and 1.5 past
    // its end.
    fence.vertices = {{-4, 0, 0}, {4, 0, 0}, {4, 2, 0}, {-4, 2, 0}};
    fence.triangles = {0, 1, 2, 0, 2, 3};
    fence.obstacle = true;
    wall.transform().setPosition({0.0f, 0.0f, 5.0f});
    ASSERT_TRUE(nav().bake());
    EXPECT_FALSE(walkable(nav(), {0.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(walkable(nav(), {0.0f, 0.0f, 6.5f}));
    EXPECT_TRUE(walkable(nav(), {5.5f, 0.0f, 5.0f}));
}

struct Slope {
    const char* name;
    float degrees;  // tilt about the x axis
    bool woundDown; // triangles facing the ground instead of the sky
    bool walkable;
    friend void PrintTo(const Slope& c, std::ostream* os) { *os << c.name; }
};

class GroundSlope : public NavFixture, public ::testing::WithParamInterface<Slope> {};

TEST_P(GroundSlope, TriangleGroundCountsFromEitherSideUpToTheSlopeLimit) {
    GameObject& hill = world.createObject("Hill");
    auto& surface = hill.addComponent<NavMeshSurface>();
    surface.vertices = {{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15}};
    // For 0, 1, 2 the edges (30, 0, 0) and (30, 0, 30) have the cross product (0, -900, 0), which
    // points down; swapping the last two indices turns it up.
    surface.triangles = GetParam().woundDown ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 2, 1, 0, 3, 2};
    // The tilt turns about the origin, which is the middle of the quad, so the probe below lies on
    // the surface at any angle.
    hill.transform().setEulerAngles({GetParam().degrees, 0.0f, 0.0f});
    NavMeshWorld& n = nav();
    LogCapture quiet; // a cliff leaves nothing to bake, which is reported
    n.bake();
    EXPECT_EQ(walkable(n, {0.0f, 0.0f, 0.0f}, 0.5f), GetParam().walkable);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundSlope,
                         ::testing::Values(Slope{"FlatFacingUp", 0.0f, false, true}, Slope{"FlatFacingDown", 0.0f, true, true},
                                           Slope{"GentleHill", 30.0f, false, true}, Slope{"Cliff", 60.0f, false, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(NavMeshWorldTest, OnlyGeometryOnActiveObjectsWithEnabledComponentsIsBaked) {
    ground();
    NavMeshSurface& rock = obstacle({0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    rock.gameObject().setActive(false);
    ASSERT_TRUE(nav().bake());
    EXPECT_TRUE(walkable(nav(), {0.0f, 0.0f, 0.0f}));
    // The object is switched back on before the component is switched off, so the next bake tests
    // the component's flag alone.
    rock.gameObject().setActive(true);
    rock.setEnabled(false);
    ASSERT_TRUE(nav().bake());
    EXPECT_TRUE(walkable(nav(), {0.0f, 0.0f, 0.0f}));
    rock.setEnabled(true);
    ASSERT_TRUE(nav().bake());
    EXPECT_FALSE(walkable(nav(), {0.0f, 0.0f, 0.0f}));
}

TEST_F(NavMeshWorldTest, UnchangedGeometryKeepsItsMeshAndReloadsReuseTheBake) {
    // Bakes are shared between worlds, as the reload below shows, so a size used elsewhere could
    // already be cached and fail the fromCache check.
    ground(41.3f); // a size no other test bakes
    ASSERT_TRUE(nav().bake());
    const NavBakeStats first = nav().lastBake();
    EXPECT_FALSE(first.fromCache);
    EXPECT_GT(first.polygons, 0);
    EXPECT_EQ(first.triangles, 12u);
    ASSERT_TRUE(nav().bake());
    EXPECT_TRUE(nav().lastBake().fromCache);
    EXPECT_EQ(nav().lastBake().geometryHash, first.geometryHash);

    World reloaded;
    GameObject& slab = reloaded.createObject("Ground");
    slab.transform().setPosition({0.0f, -0.1f, 0.0f});
    // Has to match what ground() builds, or the hash differs and the cache misses. At 0.2 thick
    // and centred at -0.1, the slab has its top at y = 0.
    slab.addComponent<NavMeshSurface>().size = {41.3f, 0.2f, 41.3f};
    NavMeshWorld& again = NavMeshWorld::of(reloaded);
    ASSERT_TRUE(again.bake());
    EXPECT_TRUE(again.lastBake().fromCache);
    EXPECT_EQ(again.lastBake().polygons, first.polygons);

    obstacle({3.0f, 0.0f, 3.0f}, {2.0f, 2.0f, 2.0f});
    ASSERT_TRUE(nav().bake());
    EXPECT_FALSE(nav().lastBake().fromCache);
    EXPECT_NE(nav().lastBake().geometryHash, first.geometryHash);
    nav().settings.agentRadius = 0.8f;
    // Read before the next bake, so this is still the hash made with the old radius.
    const std::uint64_t withObstacle = nav().lastBake().geometryHash;
    ASSERT_TRUE(nav().bake());
    EXPECT_NE(nav().lastBake().geometryHash, withObstacle) << "the settings are part of what a bake depends on";
}

TEST_F(NavMeshWorldTest, ALoadedSceneIsBakedAndOneWithoutGroundStaysQuiet) {
    LogCapture capture;
    nav().sceneLoaded(world);
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_TRUE(capture.lines().empty());
    ground();
    nav().sceneLoaded(world);
    EXPECT_TRUE(nav().hasMesh());
}

TEST_F(NavMeshWorldTest, AMeshIsBakedLazilyWhenAnAgentFirstNeedsOne) {
    ground();
    NavMeshAgent& a = agent({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_TRUE(a.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(nav().hasMesh());
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(NavMeshWorldTest, AnAgentWithNothingToWalkOnIsReportedOnceAndStaysPut) {
    NavMeshAgent& a = agent({1.0f, 2.0f, 3.0f}, "Lost");
    LogCapture capture;
    EXPECT_FALSE(a.SetDestination({5.0f, 0.0f, 0.0f}));
    run(1.0f);
    EXPECT_FALSE(a.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(std::count_if(capture.lines().begin(), capture.lines().end(),
                            [](const std::string& l) { return l.find("no mesh could be baked") != std::string::npos; }),
              1);
    EXPECT_TRUE(capture.contains("'Lost'"));
    EXPECT_EQ(a.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(a.isOnNavMesh());
}

TEST_F(NavMeshWorldTest, ARebakeMidWalkKeepsEveryAgentsDestination) {
    ground();
    NavMeshAgent& a = agent({0.0f, 0.0f, -15.0f});
    const glm::vec3 goal{0.0f, 0.0f, 15.0f};
    ASSERT_TRUE(a.SetDestination(goal));
    run(1.0f);
    obstacle({0.0f, 0.0f, 0.0f}, {16.0f, 2.0f, 1.0f});
    ASSERT_TRUE(nav().bake());
    run(20.0f, [&] {
        const glm::vec3 p = a.transform().position();
        // The bounds are the wall's own half sizes, 16 / 2 and 1 / 2, without the agent radius:
        // coming close is allowed, being inside is not.
        EXPECT_FALSE(std::abs(p.x) < 8.0f && std::abs(p.z) < 0.5f) << "walked through the new wall";
        return true;
    });
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);
}

TEST_F(NavMeshWorldTest, AGroundTooLargeForTheGridIsBakedWithCoarserCells) {
    ground(100.0f);
    nav().settings.maxGridCells = 128;
    ASSERT_TRUE(nav().bake());
    // 100 m over 128 cells gives about 0.78 m a cell, the size that brings the ground within the
    // limit.
    EXPECT_NEAR(nav().lastBake().cellSize, 100.0f / 128.0f, 0.02f);
    NavMeshAgent& a = agent({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a.SetDestination({20.0f, 0.0f, 0.0f}));
    run(10.0f);
    EXPECT_LT(flatDistance(a.transform().position(), {20.0f, 0.0f, 0.0f}), 0.1f);
}

struct BadSurface {
    const char* name;
    void (*spoil)(NavMeshSurface&);
    const char* expected;
    friend void PrintTo(const BadSurface& c, std::ostream* os) { *os << c.name; }
};

class BadSurfaceContent : public NavFixture, public ::testing::WithParamInterface<BadSurface> {};

TEST_P(BadSurfaceContent, IsReportedByObjectAndFieldAndLeftOut) {
    ground();
    NavMeshSurface& bad = box("Crate", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, true);
    // A valid triangle to start from, so that the one thing spoil breaks is what gets reported.
    bad.vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}};
    bad.triangles = {0, 1, 2};
    GetParam().spoil(bad);
    LogCapture capture;
    ASSERT_TRUE(nav().bake());
    EXPECT_TRUE(capture.contains(std::string("NavMeshSurface on 'Crate': ") + GetParam().expected))
        << (capture.lines().empty() ? "nothing logged" : capture.lines().front());
    EXPECT_TRUE(walkable(nav(), {0.0f, 0.0f, 0.0f})) << "the bad shape blocks nothing";
}

// With three vertices the valid indices are 0 to 2, so the 7 in position 2 is out of range.
// FlatBox clears the vertices first so that the box size is what shapes the surface.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSurfaceContent,
    ::testing::Values(
        BadSurface{"IndexOutOfRange", [](NavMeshSurface& s) { s.triangles = {0, 1, 7}; }, "triangles[2] = 7"},
        BadSurface{"IncompleteTriple", [](NavMeshSurface& s) { s.triangles = {0, 1}; }, "triangles holds 2 indices"},
        BadSurface{"VertexNotFinite", [](NavMeshSurface& s) { s.vertices[1].y = std::nanf(""); }, "vertices[1]"},
        BadSurface{"FlatBox",
                   [](NavMeshSurface& s) {
                       s.vertices.clear();
                       s.size.y = 0.0f;
                   },
                   "size"}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace vellorin::navtest
