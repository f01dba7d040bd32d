// Tags and needed object names of a built scene, checked without running it.
#include "app/VocabularyCheck.h"

#include <algorithm>
#include <unordered_map>

#include "core/SceneVocabulary.h"
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"

namespace vellorin {

namespace {

// The scene is built but not in the world yet, so the active switches up the hierarchy are read directly.
bool activeAtStart(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

std::string where(const std::string& file, const GameObject& object) {
    return file + ": object \"" + pathOf(object) + "\"";
}

bool keepsItself(const GameObject& object) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [](const auto& component) { return component->type().keepsObject; });
}

// Roots marked in the file, and the roots of objects whose components keep them when they wake.
std::unordered_set<const GameObject*> keptRoots(const StagedObjects& scene) {
    std::unordered_set<const GameObject*> roots(scene.persistent.begin(), scene.persistent.end());
    for (const auto& object : scene.objects)
        if (keepsItself(*object)) roots.insert(&object->transform().root().gameObject());
    return roots;
}

// For each name in the scene: whether at least one object bearing it is active when the scene starts.
std::unordered_map<std::string, bool> providedNames(const StagedObjects& scene, const std::unordered_set<std::string>& kept) {
    std::unordered_map<std::string, bool> provided;
    for (const std::string& name : kept) provided[name] = true; // kept objects are already running
    for (const auto& object : scene.objects) provided[object->name()] |= activeAtStart(*object);
    return provided;
}

// Look-ups see only active objects. A component that looks a name up on its first run, and runs as soon as the
// scene starts, needs an active bearer then; a later look-up (or a component that first runs once something
// switches it on) may find a bearer that is inactive now, since the scene may switch it on by then.
std::string missing(const NeededName& need, const Component& component,
                    const std::unordered_map<std::string, bool>& provided) {
    const auto it = provided.find(need.name);
    if (it == provided.end()) return "no object named \"" + need.name + "\" in the scene";
    const bool runsAtStart = component.enabled() && activeAtStart(component.gameObject());
    if (it->second || need.when == NeededName::When::Later || !runsAtStart) return {};
    return "every object named \"" + need.name + "\" is inactive when the scene starts, and the component looks it "
           "up on its first run";
}

} // namespace

std::unordered_set<std::string> keptNames(const StagedObjects& scene) {
    const auto roots = keptRoots(scene);
    std::unordered_set<std::string> names;
    for (const auto& object : scene.objects)
        if (roots.contains(&object->transform().root().gameObject())) names.insert(object->name());
    return names;
}

std::vector<std::string> tagProblems(const StagedObjects& objects, const std::string& file) {
    std::vector<std::string> problems;
    for (const auto& object : objects.objects)
        if (!tags::isKnown(object->tag()))
            problems.push_back(where(file, *object) + ": field \"tag\": \"" + object->tag() + "\" is not one of the game's tags");
    return problems;
}

std::vector<std::string> neededNameProblems(const StagedObjects& scene, const std::string& file,
                                            const std::unordered_set<std::string>& kept) {
    const auto provided = providedNames(scene, kept);
    std::vector<std::string> problems;
    for (const auto& object : scene.objects)
        for (const auto& component : object->components())
            for (const NeededName& need : component->type().neededNames)
                if (std::string why = missing(need, *component, provided); !why.empty())
                    problems.push_back(where(file, *object) + ": component \"" + component->type().name + "\": " + why);
    return problems;
}

} // namespace vellorin
