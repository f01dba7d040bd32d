// Bakes, caches and installs the navigation mesh, keeps the crowd in step with the enabled agents, and
// steps the crowd once a frame on the game clock.
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/base/Component.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavTileCheck.h"
#include "engine/nav/WalkableGeometry.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "poly references cross the header as unsigned int");

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMinCrowd = 64;
constexpr std::size_t kCachedTiles = 4;   // recent bakes kept, so reloading a scene skips the bake
// Raised whenever the bake itself changes, so meshes stored by an older baker count as stale.
constexpr std::uint32_t kBakerVersion = 1;

std::string problemOf(const NavMeshFileRead& read, std::uint64_t hash) {
    if (read.missing) return "there is no stored navigation mesh";
    if (!read.mesh) return "the stored navigation mesh is refused: " + read.error;
    if (std::string why = navTileProblem(read.mesh->tile); !why.empty())
        return "the stored navigation mesh is refused: " + why;
    if (read.mesh->geometryHash != hash) return "the stored navigation mesh is stale (baked from other geometry or settings)";
    return {};
}

struct CachedTile {
    std::uint64_t hash;
    std::shared_ptr<const std::vector<unsigned char>> tile;
};

std::vector<CachedTile>& tileCache() {
    static std::vector<CachedTile> cache; // most recently used last
    return cache;
}

std::shared_ptr<const std::vector<unsigned char>> cachedTile(std::uint64_t hash) {
    auto& cache = tileCache();
    auto it = std::find_if(cache.begin(), cache.end(), [&](const CachedTile& c) { return c.hash == hash; });
    if (it == cache.end()) return nullptr;
    CachedTile hit = *it;
    cache.erase(it);
    cache.push_back(hit);
    return hit.tile;
}

void cacheTile(std::uint64_t hash, std::shared_ptr<const std::vector<unsigned char>> tile) {
    auto& cache = tileCache();
    if (cache.size() >= kCachedTiles) cache.erase(cache.begin());
    cache.push_back({hash, std::move(tile)});
}

int capacityFor(std::size_t agents) {
    int capacity = kMinCrowd;
    while (static_cast<std::size_t>(capacity) < agents) capacity *= 2;
    return capacity;
}

} // namespace

struct NavMeshWorld::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    int capacity = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    ~Detour() { reset(); }
    void freeCrowd() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        capacity = 0;
    }
    void reset() {
        freeCrowd();
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
    }
};

NavMeshWorld::NavMeshWorld(World& world) : world_(&world), detour_(std::make_unique<Detour>()) {}

NavMeshWorld::~NavMeshWorld() {
    for (NavMeshAgent* agent : agents_) {
        agent->leaveMesh();
        agent->slot_ = -1;
    }
}

NavMeshWorld& NavMeshWorld::of(World& world) {
    if (auto* existing = world.service<NavMeshWorld>()) return *existing;
    return world.addService(std::make_unique<NavMeshWorld>(world));
}

bool NavMeshWorld::hasMesh() const { return detour_->mesh != nullptr; }
dtNavMesh* NavMeshWorld::navMesh() const { return detour_->mesh; }
dtNavMeshQuery* NavMeshWorld::query() const { return detour_->query; }
dtCrowd* NavMeshWorld::crowd() const { return detour_->crowd; }
const dtQueryFilter& NavMeshWorld::filter() const { return detour_->filter; }

void NavMeshWorld::collect(NavGeometry& out) const {
    for (const auto& object : world_->objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (component->enabled())
                if (const auto* source = dynamic_cast<const WalkableGeometry*>(component.get()))
                    source->collectNavGeometry(out);
    }
}

std::uint64_t NavMeshWorld::bakeHash(const NavGeometry& geometry, const NavBakeSettings& settings) {
    struct Salt {
        std::uint32_t baker;
        NavBakeSettings settings;
    } salt{kBakerVersion, settings};
    static_assert(sizeof(Salt) == sizeof(std::uint32_t) + sizeof(NavBakeSettings), "the salt is hashed byte by byte");
    return geometry.hash(&salt, sizeof salt);
}

std::string NavMeshWorld::storedMeshProblem(const std::filesystem::path& file, std::uint64_t hash) {
    return problemOf(NavMeshFile::read(file), hash);
}

bool NavMeshWorld::bake() {
    NavGeometry geometry;
    collect(geometry);
    return bakeFrom(geometry);
}

bool NavMeshWorld::bakeFrom(const NavGeometry& geometry) {
    lazyBakeTried_ = true;
    const std::uint64_t hash = bakeHash(geometry, settings);
    if (hasMesh() && hash == stats_.geometryHash) {
        stats_.fromCache = true;
        return true;
    }
    auto tile = cachedTile(hash);
    const bool fromCache = tile != nullptr;
    if (!tile) {
        NavBakeResult result = bakeNavMesh(geometry, settings);
        if (result.data.empty()) {
            clear();
            lazyBakeTried_ = true;
            reportNoMesh(result.error);
            return false;
        }
        tile = std::make_shared<const std::vector<unsigned char>>(std::move(result.data));
        cacheTile(hash, tile);
    }
    if (!install(*tile)) {
        clear();
        lazyBakeTried_ = true;
        reportNoMesh("the baked tile was rejected by the path finder");
        return false;
    }
    const dtMeshHeader* header = static_cast<const dtNavMesh*>(detour_->mesh)->getTile(0)->header;
    stats_ = {true, fromCache, false, header->polyCount, geometry.triangleCount(), hash, 1.0f / header->bvQuantFactor};
    return true;
}

// One warning when the stored mesh cannot be used: the scene then bakes as it loads.
bool NavMeshWorld::useStored(const std::filesystem::path& file, const std::string& scene, const NavGeometry& geometry) {
    const std::uint64_t hash = bakeHash(geometry, settings);
    if (hasMesh() && hash == stats_.geometryHash) return true;
    const NavMeshFileRead read = NavMeshFile::read(file);
    const std::string problem = problemOf(read, hash);
    const std::string fix = "; baking scene \"" + scene + "\" now (`vellorin bake " + scene + "` stores it)";
    if (!problem.empty()) {
        Log::warning("navigation: " + file.string() + ": " + problem + fix);
        return false;
    }
    if (!install(read.mesh->tile)) {
        clear();
        Log::warning("navigation: " + file.string() + ": the stored navigation mesh is refused by the path finder" + fix);
        return false;
    }
    lazyBakeTried_ = true;
    const dtMeshHeader* header = static_cast<const dtNavMesh*>(detour_->mesh)->getTile(0)->header;
    stats_ = {true, false, true, header->polyCount, geometry.triangleCount(), hash, 1.0f / header->bvQuantFactor};
    return true;
}

bool NavMeshWorld::ensureMesh() {
    if (hasMesh()) return true;
    if (lazyBakeTried_) return false;
    return bake();
}

void NavMeshWorld::clear() {
    for (NavMeshAgent* agent : agents_) agent->leaveMesh();
    detour_->reset();
    stats_ = {};
    lazyBakeTried_ = false;
}

void NavMeshWorld::reportNoMesh(const std::string& why) const {
    std::string line = "navigation: no mesh could be baked: " + why;
    if (!agents_.empty()) line += "; the agent on '" + agents_.front()->gameObject().name() + "' cannot move";
    Log::warning(line);
}

bool NavMeshWorld::install(const std::vector<unsigned char>& tile) {
    for (NavMeshAgent* agent : agents_) agent->leaveMesh();
    detour_->reset();
    const int size = static_cast<int>(tile.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, tile.data(), tile.size());
    detour_->mesh = dtAllocNavMesh();
    if (!detour_->mesh || dtStatusFailed(detour_->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    detour_->query = dtAllocNavMeshQuery();
    if (!detour_->query || dtStatusFailed(detour_->query->init(detour_->mesh, kQueryNodes))) return false;
    const dtMeshHeader* header = static_cast<const dtNavMesh*>(detour_->mesh)->getTile(0)->header;
    detour_->boundsMin = {header->bmin[0], header->bmin[1], header->bmin[2]};
    detour_->boundsMax = {header->bmax[0], header->bmax[1], header->bmax[2]};
    rebuildCrowd(capacityFor(agents_.size()));
    return detour_->crowd != nullptr;
}

void NavMeshWorld::rebuildCrowd(int capacity) {
    for (NavMeshAgent* agent : agents_) agent->leaveMesh();
    detour_->freeCrowd();
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(capacity, maxAgentRadius, detour_->mesh)) {
        dtFreeCrowd(crowd);
        Log::error("navigation: the crowd could not be set up for " + std::to_string(capacity) + " agents");
        return;
    }
    // Fewer velocity samples than the library's default: soldiers rarely walk in dense groups.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    detour_->crowd = crowd;
    detour_->capacity = capacity;
    for (NavMeshAgent* agent : agents_) agent->join(*this);
}

void NavMeshWorld::addAgent(NavMeshAgent& agent) {
    agent.slot_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    if (!detour_->crowd) return;
    if (agents_.size() > static_cast<std::size_t>(detour_->capacity)) rebuildCrowd(detour_->capacity * 2);
    else agent.join(*this);
}

void NavMeshWorld::removeAgent(NavMeshAgent& agent) {
    if (agent.slot_ < 0 || agent.slot_ >= static_cast<int>(agents_.size()) || agents_[agent.slot_] != &agent) return;
    if (detour_->crowd && agent.crowdIndex_ >= 0) detour_->crowd->removeAgent(agent.crowdIndex_);
    agent.leaveMesh();
    agents_[agent.slot_] = agents_.back();
    agents_[agent.slot_]->slot_ = agent.slot_;
    agents_.pop_back();
    agent.slot_ = -1;
}

int NavMeshWorld::admit(NavMeshAgent& agent, const glm::vec3& position) {
    dtCrowdAgentParams params{};
    agent.crowdParams(params);
    return detour_->crowd->addAgent(&position.x, &params);
}

bool NavMeshWorld::snap(const glm::vec3& point, glm::vec3& onMesh, unsigned int& poly) const {
    if (!detour_->query) return false;
    const glm::vec3 center = (detour_->boundsMin + detour_->boundsMax) * 0.5f;
    const glm::vec3 half = (detour_->boundsMax - detour_->boundsMin) * 0.5f;
    // Near first, then anywhere on the mesh, so a point far off it still finds the closest ground.
    const glm::vec3 reaches[] = {{2.0f, 4.0f, 2.0f}, {20.0f, 50.0f, 20.0f}, glm::abs(point - center) + half + 1.0f};
    for (const glm::vec3& reach : reaches) {
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusSucceed(detour_->query->findNearestPoly(&point.x, &reach.x, &detour_->filter, &ref, nearest)) && ref) {
            onMesh = {nearest[0], nearest[1], nearest[2]};
            poly = ref;
            return true;
        }
    }
    return false;
}

bool NavMeshWorld::samplePosition(const glm::vec3& point, float maxDistance, glm::vec3& hit) const {
    if (!detour_->query || !(maxDistance >= 0.0f) || !std::isfinite(point.x + point.y + point.z)) return false;
    const float reach[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(detour_->query->findNearestPoly(&point.x, reach, &detour_->filter, &ref, nearest)) || !ref)
        return false;
    const glm::vec3 found{nearest[0], nearest[1], nearest[2]};
    if (glm::length(found - point) > maxDistance) return false;
    hit = found;
    return true;
}

void NavMeshWorld::sceneLoaded(World& world) {
    lazyBakeTried_ = false;
    if (onSceneLoad == OnSceneLoad::Nothing) return clear();
    NavGeometry geometry;
    collect(geometry);
    // Menus and other scenes with nothing to walk on need no mesh and no complaint.
    if (geometry.empty() && agents_.empty()) {
        clear();
        return;
    }
    const SceneManager* scenes = world.service<SceneManager>();
    if (onSceneLoad == OnSceneLoad::UseStoredOrBake && scenes && !geometry.empty() &&
        useStored(scenes->navMeshFile(scenes->activeSceneName()), scenes->activeSceneName(), geometry))
        return;
    bakeFrom(geometry);
}

void NavMeshWorld::afterUpdate(World& world) {
    if (agents_.empty() || !ensureMesh() || !detour_->crowd) return;
    const float dt = world.time().deltaTime;
    if (!(dt > 0.0f)) return;
    bool crowded = false;
    for (NavMeshAgent* agent : agents_) {
        agent->prepareStep(*this);
        crowded = crowded || agent->inCrowd();
    }
    // Agents walking alone need nothing of the crowd; without crowd agents its step is skipped.
    if (crowded) detour_->crowd->update(dt, nullptr);
    for (NavMeshAgent* agent : agents_) agent->finishStep(*this, dt);
}

} // namespace vellorin
