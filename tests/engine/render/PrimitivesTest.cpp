// The code-built meshes: closed and outward-facing where they should be, the right sizes, named in the
// library; terrain height sampling that matches its mesh; the noise it grows from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Noise.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Terrain.h"

namespace vellorin {
namespace {

// Checks generated geometry by measuring it: edges, normals, winding, bounds and heights. The mesh
// tests read triangles through corner, which follows the index list to a position, and a table of
// closed shapes feeds one shared set of checks. The terrain tests set an object's fields while it
// is inactive and then wake it, so that building and error reports happen with the final values.
// The last test walks along the noise in small steps to check its range and smoothness.
glm::vec3 corner(const Mesh& m, std::size_t triangle, int k) { return m.positions[m.indices[triangle * 3 + k]]; }

// Every edge, with vertices welded by position, must be used once in each direction by the triangles.
bool closedAndConsistentlyWound(const Mesh& m) {
    // Rounding to steps of 0.0001 gives vertices at the same place one key, even when the mesh
    // repeats them with different normals. Comparing indices instead would make such seams look
    // like open edges.
    auto key = [](const glm::vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Key = decltype(key(glm::vec3{}));
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < m.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k) ++edges[{key(corner(m, t, k)), key(corner(m, t, (k + 1) % 3))}];
    // Neighbours with the same winding cross their shared edge in opposite directions: one has a
    // to b, the other b to a. A hole leaves an edge without its reverse, and a flipped triangle
    // gives the same direction twice.
    for (const auto& [edge, count] : edges)
        if (count != 1 || edges.count({edge.second, edge.first}) == 0 || edges.at({edge.second, edge.first}) != 1)
            return false;
    return true;
}

// One closed shape with what is needed to judge it. The core stands in for a single centre, so
// long shapes can be tested for outwardness along their whole length.
struct ClosedCase {
    const char* name;
    std::function<Mesh()> make;
    // The point of the shape's core nearest to p: outward is away from it.
    std::function<glm::vec3(const glm::vec3&)> core;
    float radius; // distance from the core to every vertex, or 0 to skip
    glm::vec3 size;
};

// The capsule's core is the segment from y = -0.5 to 0.5, which is 0.5 from its whole surface. The
// cylinder halves y instead: at a cap, y = 1 gives a core at 0.5, so the cap normal has a positive
// part along the outward vector; using y itself would make that part zero. Box, cylinder and
// bullet skip the radius check because their vertices are not all equally far from the core.
const ClosedCase closedCases[] = {
    {"box", makeBox, [](const glm::vec3&) { return glm::vec3(0); }, 0.0f, {1, 1, 1}},
    {"sphere", [] { return makeSphere(); }, [](const glm::vec3&) { return glm::vec3(0); }, 0.5f, {1, 1, 1}},
    {"capsule", [] { return makeCapsule(); }, [](const glm::vec3& p) { return glm::vec3(0, glm::clamp(p.y, -0.5f, 0.5f), 0); },
     0.5f, {1, 2, 1}},
    {"cylinder", [] { return makeCylinder(); }, [](const glm::vec3& p) { return glm::vec3(0, p.y * 0.5f, 0); }, 0.0f, {1, 2, 1}},
    {"bullet", [] { return makeBullet(); },
     [](const glm::vec3& p) { return glm::vec3(0, glm::clamp(p.y, -0.5f, 0.5f), 0); }, 0.0f, {1, 2, 1}},
};

TEST(PrimitivesTest, TheBulletIsRoundInItsBodyAndNarrowsToAPointAtItsNose) {
    const Mesh m = makeBullet();
    // The tip radius starts above its limit, so the test fails if no vertex comes near y = 1.
    float widestNose = 0.0f, tipRadius = 1.0f;
    for (const glm::vec3& p : m.positions) {
        const float radius = glm::length(glm::vec2(p.x, p.z));
        // Vertices on the axis, such as the centre of an end cap, have no radius to compare and
        // are passed over.
        if (p.y <= 0.0f && radius > 1e-4f) {
            EXPECT_NEAR(radius, 0.5f, 1e-4f) << "the body is a straight cylinder";
        }
        if (p.y > 0.5f) widestNose = std::max(widestNose, radius);
        if (p.y > 0.999f) tipRadius = std::min(tipRadius, radius);
    }
    EXPECT_LT(widestNose, 0.45f) << "the nose's front half is well inside the body";
    EXPECT_LT(tipRadius, 1e-3f);
    EXPECT_NEAR(m.bounds.max.y, 1.0f, 1e-4f);
    EXPECT_NEAR(m.bounds.min.y, -1.0f, 1e-4f);
}

TEST(PrimitivesTest, ClosedShapesFaceOutwardEverywhere) {
    for (const ClosedCase& c : closedCases) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.make();
        ASSERT_TRUE(m.consistent());
        // An empty mesh has no edges and would pass the closed check, so it is ruled out first.
        ASSERT_GT(m.triangleCount(), 0u);
        EXPECT_TRUE(closedAndConsistentlyWound(m));
        for (std::size_t v = 0; v < m.vertexCount(); ++v) {
            const glm::vec3 out = m.positions[v] - c.core(m.positions[v]);
            EXPECT_NEAR(glm::length(m.normals[v]), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(m.normals[v], out), 0.0f) << "vertex " << v << " normal points inward";
            if (c.radius > 0) {
                EXPECT_NEAR(glm::length(out), c.radius, 1e-4f) << "vertex " << v;
            }
        }
        for (std::size_t t = 0; t < m.triangleCount(); ++t) {
            const glm::vec3 a = corner(m, t, 0), b = corner(m, t, 1), d = corner(m, t, 2);
            // The cross product depends only on the order of the corners, so this catches reversed
            // triangles even where the stored vertex normals are right.
            const glm::vec3 face = glm::cross(b - a, d - a);
            const glm::vec3 centre = (a + b + d) / 3.0f;
            EXPECT_GT(glm::dot(face, centre - c.core(centre)), 0.0f) << "triangle " << t << " winds inward";
        }
        EXPECT_NEAR(m.bounds.size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(m.bounds.size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(m.bounds.size().z, c.size.z, 1e-4f);
    }
}

TEST(PrimitivesTest, FlatShapesFaceTheirStatedWay) {
    struct Flat {
        const char* name;
        Mesh mesh;
        glm::vec3 normal;
        std::size_t triangles;
    };
    // The quad faces -Z, towards a viewer looking along +Z.
    for (const Flat& f : {Flat{"plane", makePlane(), {0, 1, 0}, 200}, Flat{"quad", makeQuad(), {0, 0, -1}, 2}}) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.mesh.consistent());
        EXPECT_EQ(f.mesh.triangleCount(), f.triangles);
        for (const glm::vec3& n : f.mesh.normals) EXPECT_NEAR(glm::dot(n, f.normal), 1.0f, 1e-5f);
        for (std::size_t t = 0; t < f.mesh.triangleCount(); ++t) {
            const glm::vec3 a = corner(f.mesh, t, 0);
            EXPECT_GT(glm::dot(glm::cross(corner(f.mesh, t, 1) - a, corner(f.mesh, t, 2) - a), f.normal), 0.0f);
        }
    }
    EXPECT_EQ(makePlane().bounds.min, glm::vec3(-5, 0, -5));
    EXPECT_EQ(makeQuad().bounds.max, glm::vec3(0.5f, 0.5f, 0));
}

TEST(PrimitivesTest, LibraryServesPrimitivesByContentNameAndSharesThem) {
    MeshLibrary& library = MeshLibrary::global();
    for (const char* name : {"primitive:box", "primitive:sphere", "primitive:capsule", "primitive:cylinder",
                             "primitive:bullet", "primitive:plane", "primitive:quad"}) {
        auto mesh = library.find(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->name, name);
        // A second look-up must give the same pointer, not an equal copy, so users of a primitive
        // share one mesh.
        EXPECT_EQ(library.find(name), mesh);
    }
    // An unknown name gives null, not a substitute shape.
    EXPECT_EQ(library.find("primitive:torus"), nullptr);
    // The library is global, so this entry outlives the test and its name must not clash with
    // those used by others. The mesh takes its name from the key.
    library.add("test:crate", makeBox());
    EXPECT_EQ(library.find("test:crate")->name, "test:crate");
}

class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override { registerRenderTypes(TypeRegistry::global()); }
    // Builds the terrain inactive so its fields are in place before it wakes, as a scene load does.
    Terrain& make(std::function<void(Terrain&)> setUp, glm::vec3 position = {}) {
        GameObject& o = world.createObject("Ground");
        o.setActive(false);
        o.transform().setPosition(position);
        Terrain& t = o.addComponent<Terrain>();
        // The caller's changes must come before activation, because the terrain builds its mesh
        // and reports bad fields from the values it finds on waking.
        setUp(t);
        o.setActive(true);
        return t;
    }
    World world;
};

TEST_F(TerrainTest, HeightSamplingFollowsTheMeshTriangles) {
    // 3 x 3 samples over 20 x 20, height scale 10, placed at (100, 5, 200).
    Terrain& t = make([](Terrain& g) {
        g.size = {20, 10, 20};
        g.resolution = 3;
        // Samples run row by row, x fastest, so column c of row r is at r * 3 + c. Each is a
        // fraction of the height scale: 0.2 becomes 5 + 0.2 * 10 = 7 in the world.
        g.heights = {0.0f, 0.2f, 0.4f,  // row z = 200
                     0.0f, 1.0f, 0.0f,  // row z = 210
                     0.5f, 0.5f, 0.5f}; // row z = 220
    }, {100, 5, 200});
    struct Case {
        float x, z, height;
    };
    // Sampling must follow the two flat triangles of each cell, not blend all four corners. At
    // (107.5, 202.5) the position in the cell is (0.75, 0.25): the triangle gives 0.75 * 0.2 +
    // 0.25 * 0.8 = 0.35, a height of 8.5, where a four-corner blend would give 0.3 and a height of
    // 8.
    const Case cases[] = {
        {100, 200, 5},    {110, 200, 7},  {120, 200, 9},  {110, 210, 15}, {100, 220, 10},
        {105, 200, 6},    // along the first row's edge
        {105, 205, 10},   // on the diagonal of cell (0, 0): halfway from 0 to 1
        {107.5f, 202.5f, 5 + (0.75f * 0.2f + 0.25f * (1.0f - 0.2f)) * 10}, // below the diagonal: (00, 11, 10)
        {102.5f, 207.5f, 5 + (0.75f * 0.0f + 0.25f * 1.0f) * 10},          // above it: (00, 01, 11)
        {90, 190, 5},     {130, 230, 10}, // outside: the nearest edge sample
    };
    for (const Case& c : cases) EXPECT_NEAR(t.sampleHeight(c.x, c.z), c.height, 1e-4f) << c.x << ", " << c.z;
    // The mesh holds the same heights, relative to the object.
    const Mesh& mesh = *t.gameObject().getComponent<MeshFilter>()->mesh;
    EXPECT_EQ(mesh.vertexCount(), 9u);
    // Three samples a side make 2 by 2 cells of two triangles each.
    EXPECT_EQ(mesh.triangleCount(), 8u);
    EXPECT_NEAR(mesh.positions[4].y, 10.0f, 1e-5f);
    // The last sample is 0.5 * 10 = 5 high. The object's position is left out, so neither the 5 of
    // its own height nor its 100 and 200 appear.
    EXPECT_EQ(mesh.positions[8], glm::vec3(20, 5, 20));
}

TEST_F(TerrainTest, GeneratedHeightsRepeatForASeedAndDifferAcrossSeeds) {
    // The height list is not set here, so the heights come from the seed. Each call adds another
    // terrain to the same world, so equal results also show that earlier terrains have no
    // influence.
    auto heightsFor = [&](int seed) {
        Terrain& t = make([seed](Terrain& g) {
            g.resolution = 17;
            g.seed = seed;
        });
        std::vector<float> h;
        for (int r = 0; r < 17; ++r)
            for (int c = 0; c < 17; ++c) h.push_back(t.heightSample(c, r));
        return h;
    };
    const std::vector<float> a = heightsFor(5), b = heightsFor(5), c = heightsFor(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    EXPECT_GE(*lo, 0.0f);
    EXPECT_LE(*hi, 1.0f);
    EXPECT_GT(*hi - *lo, 0.1f) << "hills, not a flat plain";
}

TEST_F(TerrainTest, BadHeightListsAreReportedByObjectAndFieldAndLeaveFlatGround) {
    // The capture must exist before make, since the reports come while the terrain wakes inside
    // it.
    LogCapture log;
    Terrain& t = make([](Terrain& g) {
        g.resolution = 4;
        g.heights = {0.1f, 0.2f, 0.3f};
    });
    EXPECT_TRUE(log.contains("Terrain on \"Ground\": heights has 3 values but resolution 4 needs 16"));
    EXPECT_FLOAT_EQ(t.sampleHeight(1, 1), 0.0f);
    // Clearing keeps messages of the first terrain from satisfying the checks on the second.
    log.clear();
    Terrain& u = make([](Terrain& g) {
        g.resolution = 1;
        g.size = {-3, 1, 10};
    });
    EXPECT_TRUE(log.contains("resolution 1 must be 2 .. 1025"));
    EXPECT_TRUE(log.contains("size x must be above 0"));
    // Two samples a side is the smallest grid that forms a cell, so a resolution of 1 is raised to
    // that.
    EXPECT_EQ(u.samplesPerSide(), 2);
}

TEST(NoiseTest, FractalNoiseStaysInRangeAndIsSmooth) {
    const NoiseParams p{42, 4.0f, 5, 0.5f};
    float previous = fractalNoise(0.0f, 0.3f, p);
    for (int i = 1; i <= 1000; ++i) {
        const float v = fractalNoise(static_cast<float>(i) / 1000.0f, 0.3f, p);
        // A NaN fails this comparison too, so it cannot slip through the range check.
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The samples are 0.001 apart, so a change of 0.1 between neighbours would mean a break in
        // the noise and not a steep slope.
        EXPECT_LT(std::abs(v - previous), 0.1f) << "a jump at step " << i;
        previous = v;
    }
}

} // namespace
} // namespace vellorin
