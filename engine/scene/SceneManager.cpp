/*
 * Carries out at most one pending scene load, moved along by endOfFrame. stage builds the complete
 * set of new objects first and throws ContentError on bad content, so activate, which unloads the
 * old scene, starts only with a set that was built whole. A plain request does both in one
 * endOfFrame; a background request spreads them over four. loadNow skips the queue and does both
 * inside the caller's own call.
 */
#include "engine/scene/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/JsonFile.h"

namespace vellorin {

namespace {
// Progress shown after each frame of a background load; the last step switches scenes.
constexpr float backgroundProgress[] = {0.3f, 0.6f, 0.9f};
constexpr int backgroundStages = sizeof(backgroundProgress) / sizeof(backgroundProgress[0]);

// A missing file gives a default BuildOrder. The error_code overload makes a failed lookup count
// as missing instead of throwing.
BuildOrder readBuildOrder(const std::filesystem::path& contentRoot) {
    const auto file = contentRoot / "build_order.json";
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return {};
    return BuildOrder::read(file);
}
} // namespace

// buildOrder_ and templates_ are initialised from contentRoot_, so it must stay declared before
// them in the class.
SceneManager::SceneManager(World& world, std::filesystem::path contentRoot)
    : world_(world), contentRoot_(std::move(contentRoot)), buildOrder_(readBuildOrder(contentRoot_)),
      templates_(contentRoot_ / "templates") {}

SceneManager& SceneManager::of(World& world) {
    if (auto* existing = world.service<SceneManager>()) return *existing;
    return world.addService(std::make_unique<SceneManager>(world, defaultContentRoot()));
}

// The qualifier matters: the bare name would find this member and call itself without end.
std::filesystem::path SceneManager::defaultContentRoot() { return vellorin::defaultContentRoot(); }

std::filesystem::path SceneManager::sceneFile(std::string_view scene) const {
    return contentRoot_ / "scenes" / (std::string(scene) + ".json");
}

std::filesystem::path SceneManager::navMeshFile(std::string_view scene) const {
    return contentRoot_ / "scenes" / (std::string(scene) + ".navmesh");
}

StagedObjects SceneManager::stage(std::string_view scene) {
    if (!buildOrder_.indexOf(scene))
        throw ContentError("scene \"" + std::string(scene) + "\" is not in " + (contentRoot_ / "build_order.json").string());
    const auto file = sceneFile(scene);
    return SceneLoader(world_, templates_).buildScene(readJsonFile(file), file.string());
}

void SceneManager::activate(std::string_view scene, StagedObjects staged) {
    world_.unloadSceneObjects();
    // The new scene is the active one while its objects wake, so they can ask which scene they are in.
    activeName_ = std::string(scene);
    // The dereference relies on stage having already found this name in the build order.
    activeIndex_ = *buildOrder_.indexOf(scene);
    std::vector<GameObject*> persistent = std::move(staged.persistent);
    world_.adopt(std::move(staged.objects));
    for (GameObject* object : persistent) world_.dontDestroyOnLoad(*object);
    if (world_.hasPrefs()) world_.prefs().flush();
    world_.notifySceneLoaded();
}

void SceneManager::loadNow(std::string_view scene) {
    pending_.reset();
    activate(scene, stage(scene));
}

void SceneManager::loadScene(std::string_view scene) {
    if (pending_ && pending_->operation) pending_->operation->error = "replaced by a load of \"" + std::string(scene) + "\"";
    pending_ = Pending{std::string(scene), nullptr, 0, std::nullopt};
}

void SceneManager::loadScene(int buildIndex) {
    const std::string* name = buildOrder_.nameAt(buildIndex);
    if (!name) return Log::error("cannot load scene " + std::to_string(buildIndex) + ": no scene has that build index");
    loadScene(*name);
}

std::shared_ptr<const AsyncOperation> SceneManager::loadSceneAsync(std::string_view scene) {
    auto operation = std::make_shared<AsyncOperation>();
    loadScene(scene);
    // loadScene has just replaced pending_, so the operation attaches to the new request.
    pending_->operation = operation;
    return operation;
}

void SceneManager::fail(const std::string& message) {
    Log::error("cannot load scene \"" + pending_->scene + "\": " + message);
    if (pending_->operation) {
        pending_->operation->error = message;
        pending_->operation->isDone = true;
    }
    pending_.reset();
}

void SceneManager::advanceBackgroundLoad() {
    Pending& p = *pending_;
    // With three stages, the first call reports 0.3, the second builds the objects and reports
    // 0.6, the third reports 0.9 and the fourth activates. An unknown name or bad file therefore
    // surfaces in the second call, while pending_ still holds the name and operation that fail
    // needs.
    if (p.stage == 1) p.staged = stage(p.scene);
    if (p.stage < backgroundStages) {
        p.operation->progress = backgroundProgress[p.stage++];
        return;
    }
    auto operation = p.operation;
    const std::string scene = p.scene;
    StagedObjects staged = std::move(*p.staged);
    // p refers into pending_, so everything needed is copied or moved out first. Clearing before
    // activate lets a load requested by a waking object stay pending instead of being wiped.
    pending_.reset();
    operation->progress = 1.0f;
    operation->isDone = true;
    activate(scene, std::move(staged));
}

void SceneManager::endOfFrame(World&) {
    if (!pending_) return;
    try {
        if (pending_->operation) return advanceBackgroundLoad();
        StagedObjects staged = stage(pending_->scene);
        const std::string scene = std::move(pending_->scene);
        pending_.reset();
        activate(scene, std::move(staged));
    } catch (const ContentError& e) {
        fail(e.what());
    }
}

} // namespace vellorin
