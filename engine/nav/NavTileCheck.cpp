// The tile is the path finder's header followed by its arrays, each padded to four bytes: vertices, polygons,
// links, detail meshes, detail vertices, detail triangles, bounding-volume nodes and off-mesh connections.
#include "engine/nav/NavTileCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <DetourNavMesh.h>
#include <glm/vec2.hpp>

namespace vellorin {

namespace {

// A detail triangle's fourth byte holds two bits for each of its edges; the low one marks the polygon's outline.
constexpr unsigned kOutlineEdges = DT_DETAIL_EDGE_BOUNDARY * (1u | 1u << 2 | 1u << 4);

std::uint64_t align4(std::uint64_t size) { return (size + 3) & ~std::uint64_t{3}; }

// Where each array starts, in bytes from the start of the tile; `end` is where the last one ends.
struct Sections {
    std::uint64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
};

Sections sectionsOf(const dtMeshHeader& h) {
    Sections s{};
    s.verts = align4(sizeof(dtMeshHeader));
    s.polys = s.verts + align4(sizeof(float) * 3 * static_cast<std::uint64_t>(h.vertCount));
    s.links = s.polys + align4(sizeof(dtPoly) * static_cast<std::uint64_t>(h.polyCount));
    s.detailMeshes = s.links + align4(sizeof(dtLink) * static_cast<std::uint64_t>(h.maxLinkCount));
    s.detailVerts = s.detailMeshes + align4(sizeof(dtPolyDetail) * static_cast<std::uint64_t>(h.detailMeshCount));
    s.detailTris = s.detailVerts + align4(sizeof(float) * 3 * static_cast<std::uint64_t>(h.detailVertCount));
    s.bvTree = s.detailTris + align4(4 * static_cast<std::uint64_t>(h.detailTriCount));
    s.offMeshCons = s.bvTree + align4(sizeof(dtBVNode) * static_cast<std::uint64_t>(h.bvNodeCount));
    s.end = s.offMeshCons + align4(sizeof(dtOffMeshConnection) * static_cast<std::uint64_t>(h.offMeshConCount));
    return s;
}

// Copies element `index` of the array at `offset` out of the tile, which need not be aligned for it.
template <class T>
T elementAt(const std::vector<unsigned char>& tile, std::uint64_t offset, std::uint64_t index) {
    T element;
    std::memcpy(&element, tile.data() + offset + index * sizeof(T), sizeof(T));
    return element;
}

// No scene reaches this far from the origin; past it, the path finder's sums could overflow into infinities.
constexpr float kWorldLimit = 100000.0f;

bool inWorld(float value) { return std::abs(value) <= kWorldLimit; } // false for NaN too

bool inWorld(const float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!inWorld(values[i])) return false;
    return true;
}

std::string at(const char* what, std::uint64_t index) { return std::string(what) + " " + std::to_string(index); }

std::string headerProblem(const dtMeshHeader& h, std::size_t size) {
    if (h.magic != DT_NAVMESH_MAGIC) return "its tile is not a path-finder tile (wrong magic)";
    if (h.version != DT_NAVMESH_VERSION)
        return "its tile is path-finder format " + std::to_string(h.version) + ", this build reads format " +
               std::to_string(DT_NAVMESH_VERSION);
    const int counts[] = {h.polyCount,   h.vertCount,      h.maxLinkCount,    h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase};
    for (int count : counts)
        if (count < 0) return "its tile holds a negative count";
    if (h.polyCount == 0 || h.vertCount == 0) return "its tile holds no polygons";
    if (h.maxLinkCount == 0) return "its tile has no room for links";
    if (h.offMeshBase > h.polyCount || h.offMeshConCount > h.polyCount - h.offMeshBase)
        return "its tile counts more off-mesh connections than polygons after the first one";
    const std::uint64_t needed = sectionsOf(h).end;
    if (needed != size)
        return "its tile's counts need " + std::to_string(needed) + " bytes where the tile holds " + std::to_string(size);
    const float numbers[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1], h.bmin[2],
                             h.bmax[0],        h.bmax[1],        h.bmax[2],       h.bvQuantFactor};
    if (!inWorld(numbers, 10)) return "its tile holds a number out of range";
    if (!(h.bmin[0] < h.bmax[0] && h.bmin[1] <= h.bmax[1] && h.bmin[2] < h.bmax[2]))
        return "its tile's bounds are empty";
    // The bounding-volume tree stores positions in the tile as 16-bit steps of this scale.
    for (int axis = 0; axis < 3; ++axis)
        if (!(h.bvQuantFactor > 0.0f) || (h.bmax[axis] - h.bmin[axis]) * h.bvQuantFactor > 65535.0f)
            return "its tile's bounding-volume scale does not fit its bounds";
    return {};
}

bool inWorld(const std::vector<unsigned char>& tile, std::uint64_t offset, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i)
        if (!inWorld(elementAt<float>(tile, offset, i))) return false;
    return true;
}

glm::vec2 groundOf(const std::vector<unsigned char>& tile, const Sections& s, unsigned short vertex) {
    return {elementAt<float>(tile, s.verts, 3u * vertex), elementAt<float>(tile, s.verts, 3u * vertex + 2)};
}

// Positive when `c` lies on the inner side of the edge from `a` to `b`, with the winding the baker gives every
// polygon; zero on its line.
float innerSide(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (c.x - a.x) * (b.y - a.y) - (b.x - a.x) * (c.y - a.y);
}

// A ray across the mesh moves from polygon to polygon through shared edges and only ever forward; a polygon that
// is not convex, is wound the other way, or shares an edge its neighbour does not share back sends it to and fro
// for ever.
std::string shapeProblem(const std::vector<unsigned char>& tile, const Sections& s, const dtPoly& poly) {
    float area = 0.0f;
    for (int j = 0; j < poly.vertCount; ++j) {
        const glm::vec2 a = groundOf(tile, s, poly.verts[j]);
        const glm::vec2 b = groundOf(tile, s, poly.verts[(j + 1) % poly.vertCount]);
        for (int k = 0; k < poly.vertCount; ++k) {
            const float side = innerSide(a, b, groundOf(tile, s, poly.verts[k]));
            if (side < 0.0f) return "is not convex";
            area += side;
        }
    }
    return area > 0.0f ? std::string() : "has no area";
}

bool sharesEdgeBack(const std::vector<unsigned char>& tile, const Sections& s, const dtPoly& poly, int index, int edge) {
    const auto neighbour = elementAt<dtPoly>(tile, s.polys, poly.neis[edge] - 1u);
    const int corners = std::min<int>(neighbour.vertCount, DT_VERTS_PER_POLYGON); // its own count is checked in turn
    const unsigned short from = poly.verts[edge];
    const unsigned short to = poly.verts[(edge + 1) % poly.vertCount];
    for (int e = 0; e < corners; ++e)
        if (neighbour.verts[e] == to && neighbour.verts[(e + 1) % corners] == from && neighbour.neis[e] == index + 1)
            return true;
    return false;
}

// The polygon's corners and neighbours, its kind, and the detail mesh or off-mesh connection that goes with it.
std::string polyProblem(const std::vector<unsigned char>& tile, const dtMeshHeader& h, const Sections& s, int index) {
    const auto poly = elementAt<dtPoly>(tile, s.polys, static_cast<std::uint64_t>(index));
    const std::string name = at("its tile's polygon", static_cast<std::uint64_t>(index));
    const bool offMesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (poly.getType() != DT_POLYTYPE_GROUND && !offMesh) return name + " is of no known kind";
    if (offMesh ? poly.vertCount != 2 : poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
        return name + " has " + std::to_string(poly.vertCount) + " corners";
    for (int j = 0; j < poly.vertCount; ++j) {
        if (poly.verts[j] >= h.vertCount)
            return name + " names vertex " + std::to_string(poly.verts[j]) + " of " + std::to_string(h.vertCount);
        const unsigned short neighbour = poly.neis[j];
        if ((neighbour & DT_EXT_LINK) ? (neighbour & 0xff) > 7 : neighbour > h.polyCount)
            return name + " names a neighbour that is not there";
    }
    if (offMesh) {
        if (index < h.offMeshBase || index - h.offMeshBase >= h.offMeshConCount)
            return name + " is an off-mesh connection without one";
        return {};
    }
    for (int j = 0; j < poly.vertCount; ++j)
        if (poly.neis[j] != 0 && !(poly.neis[j] & DT_EXT_LINK) && !sharesEdgeBack(tile, s, poly, index, j))
            return name + "'s neighbour across edge " + std::to_string(j) + " does not share that edge back";
    if (std::string shape = shapeProblem(tile, s, poly); !shape.empty()) return name + " " + shape;
    if (index >= h.detailMeshCount) return name + " has no detail mesh";
    const auto detail = elementAt<dtPolyDetail>(tile, s.detailMeshes, static_cast<std::uint64_t>(index));
    if (std::uint64_t{detail.vertBase} + detail.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
        std::uint64_t{detail.triBase} + detail.triCount > static_cast<std::uint64_t>(h.detailTriCount))
        return name + "'s detail mesh runs past the detail arrays";
    // The path finder finds the nearest point of a polygon on the edges its detail triangles mark as the
    // polygon's outline, and reads through a null pointer when none is marked.
    bool outlined = false;
    for (std::uint64_t t = 0; t < detail.triCount; ++t) {
        const unsigned char* triangle = tile.data() + s.detailTris + 4 * (detail.triBase + t);
        for (int k = 0; k < 3; ++k)
            if (triangle[k] >= poly.vertCount + detail.vertCount)
                return name + "'s detail triangle " + std::to_string(t) + " names a vertex that is not there";
        outlined = outlined || (triangle[3] & kOutlineEdges) != 0;
    }
    if (!outlined) return name + "'s detail triangles mark none of its outline";
    return {};
}

std::string bvTreeProblem(const std::vector<unsigned char>& tile, const dtMeshHeader& h, const Sections& s) {
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const auto node = elementAt<dtBVNode>(tile, s.bvTree, static_cast<std::uint64_t>(n));
        // A leaf names a polygon; any other node names how many nodes to skip when its box is missed.
        const bool sound = node.i >= 0 ? node.i < h.polyCount : node.i >= n - h.bvNodeCount;
        if (!sound) return at("its tile's bounding-volume node", static_cast<std::uint64_t>(n)) + " points outside the tile";
    }
    return {};
}

std::string offMeshProblem(const std::vector<unsigned char>& tile, const dtMeshHeader& h, const Sections& s) {
    for (int c = 0; c < h.offMeshConCount; ++c) {
        const auto connection = elementAt<dtOffMeshConnection>(tile, s.offMeshCons, static_cast<std::uint64_t>(c));
        const std::string name = at("its tile's off-mesh connection", static_cast<std::uint64_t>(c));
        if (connection.poly != h.offMeshBase + c) return name + " names the wrong polygon";
        if (!inWorld(connection.pos, 6) || !inWorld(connection.rad) || connection.rad < 0.0f)
            return name + " holds a number out of range";
    }
    return {};
}

} // namespace

std::string navTileProblem(const std::vector<unsigned char>& tile) {
    if (tile.size() < sizeof(dtMeshHeader)) return "its tile is shorter than a path-finder header";
    dtMeshHeader header;
    std::memcpy(&header, tile.data(), sizeof header);
    if (std::string problem = headerProblem(header, tile.size()); !problem.empty()) return problem;
    const Sections sections = sectionsOf(header);
    if (!inWorld(tile, sections.verts, 3 * static_cast<std::uint64_t>(header.vertCount)) ||
        !inWorld(tile, sections.detailVerts, 3 * static_cast<std::uint64_t>(header.detailVertCount)))
        return "its tile holds a vertex out of range";
    for (int p = 0; p < header.polyCount; ++p)
        if (std::string problem = polyProblem(tile, header, sections, p); !problem.empty()) return problem;
    if (std::string problem = bvTreeProblem(tile, header, sections); !problem.empty()) return problem;
    return offMeshProblem(tile, header, sections);
}

} // namespace vellorin
