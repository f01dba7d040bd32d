// The navigation service of one world: when a scene has loaded it uses the mesh stored beside the scene file
// if that was baked from the scene's geometry and settings, and otherwise bakes from every active
// WalkableGeometry (or when asked, or lazily when an agent needs one); it owns the crowd of agents and steps
// it once a frame on the game clock, after the late updates, so a time scale of 0 freezes every agent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/Service.h"
#include "engine/nav/NavMeshBaker.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace vellorin {

class NavGeometry;
class NavMeshAgent;
class World;

struct NavBakeStats {
    bool baked = false;             // a mesh is in use
    bool fromCache = false;         // the last bake reused an earlier result for the same geometry
    bool fromStore = false;         // the mesh was read from the file stored beside the scene
    int polygons = 0;
    std::size_t triangles = 0;      // source triangles, ground and obstacles
    std::uint64_t geometryHash = 0; // of the geometry and the settings
    float cellSize = 0.0f;          // m, as used (raised for very large grounds)
};

class NavMeshWorld : public Service {
public:
    explicit NavMeshWorld(World& world);
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    static NavMeshWorld& of(World& world);

    static constexpr float maxAgentRadius = 3.0f; // m; the crowd's neighbour grid is sized for it

    NavBakeSettings settings; // read at the next bake
    // What a loaded scene gets: its stored mesh or a bake, a bake (the stored mesh is not read), or no mesh
    // at all (the content tools, which bake or compare themselves).
    enum class OnSceneLoad { UseStoredOrBake, Bake, Nothing };
    OnSceneLoad onSceneLoad = OnSceneLoad::UseStoredOrBake;

    // The walkable geometry of the world as a bake sees it: active objects, enabled components, scene order.
    void collect(NavGeometry& out) const;
    // What a stored mesh must carry to stand for this geometry baked with these settings.
    static std::uint64_t bakeHash(const NavGeometry& geometry, const NavBakeSettings& settings);
    // Why the mesh stored in `file` cannot stand for the geometry with `hash`; empty when it can.
    static std::string storedMeshProblem(const std::filesystem::path& file, std::uint64_t hash);

    // Bakes from the geometry in the world now; false (logged) when there is nothing to walk on.
    // Unchanged geometry keeps the current mesh and the agents' paths.
    bool bake();
    // Bakes once when there is no mesh yet; true when a mesh is in use afterwards.
    bool ensureMesh();
    // Drops the mesh; the next request for one bakes again.
    void clear();
    bool hasMesh() const;
    const NavBakeStats& lastBake() const { return stats_; }

    // The nearest point on the mesh no farther than `maxDistance` from `point`.
    bool samplePosition(const glm::vec3& point, float maxDistance, glm::vec3& hit) const;

    // Lower level, for the agents and for measuring against the library itself; null without a mesh.
    dtNavMesh* navMesh() const;
    dtNavMeshQuery* query() const;
    dtCrowd* crowd() const;

    void sceneLoaded(World& world) override;
    void afterUpdate(World& world) override;

    // Hands a baked or stored tile to the path finder; false when it refuses it. Public for the fuzz target,
    // which feeds it tiles under headers that pass every check.
    bool install(const std::vector<unsigned char>& tile);

private:
    friend class NavMeshAgent;
    struct Detour;

    // Enabled agents register; they are in the crowd whenever there is a mesh.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    // Puts the agent into the crowd at `position` (on the mesh), growing the crowd when it is full.
    int admit(NavMeshAgent& agent, const glm::vec3& position);
    // The nearest point on the mesh, searching wider and wider; false only without a mesh.
    bool snap(const glm::vec3& point, glm::vec3& onMesh, unsigned int& poly) const;
    const dtQueryFilter& filter() const;

    bool bakeFrom(const NavGeometry& geometry);
    bool useStored(const std::filesystem::path& file, const std::string& scene, const NavGeometry& geometry);
    void rebuildCrowd(int capacity);
    void reportNoMesh(const std::string& why) const;

    World* world_;
    std::unique_ptr<Detour> detour_;
    std::vector<NavMeshAgent*> agents_;
    NavBakeStats stats_;
    bool lazyBakeTried_ = false;
};

} // namespace vellorin
