// A stored mesh whose checksum is right but whose tile was crafted: every count, offset and index the path
// finder would follow is checked first, and a tile that fails is refused with one warning naming the file and
// the scene, which then bakes as it loads. Without the check these tiles made the path finder read or write
// outside the tile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <utility>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>

#include <DetourNavMesh.h>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavTileCheck.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// A tile opened for crafting: its header and arrays are copied out, changed and copied back, where the
// path finder lays them out (header, vertices, polygons, links, detail meshes, detail vertices, detail
// triangles, bounding-volume nodes, off-mesh connections).
class Tile {
public:
    explicit Tile(std::vector<unsigned char>& bytes) : bytes_(bytes) {}

    dtMeshHeader header() const { return get<dtMeshHeader>(0); }
    void setHeader(const dtMeshHeader& h) { set(0, h); }
    template <class Change>
    void changeHeader(Change change) {
        dtMeshHeader h = header();
        change(h);
        setHeader(h);
    }

    std::size_t polys() const { return verts() + 12 * count(&dtMeshHeader::vertCount); }
    std::size_t detailMeshes() const {
        return polys() + sizeof(dtPoly) * count(&dtMeshHeader::polyCount) + sizeof(dtLink) * count(&dtMeshHeader::maxLinkCount);
    }
    std::size_t detailTris() const {
        return detailMeshes() + sizeof(dtPolyDetail) * count(&dtMeshHeader::detailMeshCount) +
               12 * count(&dtMeshHeader::detailVertCount);
    }
    std::size_t bvTree() const { return detailTris() + 4 * count(&dtMeshHeader::detailTriCount); }

    template <class T, class Change>
    void change(std::size_t offset, Change apply) {
        T value = get<T>(offset);
        apply(value);
        set(offset, value);
    }
    void changePoly(int index, const std::function<void(dtPoly&)>& apply) {
        change<dtPoly>(polys() + sizeof(dtPoly) * static_cast<std::size_t>(index), apply);
    }
    unsigned char& byte(std::size_t offset) { return bytes_.at(offset); }
    template <class T>
    T get(std::size_t offset) const {
        T value;
        std::memcpy(&value, span(offset, sizeof(T)), sizeof(T));
        return value;
    }

private:
    static std::size_t verts() { return sizeof(dtMeshHeader); }
    std::size_t count(int dtMeshHeader::*field) const { return static_cast<std::size_t>(header().*field); }
    unsigned char* span(std::size_t offset, std::size_t size) const {
        if (offset + size > bytes_.size()) throw std::out_of_range("a craft reaches past the tile");
        return bytes_.data() + offset;
    }
    template <class T>
    void set(std::size_t offset, const T& value) {
        std::memcpy(span(offset, sizeof(T)), &value, sizeof(T));
    }
    std::vector<unsigned char>& bytes_;
};

struct Craft {
    const char* name;
    std::function<void(Tile&)> apply;
    const char* reason; // what the warning says about the tile
};

const Craft kCrafts[] = {
    {"WrongMagic", [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.magic = 0; }); }, "wrong magic"},
    {"WrongVersion", [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.version = 99; }); }, "format 99"},
    // The arrays after the vertices would start a gigabyte past the end of the tile.
    {"VertexCountPastTheEnd", [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.vertCount = 100000000; }); },
     "bytes where the tile holds"},
    {"NegativePolygonCount", [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.polyCount = -5; }); },
     "negative count"},
    {"NoRoomForLinks",
     [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.maxLinkCount = 0; }); },
     "no room for links"},
    {"BoundingTreeCountPastTheEnd", [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.bvNodeCount += 1; }); },
     "bytes where the tile holds"},
    {"OffMeshConnectionsPastThePolygons",
     [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.offMeshBase = h.polyCount, h.offMeshConCount = 1; }); },
     "more off-mesh connections"},
    {"PolygonVertexOutOfRange", [](Tile& t) { t.changePoly(0, [](dtPoly& p) { p.verts[1] = 60000; }); },
     "names vertex 60000"},
    {"PolygonWithTooManyCorners", [](Tile& t) { t.changePoly(0, [](dtPoly& p) { p.vertCount = 200; }); },
     "has 200 corners"},
    {"NeighbourOutOfRange", [](Tile& t) { t.changePoly(0, [](dtPoly& p) { p.neis[0] = 0x7fff; }); },
     "neighbour that is not there"},
    {"OffMeshPolygonWithoutConnection",
     [](Tile& t) { t.changePoly(0, [](dtPoly& p) { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION), p.vertCount = 2; }); },
     "off-mesh connection without one"},
    {"PolygonOfUnknownKind", [](Tile& t) { t.changePoly(0, [](dtPoly& p) { p.setType(3); }); }, "no known kind"},
    {"DetailMeshPastTheDetailVertices",
     [](Tile& t) { t.change<dtPolyDetail>(t.detailMeshes(), [](dtPolyDetail& d) { d.vertBase = 0xfffffff0u; }); },
     "detail mesh runs past"},
    {"DetailTrianglesPastTheEnd",
     [](Tile& t) { t.change<dtPolyDetail>(t.detailMeshes(), [](dtPolyDetail& d) { d.triBase = 0x7fffffffu; }); },
     "detail mesh runs past"},
    {"DetailTriangleVertexOutOfRange", [](Tile& t) { t.byte(t.detailTris() + 1) = 250; },
     "detail triangle"},
    // Found by the fuzzer: the nearest point of a polygon is sought on the outline its detail triangles mark.
    {"DetailTrianglesMarkingNoOutline",
     [](Tile& t) {
         const auto detail = t.get<dtPolyDetail>(t.detailMeshes());
         for (std::size_t i = 0; i < detail.triCount; ++i) t.byte(t.detailTris() + 4 * (detail.triBase + i) + 3) = 0;
     },
     "mark none of its outline"},
    {"PolygonWithoutDetailTriangles",
     [](Tile& t) { t.change<dtPolyDetail>(t.detailMeshes(), [](dtPolyDetail& d) { d.triCount = 0; }); },
     "mark none of its outline"},
    // Found by the fuzzer: a polygon corner moved onto another vertex left the crowd's ray across the mesh
    // bouncing between two polygons for ever.
    {"PolygonItsOwnNeighbour", [](Tile& t) { t.changePoly(0, [](dtPoly& p) { p.neis[0] = 1; }); },
     "does not share that edge back"},
    {"PolygonNotConvex", [](Tile& t) { t.changePoly(0, [](dtPoly& p) { std::swap(p.verts[0], p.verts[1]); }); },
     "polygon 0"},
    {"BoundingLeafPolygonOutOfRange",
     [](Tile& t) { t.change<dtBVNode>(t.bvTree(), [](dtBVNode& n) { n.i = 1 << 20; }); }, "points outside the tile"},
    {"BoundingEscapePastTheEnd",
     [](Tile& t) { t.change<dtBVNode>(t.bvTree(), [](dtBVNode& n) { n.i = std::numeric_limits<int>::min(); }); },
     "points outside the tile"},
    {"VertexNotANumber",
     [](Tile& t) { t.change<float>(sizeof(dtMeshHeader) + 4, [](float& y) { y = std::numeric_limits<float>::quiet_NaN(); }); },
     "vertex out of range"},
    {"EmptyBounds", [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.bmax[0] = h.bmin[0]; }); },
     "bounds are empty"},
    {"BoundingScaleTooFine", [](Tile& t) { t.changeHeader([](dtMeshHeader& h) { h.bvQuantFactor = 50000.0f; }); },
     "bounding-volume scale"},
};

// A 30 m slab with a crate on it, as a scene a player could put a crafted mesh beside.
constexpr const char* kYard = R"({"scene": "Yard", "objects": [
  {"id": "ground", "name": "Ground", "position": [0, -0.1, 0],
   "components": [{"type": "NavMeshSurface", "fields": {"size": [30, 0.2, 30]}}]},
  {"id": "crate", "name": "Crate", "position": [3, 1, 0],
   "components": [{"type": "NavMeshSurface", "fields": {"size": [2, 2, 2], "obstacle": true}}]}]})";

class CraftedNavTile : public ::testing::TestWithParam<Craft> {
protected:
    void SetUp() override {
        fs::create_directories(root / "scenes");
        std::ofstream(root / "build_order.json") << R"({"scenes": ["Yard"]})";
        std::ofstream(root / "scenes" / "Yard.json") << kYard;
    }
    void TearDown() override { fs::remove_all(root); }

    NavMeshWorld& load() {
        world = std::make_unique<World>();
        world->setPrefs(&prefs);
        setUpWorld(*world, root).loadNow("Yard");
        return NavMeshWorld::of(*world);
    }
    // What the yard bakes to, stored as `vellorin bake` stores it.
    StoredNavMesh baked() {
        const LogCapture quiet; // there is no stored mesh yet
        NavMeshWorld& nav = load();
        NavGeometry geometry;
        nav.collect(geometry);
        return {NavMeshWorld::bakeHash(geometry, nav.settings), bakeNavMesh(geometry, nav.settings).data};
    }
    fs::path meshFile() const { return root / "scenes" / "Yard.navmesh"; }

    const fs::path root = fs::temp_directory_path() / ("vellorin-crafted-nav-" + std::to_string(::getpid()));
    Prefs prefs = Prefs::inMemory();
    std::unique_ptr<World> world;
};

TEST_P(CraftedNavTile, IsRefusedWithItsReasonAndTheSceneBakes) {
    StoredNavMesh mesh = baked();
    ASSERT_EQ(navTileProblem(mesh.tile), "") << "the yard's own bake passes";
    Tile tile(mesh.tile);
    GetParam().apply(tile);
    NavMeshFile::write(meshFile(), mesh); // with a checksum that matches the crafted bytes
    ASSERT_TRUE(NavMeshFile::read(meshFile()).mesh);

    LogCapture log;
    NavMeshWorld& nav = load();
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_FALSE(nav.lastBake().fromStore);
    std::size_t warnings = 0;
    for (const std::string& line : log.lines())
        if (line.find(meshFile().string()) != std::string::npos && line.find("\"Yard\"") != std::string::npos &&
            line.find("refused") != std::string::npos && line.find(GetParam().reason) != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u) << ::testing::PrintToString(log.lines());
    glm::vec3 onMesh;
    EXPECT_TRUE(nav.samplePosition({-8.0f, 0.0f, 0.0f}, 0.5f, onMesh)) << "the bake stands in for the refused mesh";
}

INSTANTIATE_TEST_SUITE_P(Crafts, CraftedNavTile, ::testing::ValuesIn(kCrafts),
                         [](const auto& craft) { return std::string(craft.param.name); });

// Every mesh the game ships passes the check as it stands.
TEST(ShippedNavTiles, PassTheLayoutCheck) {
    std::size_t checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VELLORIN_CONTENT_DIR) / "scenes")) {
        if (entry.path().extension() != ".navmesh") continue;
        const NavMeshFileRead read = NavMeshFile::read(entry.path());
        ASSERT_TRUE(read.mesh) << entry.path() << ": " << read.error;
        EXPECT_EQ(navTileProblem(read.mesh->tile), "") << entry.path();
        ++checked;
    }
    EXPECT_GE(checked, 9u) << "one for each mission";
}

} // namespace
} // namespace vellorin
