// Which scene is showing and how the next one comes in: at once (at the end of this frame) or in the background
// with a progress value that completes over several frames. Objects marked to survive loads stay; everything
// else of the old scene is destroyed before the new one wakes. Saved preferences are committed on every load.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Service.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"

namespace vellorin {

class World;

// A background load. Progress runs from 0 to 1; the switch happens when it reaches 1.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    std::string error; // set when the scene could not be loaded; the current scene then stays
};

class SceneManager : public Service {
public:
    // The content folder holds build_order.json, scenes/<name>.json and templates/<name>.json.
    SceneManager(World& world, std::filesystem::path contentRoot);
    // Get-or-create, reading the content found for the running program (engine/scene/ContentRoot.h).
    static SceneManager& of(World& world);
    static std::filesystem::path defaultContentRoot();

    // Loads now, before the next frame; throws ContentError if the scene is unknown or its file is bad.
    void loadNow(std::string_view scene);
    // At the end of this frame. An unknown scene or a bad file is logged and the current scene stays.
    void loadScene(std::string_view scene);
    void loadScene(int buildIndex);
    std::shared_ptr<const AsyncOperation> loadSceneAsync(std::string_view scene);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    const BuildOrder& buildOrder() const { return buildOrder_; }
    TemplateLibrary& templates() { return templates_; }
    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    std::filesystem::path sceneFile(std::string_view scene) const;
    // The navigation mesh baked for the scene, stored beside its file.
    std::filesystem::path navMeshFile(std::string_view scene) const;
    // Builds a scene's objects without adding them to the world; throws ContentError. Content checks use it.
    StagedObjects stage(std::string_view scene);

    void endOfFrame(World& world) override;

private:
    struct Pending {
        std::string scene;
        std::shared_ptr<AsyncOperation> operation; // null for an immediate load
        int stage = 0;
        std::optional<StagedObjects> staged;
    };

    void activate(std::string_view scene, StagedObjects staged);
    void advanceBackgroundLoad();
    void fail(const std::string& message);

    World& world_;
    std::filesystem::path contentRoot_;
    BuildOrder buildOrder_;
    TemplateLibrary templates_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::optional<Pending> pending_;
};

} // namespace vellorin
