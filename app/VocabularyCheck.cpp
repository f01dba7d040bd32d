// Tags and needed object names of a built scene, checked without running it.
#include "app/VocabularyCheck.h"

#include <algorithm>
#include <unordered_map>

#include "core/SceneVocabulary.h"
#include <nlohmann/json.hpp>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/GameObject.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/GUISkin.h"
#include "engine/ui/TextureRef.h"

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
// switches it on, or that is spawned while the scene runs) may find a bearer that is inactive now, since the
// scene may switch it on by then.
std::string missing(const NeededName& need, bool runsAtStart, const std::unordered_map<std::string, bool>& provided) {
    const auto it = provided.find(need.name);
    if (it == provided.end()) return "no object named \"" + need.name + "\" in the scene";
    if (it->second || need.when == NeededName::When::Later || !runsAtStart) return {};
    return "every object named \"" + need.name + "\" is inactive when the scene starts, and the component looks it "
           "up on its first run";
}

// A texture field holds names; a style or skin holds them as the backgrounds of its states.
void collectTextureNames(const nlohmann::json& value, bool namesHere, std::vector<std::string>& out) {
    if (value.is_string() && namesHere && !value.get<std::string>().empty()) out.push_back(value.get<std::string>());
    if (value.is_array())
        for (const auto& item : value) collectTextureNames(item, namesHere, out);
    if (value.is_object())
        for (const auto& [key, item] : value.items()) collectTextureNames(item, namesHere || key == "background", out);
}

bool namesTextures(const FieldInfo& field) {
    static const std::unordered_set<std::string> types = {
        FieldCodec<TextureRef>::typeName(), FieldCodec<std::vector<TextureRef>>::typeName(),
        FieldCodec<GUIStyle>::typeName(), FieldCodec<std::vector<GUIStyle>>::typeName(), FieldCodec<GUISkin>::typeName()};
    return types.contains(field.typeName);
}

} // namespace

std::vector<std::string> textureProblems(const StagedObjects& objects, const std::string& file) {
    std::vector<std::string> problems;
    for (const auto& object : objects.objects)
        for (const auto& component : object->components())
            for (const FieldInfo& field : component->type().fields) {
                if (!namesTextures(field)) continue;
                std::vector<std::string> names;
                const bool direct = field.typeName.find("texture") != std::string::npos;
                collectTextureNames(field.encoded(*component), direct, names);
                for (const std::string& name : names) {
                    std::string error;
                    if (!TextureLibrary::global().load(name, error))
                        problems.push_back(where(file, *object) + ": component \"" + component->type().name +
                                           "\": field \"" + field.name + "\": " + error);
                }
            }
    return problems;
}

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

std::vector<std::string> templatesSpawnedBy(const StagedObjects& objects) {
    const std::string single = FieldCodec<TemplateRef>::typeName();
    const std::string list = FieldCodec<std::vector<TemplateRef>>::typeName();
    std::vector<std::string> names;
    for (const auto& object : objects.objects)
        for (const auto& component : object->components())
            for (const FieldInfo& field : component->type().fields) {
                if (field.typeName != single && field.typeName != list) continue;
                const nlohmann::json value = field.encoded(*component);
                for (const auto& name : value.is_array() ? value : nlohmann::json::array({value}))
                    if (name.is_string() && !name.get<std::string>().empty()) names.push_back(name.get<std::string>());
            }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> neededNameProblems(const StagedObjects& scene, const std::string& file,
                                            const std::unordered_set<std::string>& kept,
                                            const std::vector<SpawnedTemplate>& spawned) {
    std::vector<std::string> problems;
    auto check = [&](const StagedObjects& objects, const std::string& inFile, const auto& provided, bool fromScene) {
        for (const auto& object : objects.objects)
            for (const auto& component : object->components()) {
                const bool runsAtStart = fromScene && component->enabled() && activeAtStart(*object);
                for (const NeededName& need : component->type().neededNames)
                    if (std::string why = missing(need, runsAtStart, provided); !why.empty())
                        problems.push_back(where(inFile, *object) + ": component \"" + component->type().name +
                                           "\": " + why + (fromScene ? "" : " that makes it (" + file + ")"));
            }
    };
    const auto provided = providedNames(scene, kept);
    check(scene, file, provided, true);
    for (const SpawnedTemplate& t : spawned) {
        auto withOwn = provided;
        for (const auto& object : t.objects.objects) withOwn[object->name()] = true;
        check(t.objects, t.file, withOwn, false);
    }
    return problems;
}

} // namespace vellorin
