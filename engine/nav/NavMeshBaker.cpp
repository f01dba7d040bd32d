// The Recast pipeline over one tile: rasterise ground and obstacles, carve solids, erode by the agent's
// radius, partition into regions, and pack polygons with their height detail for Detour.
#include "engine/nav/NavMeshBaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/base/Log.h"
#include "engine/nav/NavGeometry.h"

namespace vellorin {

namespace {

constexpr unsigned short kWalkFlag = 1;

// Recast reports its own failures through the context; they go to the engine log.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::error("navigation bake: " + std::string(msg, static_cast<std::size_t>(len)));
    }
};

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Walkable triangles count from either side, so content winding cannot turn ground into wall.
std::vector<unsigned char> walkableAreas(const NavGeometry& g, float maxSlopeDegrees) {
    const float minUp = std::cos(glm::radians(maxSlopeDegrees));
    const auto& v = g.vertices();
    const auto& tris = g.triangles(NavArea::Walkable);
    std::vector<unsigned char> areas(tris.size() / 3, RC_NULL_AREA);
    const auto corner = [&](std::size_t t, int k) { return glm::make_vec3(&v[3 * static_cast<std::size_t>(tris[3 * t + k])]); };
    for (std::size_t t = 0; t < areas.size(); ++t) {
        const glm::vec3 a = corner(t, 0);
        const glm::vec3 n = glm::cross(corner(t, 1) - a, corner(t, 2) - a);
        const float length = glm::length(n);
        if (length > 0.0f && std::abs(n.y) / length >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

rcConfig configFor(const NavGeometry& g, const NavBakeSettings& s) {
    rcConfig c{};
    const glm::vec3 lo = g.boundsMin(), hi = g.boundsMax();
    const float span = std::max(hi.x - lo.x, hi.z - lo.z);
    c.cs = std::max(s.cellSize, span / static_cast<float>(std::max(s.maxGridCells, 16)));
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(s.edgeMaxLength / c.cs);
    c.maxSimplificationError = s.edgeMaxError;
    c.minRegionArea = s.regionMinSize * s.regionMinSize;
    c.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : c.cs * s.detailSampleDistance;
    c.detailSampleMaxError = c.ch * s.detailSampleMaxError;
    const float pad = c.cs;
    const float bmin[3] = {lo.x - pad, lo.y - c.ch, lo.z - pad};
    const float bmax[3] = {hi.x + pad, hi.y + c.ch, hi.z + pad};
    std::memcpy(c.bmin, bmin, sizeof bmin);
    std::memcpy(c.bmax, bmax, sizeof bmax);
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

bool rasterise(BakeContext& ctx, const NavGeometry& g, const NavBakeSettings& s, const rcConfig& c, rcHeightfield& hf) {
    const auto& v = g.vertices();
    const int nv = static_cast<int>(v.size() / 3);
    const auto& ground = g.triangles(NavArea::Walkable);
    const auto groundAreas = walkableAreas(g, s.agentMaxSlope);
    if (!rcRasterizeTriangles(&ctx, v.data(), nv, ground.data(), groundAreas.data(),
                              static_cast<int>(groundAreas.size()), hf, c.walkableClimb))
        return false;
    // Obstacles go in after the ground so a merged span takes the obstacle's top, not the ground's.
    const auto& blocking = g.triangles(NavArea::Obstacle);
    const std::vector<unsigned char> blockAreas(blocking.size() / 3, RC_NULL_AREA);
    return blocking.empty() || rcRasterizeTriangles(&ctx, v.data(), nv, blocking.data(), blockAreas.data(),
                                                    static_cast<int>(blockAreas.size()), hf, c.walkableClimb);
}

// Ground inside a solid is cut away: under and through an obstacle entirely, under a walkable solid's top.
void carve(BakeContext& ctx, const NavGeometry& g, const NavBakeSettings& s, rcCompactHeightfield& chf) {
    std::vector<float> verts;
    for (const auto& carve : g.carves()) {
        verts.clear();
        for (const auto& p : carve.outline) verts.insert(verts.end(), {p.x, carve.minY, p.y});
        const float low = carve.minY - s.agentHeight;
        const float high = carve.area == NavArea::Obstacle ? carve.maxY + s.cellHeight : carve.maxY - s.agentMaxClimb;
        if (high > low)
            rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(carve.outline.size()), low, high, RC_NULL_AREA, chf);
    }
}

NavBakeResult pack(const rcConfig& c, const NavBakeSettings& s, rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh) {
    NavBakeResult result;
    result.cellSize = c.cs;
    for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    dtNavMeshCreateParams p{};
    p.verts = pmesh.verts;
    p.vertCount = pmesh.nverts;
    p.polys = pmesh.polys;
    p.polyAreas = pmesh.areas;
    p.polyFlags = pmesh.flags;
    p.polyCount = pmesh.npolys;
    p.nvp = pmesh.nvp;
    p.detailMeshes = dmesh.meshes;
    p.detailVerts = dmesh.verts;
    p.detailVertsCount = dmesh.nverts;
    p.detailTris = dmesh.tris;
    p.detailTriCount = dmesh.ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    std::memcpy(p.bmin, pmesh.bmin, sizeof p.bmin);
    std::memcpy(p.bmax, pmesh.bmax, sizeof p.bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        result.error = "the polygons could not be packed for the path finder (too many vertices?)";
        return result;
    }
    result.data.assign(data, data + size);
    dtFree(data);
    result.polygons = pmesh.npolys;
    return result;
}

NavBakeResult fail(std::string why) {
    NavBakeResult r;
    r.error = std::move(why);
    return r;
}

} // namespace

NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings) {
    if (geometry.empty()) return fail("there is no walkable geometry");
    BakeContext ctx;
    const rcConfig c = configFor(geometry, settings);

    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
        return fail("out of memory for the height field");
    if (!rasterise(ctx, geometry, settings, c, *hf)) return fail("the triangles could not be rasterised");
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf))
        return fail("the compact height field could not be built");
    hf.reset();
    carve(ctx, geometry, settings, *chf);
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, c.minRegionArea, c.mergeRegionArea))
        return fail("the walkable regions could not be built");

    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *contours))
        return fail("the region outlines could not be built");
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *pmesh))
        return fail("the polygons could not be built");
    if (pmesh->npolys == 0) return fail("no ground is left wide and clear enough for an agent");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, c.detailSampleDist, c.detailSampleMaxError, *dmesh))
        return fail("the height detail could not be built");
    return pack(c, settings, *pmesh, *dmesh);
}

} // namespace vellorin
