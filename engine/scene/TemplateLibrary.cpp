/*
 * Finds, parses and caches template files, and clones them into a world. instantiate has a
 * SceneLoader build the whole clone first and adopts it only afterwards, so a template that fails
 * to build adds no objects.
 */
#include "engine/scene/TemplateLibrary.h"

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneLoader.h"

namespace vellorin {

namespace {
// Template names come from content; keep them to plain file names inside the templates folder.
bool plainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name != "." && name != "..";
}
} // namespace

std::filesystem::path TemplateLibrary::fileOf(std::string_view name) const {
    return folder_ / (std::string(name) + ".json");
}

bool TemplateLibrary::exists(std::string_view name) const {
    // A cached template counts as existing even if its file has since gone.
    if (cache_.find(name) != cache_.end()) return true;
    std::error_code ignored;
    return plainName(name) && std::filesystem::is_regular_file(fileOf(name), ignored);
}

const nlohmann::json& TemplateLibrary::document(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return *it->second;
    if (!plainName(name)) throw ContentError("template \"" + name + "\": not a template name");
    auto parsed = std::make_unique<nlohmann::json>(readJsonFile(fileOf(name)));
    // Reached only after a successful parse, so a failed read leaves no entry and the next call
    // tries again. Each document sits on the heap, so its address holds as the map grows.
    return *cache_.emplace(name, std::move(parsed)).first->second;
}

GameObject* TemplateLibrary::instantiate(World& world, const TemplateRef& ref, const glm::vec3& position,
                                         const glm::quat& rotation) {
    try {
        StagedObjects staged = SceneLoader(world, *this).buildTemplate(ref.name);
        // Parents come before children, so the first object is the root. The raw pointer outlives
        // the move below, which transfers ownership without relocating the object.
        GameObject* root = staged.objects.front().get();
        root->setName(ref.name + "(Clone)");
        root->transform().setPositionAndRotation(position, rotation);
        world.adopt(std::move(staged.objects));
        return root;
    } catch (const ContentError& e) {
        Log::error(std::string("cannot clone template \"") + ref.name + "\": " + e.what());
        return nullptr;
    }
}

} // namespace vellorin
