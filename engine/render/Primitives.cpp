// Builds the primitive meshes: flat faces from quads, round ones by revolving a profile about Y.
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace vellorin {
namespace {

// Builds each mesh by appending vertices and indexing them as triangles wound to face outward.
// Boxes and quads go through addQuad, round shapes describe a profile that addRevolution sweeps
// about Y, and the plane is a flat height grid moved to the centre. The primitives end in finish,
// which names the mesh and measures its bounds, so it must come after the last change to
// positions.
constexpr float pi = std::numbers::pi_v<float>;

// The three arrays grow together, so one index addresses position, normal and uv alike.
std::uint32_t addVertex(Mesh& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Skips slivers where a ring collapses to a point (sphere and capsule poles, cap centres).
void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The cross product's length is twice the triangle's area, so this drops areas below about
    // 5e-8. The vertices stay in the mesh, merely unreferenced by this triangle.
    const glm::vec3 edgeCross = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (glm::dot(edgeCross, edgeCross) < 1e-14f) return;
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat rectangle from `corner` spanning u and v; `normal` must equal cross(v, u) direction-wise.
void addQuad(Mesh& mesh, const glm::vec3& corner, const glm::vec3& u, const glm::vec3& v, const glm::vec3& normal) {
    // Each quad gets four vertices of its own, so faces that share an edge keep separate normals
    // and the edge stays sharp.
    const std::uint32_t p0 = addVertex(mesh, corner, normal, {0, 0});
    const std::uint32_t p1 = addVertex(mesh, corner + v, normal, {0, 1});
    const std::uint32_t p2 = addVertex(mesh, corner + u + v, normal, {1, 1});
    const std::uint32_t p3 = addVertex(mesh, corner + u, normal, {1, 0});
    addTriangle(mesh, p0, p1, p2);
    addTriangle(mesh, p0, p2, p3);
}

// One smoothly shaded band of a surface of revolution: `radius`, `height` and the 2D normal
// (outward, up) per profile point. Profiles run so that cross(around, along) points outward:
// top to bottom on a side, centre to rim on a top cap, rim to centre on a bottom cap.
struct ProfilePoint {
    float radius;
    float height;
    glm::vec2 normal;
};

// Lays one ring of vertices per profile point and joins neighbouring rings. The profile needs at
// least two points, since v is divided by their count less one. Several calls can add to one mesh
// because indices start at its current vertex count.
void addRevolution(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments, float v0, float v1) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    // One extra column repeats the first position at the seam, so u can reach 1 there instead of
    // running back to 0 across the last segment.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t k = 0; k < profile.size(); ++k) {
        const ProfilePoint& p = profile[k];
        // v advances by point number, not by distance along the profile, so unevenly spaced points
        // stretch the texture.
        const float v = v0 + (v1 - v0) * static_cast<float>(k) / static_cast<float>(profile.size() - 1);
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(phi), s = std::sin(phi);
            addVertex(mesh, {p.radius * c, p.height, p.radius * s}, glm::normalize(glm::vec3(p.normal.x * c, p.normal.y, p.normal.x * s)),
                      {static_cast<float>(j) / static_cast<float>(segments), 1.0f - v});
        }
    }
    for (std::uint32_t k = 0; k + 1 < profile.size(); ++k)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // a and b lie on ring k, d and c below them on the next. With 24 segments there are 25
            // columns, so k = 1, j = 2 gives a = first + 27, b = first + 28, d = first + 52 and c
            // = first + 53.
            const std::uint32_t a = first + k * columns + j, b = a + 1, d = a + columns, c = d + 1;
            addTriangle(mesh, a, b, d);
            addTriangle(mesh, b, c, d);
        }
}

// Angles are measured from +Y: 0 is the top, pi / 2 the widest ring and pi the bottom. Both ends
// are included, giving steps + 1 points, and steps must be at least 1.
std::vector<ProfilePoint> arc(float centreHeight, float radius, float fromAngle, float toAngle, int steps) {
    std::vector<ProfilePoint> points;
    for (int i = 0; i <= steps; ++i) {
        const float theta = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({radius * std::sin(theta), centreHeight + radius * std::cos(theta), {std::sin(theta), std::cos(theta)}});
    }
    return points;
}

Mesh finish(Mesh mesh, const char* name) {
    // This name must match the one in the MeshLibrary table, or a saved scene would not find the
    // mesh again.
    mesh.name = name;
    mesh.recalculateBounds();
    return mesh;
}

} // namespace

Mesh makeBox() {
    Mesh mesh;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const glm::vec3 across[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (int face = 0; face < 6; ++face) {
        // Taking v as cross(u, n) makes cross(v, u) equal n, as addQuad requires. For the +X face
        // u is +Z, so v is +Y and the corner is (0.5, -0.5, -0.5).
        const glm::vec3 n = normals[face], u = across[face], v = glm::cross(u, n);
        addQuad(mesh, n * 0.5f - (u + v) * 0.5f, u, v, n);
    }
    return finish(std::move(mesh), "primitive:box");
}

Mesh makeSphere(int rings, int segments) {
    Mesh mesh;
    addRevolution(mesh, arc(0.0f, 0.5f, 0.0f, pi, rings), segments, 0.0f, 1.0f);
    return finish(std::move(mesh), "primitive:sphere");
}

Mesh makeCapsule(int rings, int segments) {
    Mesh mesh;
    // The upper arc ends at height 0.5 and the lower one starts at -0.5, both at radius 0.5, so
    // the band joining them forms the straight wall. 16 rings give 9 + 9 profile points; fewer
    // than 2 would leave an arc with no steps.
    std::vector<ProfilePoint> profile = arc(0.5f, 0.5f, 0.0f, pi / 2, rings / 2);
    for (const ProfilePoint& p : arc(-0.5f, 0.5f, pi / 2, pi, rings / 2)) profile.push_back(p);
    addRevolution(mesh, profile, segments, 0.0f, 1.0f);
    return finish(std::move(mesh), "primitive:capsule");
}

Mesh makeCylinder(int segments) {
    Mesh mesh;
    // Cap, wall and cap are separate surfaces, so the rim has one set of vertices facing up or
    // down and another facing sideways, which keeps the edge hard.
    addRevolution(mesh, {{0.0f, 1.0f, {0, 1}}, {0.5f, 1.0f, {0, 1}}}, segments, 0.0f, 0.25f);
    addRevolution(mesh, {{0.5f, 1.0f, {1, 0}}, {0.5f, -1.0f, {1, 0}}}, segments, 0.25f, 0.75f);
    addRevolution(mesh, {{0.5f, -1.0f, {0, -1}}, {0.0f, -1.0f, {0, -1}}}, segments, 0.75f, 1.0f);
    return finish(std::move(mesh), "primitive:cylinder");
}

Mesh makeBullet(int rings, int segments) {
    // A tangent ogive nose one unit long on a body of radius 0.5: the nose's arc has its centre on the far
    // side of the axis, so it meets the body without a crease and closes to a point at the tip.
    constexpr float bodyRadius = 0.5f, noseLength = 1.0f;
    // Follows from (R - r)^2 + L^2 = R^2 for body radius r and nose length L. Here R is 1.25,
    // which puts the arc's centre 0.75 beyond the axis.
    const float arcRadius = (bodyRadius * bodyRadius + noseLength * noseLength) / (2.0f * bodyRadius);
    const float axisOffset = arcRadius - bodyRadius;
    std::vector<ProfilePoint> side;
    for (int i = 0; i <= rings; ++i) {
        const float y = noseLength * (1.0f - static_cast<float>(i) / static_cast<float>(rings));
        // At y = 0 this gives 1.25 - 0.75 = 0.5, the body radius, and at y = 1 it gives 0.75 -
        // 0.75 = 0. The max stops rounding from making the tip's radius negative.
        const float radius = std::max(std::sqrt(arcRadius * arcRadius - y * y) - axisOffset, 0.0f);
        // The normal points from the arc's centre, so at y = 0 it is horizontal and agrees with
        // the wall added below.
        side.push_back({radius, y, glm::normalize(glm::vec2(radius + axisOffset, y))});
    }
    side.push_back({bodyRadius, -1.0f, {1, 0}});
    Mesh mesh;
    addRevolution(mesh, side, segments, 0.0f, 0.85f);
    addRevolution(mesh, {{bodyRadius, -1.0f, {0, -1}}, {0.0f, -1.0f, {0, -1}}}, segments, 0.85f, 1.0f);
    return finish(std::move(mesh), "primitive:bullet");
}

Mesh makePlane(int cells) {
    const int n = cells + 1;
    // A grid of cells needs one more sample than cells each way: 10 cells take 11 x 11 = 121
    // heights.
    Mesh mesh = makeHeightGrid(std::vector<float>(static_cast<std::size_t>(n * n), 0.0f), n, n, 10.0f, 10.0f);
    // The grid starts at the origin, so half its size is taken off to centre it. The bounds found
    // earlier are then stale, and finish measures them again.
    for (glm::vec3& p : mesh.positions) p -= glm::vec3(5.0f, 0.0f, 5.0f);
    return finish(std::move(mesh), "primitive:plane");
}

Mesh makeQuad() {
    Mesh mesh;
    addQuad(mesh, {-0.5f, -0.5f, 0.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return finish(std::move(mesh), "primitive:quad");
}

Mesh makeHeightGrid(const std::vector<float>& heights, int columns, int rows, float sizeX, float sizeZ) {
    Mesh mesh;
    const float dx = sizeX / static_cast<float>(columns - 1), dz = sizeZ / static_cast<float>(rows - 1);
    auto h = [&](int c, int r) {
        // Out-of-range columns and rows repeat the edge sample, which lets the slope code ask for
        // neighbours everywhere.
        c = c < 0 ? 0 : (c >= columns ? columns - 1 : c);
        r = r < 0 ? 0 : (r >= rows ? rows - 1 : r);
        return heights[static_cast<std::size_t>(r * columns + c)];
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Central differences; one-sided at the edges through the clamped look-up.
            const float slopeX = (h(c + 1, r) - h(c - 1, r)) / (dx * static_cast<float>((c + 1 < columns) + (c > 0)));
            const float slopeZ = (h(c, r + 1) - h(c, r - 1)) / (dz * static_cast<float>((r + 1 < rows) + (r > 0)));
            addVertex(mesh, {static_cast<float>(c) * dx, h(c, r), static_cast<float>(r) * dz},
                      glm::normalize(glm::vec3(-slopeX, 1.0f, -slopeZ)),
                      {static_cast<float>(c) / static_cast<float>(columns - 1), static_cast<float>(r) / static_cast<float>(rows - 1)});
        }
    const auto cols = static_cast<std::uint32_t>(columns);
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rows); ++r)
        for (std::uint32_t c = 0; c + 1 < cols; ++c) {
            // Both triangles share the p00 to p11 diagonal and wind to face +Y. Code that samples
            // heights between grid points must split cells the same way to match the surface.
            const std::uint32_t p00 = r * cols + c, p10 = p00 + 1, p01 = p00 + cols, p11 = p01 + 1;
            mesh.indices.insert(mesh.indices.end(), {p00, p01, p11, p00, p11, p10});
        }
    mesh.name = "height grid";
    mesh.recalculateBounds();
    return mesh;
}

} // namespace vellorin
