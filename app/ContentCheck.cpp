#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/StartUp.h"
#include "engine/base/World.h"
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
        bool clean = true;
        for (const auto& scene : scenesToCheck(line, scenes))
            clean &= report("scene " + scene, [&] { scenes.stage(scene); }, out, err);
        for (const auto& name : templateNames(scenes))
            clean &= report("template " + name, [&] { SceneLoader(world, scenes.templates()).buildTemplate(name); }, out, err);
        return clean ? 0 : 1;
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace vellorin
