#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_set>

#include "app/NavBakeCommand.h"
#include "app/StartUp.h"
#include "app/VocabularyCheck.h"
#include "engine/base/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

namespace {

std::vector<std::string> scenesToCheck(const CommandLine& line, const SceneManager& scenes) {
    if (!line.checkScenes.empty()) return line.checkScenes;
    std::vector<std::string> all;
    for (int i = 0; i < scenes.buildOrder().size(); ++i) all.push_back(*scenes.buildOrder().nameAt(i));
    return all;
}

std::vector<std::string> templateNames(const SceneManager& scenes) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scenes.contentRoot() / "templates", ignored))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the first scene keeps across loads (the ad manager) is there for every later scene to look up. A first
// scene that cannot be built keeps nothing; its own check says why.
std::unordered_set<std::string> namesKeptByFirstScene(SceneManager& scenes) {
    if (scenes.buildOrder().size() == 0) return {};
    try {
        return keptNames(scenes.stage(*scenes.buildOrder().nameAt(0)));
    } catch (const ContentError&) {
        return {};
    }
}

void throwIfAny(const std::vector<std::string>& problems) {
    if (!problems.empty()) throw ContentError(problems);
}

// Every template the scene's components make while it runs, and those the made ones make in turn. A template
// that cannot be built is left out here; its own check says why.
std::vector<SpawnedTemplate> spawnedTemplates(World& world, SceneManager& scenes, const StagedObjects& staged) {
    std::vector<SpawnedTemplate> spawned;
    std::vector<std::string> pending = templatesSpawnedBy(staged);
    std::unordered_set<std::string> seen(pending.begin(), pending.end());
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        try {
            SpawnedTemplate made{scenes.templates().fileOf(name).string(), SceneLoader(world, scenes.templates()).buildTemplate(name)};
            for (const auto& next : templatesSpawnedBy(made.objects))
                if (seen.insert(next).second) pending.push_back(next);
            spawned.push_back(std::move(made));
        } catch (const ContentError&) {
            continue; // reported by the template's own check
        }
    }
    return spawned;
}

// A scene with ground to walk on ships the mesh baked from it, so loading it need not bake.
std::optional<std::string> navMeshProblem(const CommandLine& line, const std::string& scene) {
    const auto [geometry, file] = loadSceneNavGeometry(line, scene);
    if (geometry.empty()) return std::nullopt;
    const std::string problem = NavMeshWorld::storedMeshProblem(file, NavMeshWorld::bakeHash(geometry, NavBakeSettings{}));
    if (problem.empty()) return std::nullopt;
    return file.string() + ": " + problem + " for scene \"" + scene + "\"; run `vellorin bake " + scene + "`";
}

void checkScene(World& world, SceneManager& scenes, const CommandLine& line, const std::string& scene,
                const std::unordered_set<std::string>& kept) {
    const StagedObjects staged = scenes.stage(scene);
    const std::string file = scenes.sceneFile(scene).string();
    std::vector<std::string> problems = tagProblems(staged, file);
    for (auto& problem : textureProblems(staged, file)) problems.push_back(std::move(problem));
    for (auto& problem : neededNameProblems(staged, file, kept, spawnedTemplates(world, scenes, staged)))
        problems.push_back(std::move(problem));
    // A scene with other problems says why above; its mesh is checked once it loads.
    if (problems.empty())
        if (auto problem = navMeshProblem(line, scene)) problems.push_back(std::move(*problem));
    throwIfAny(problems);
}

void checkTemplate(World& world, SceneManager& scenes, const std::string& name) {
    const StagedObjects staged = SceneLoader(world, scenes.templates()).buildTemplate(name);
    const std::string file = scenes.templates().fileOf(name).string();
    std::vector<std::string> problems = tagProblems(staged, file);
    for (auto& problem : textureProblems(staged, file)) problems.push_back(std::move(problem));
    throwIfAny(problems);
}

// A check that found nothing to look at must not pass for a clean one.
void requireContent(const SceneManager& scenes) {
    const std::filesystem::path& root = scenes.contentRoot();
    std::error_code ignored;
    if (!std::filesystem::is_directory(root, ignored))
        throw ContentError(root.string() + ": no such content folder");
    if (!std::filesystem::is_regular_file(root / "build_order.json", ignored))
        throw ContentError((root / "build_order.json").string() + ": missing; the content folder has no build order");
    if (scenes.buildOrder().size() == 0 && templateNames(scenes).empty())
        throw ContentError((root / "build_order.json").string() + ": lists no scene, and there is no template");
}

// One line per problem; "ok" lines keep the output readable as a checklist.
bool report(const std::string& what, const std::function<void()>& build, std::ostream& out, std::ostream& err) {
    try {
        build();
        out << "ok: " << what << "\n";
        return true;
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        return false;
    }
}

} // namespace

int runContentCheck(const CommandLine& line, std::ostream& out, std::ostream& err) {
    World world(1);
    try {
        SceneManager& scenes = startUp(world, line);
        requireContent(scenes);
        const auto kept = namesKeptByFirstScene(scenes);
        bool clean = true;
        for (const auto& scene : scenesToCheck(line, scenes))
            clean &= report("scene " + scene, [&] { checkScene(world, scenes, line, scene, kept); }, out, err);
        for (const auto& name : templateNames(scenes))
            clean &= report("template " + name, [&] { checkTemplate(world, scenes, name); }, out, err);
        return clean ? 0 : 1;
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace vellorin
