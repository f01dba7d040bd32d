/*
 * Gathers the steps that prepare a run: opening the preferences, sending analytics to a file,
 * setting up the world and reading an input script. The script passes through two calls, so that
 * readScript can reject it early and playScript can start it once a world exists.
 */
#include "app/StartUp.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace vellorin {

namespace {

// Tells the terminal which scene is up: one of the few lines a player reads without --verbose.
class SceneAnnouncer : public Service {
public:
    void sceneLoaded(World& world) override {
        const SceneManager& scenes = SceneManager::of(world);
        Log::info("scene loaded: " + scenes.activeSceneName() + " (" + std::to_string(scenes.activeSceneIndex()) + ")");
    }
};

// Preferences and analytics both get their folder here, so a chosen data folder moves the two
// together.
std::filesystem::path dataDirOf(const CommandLine& line) {
    return line.dataDir ? std::filesystem::path(*line.dataDir) : defaultDataDir();
}

} // namespace

Prefs openPrefs(const CommandLine& line) { return Prefs(dataDirOf(line) / "prefs.db"); }

void openAnalytics(World& world, const CommandLine& line) {
    AnalyticsSink::of(world).setFile(dataDirOf(line) / analyticsFileName);
}

SceneManager& startUp(World& world, const CommandLine& line) {
    const std::filesystem::path content = line.content ? std::filesystem::path(*line.content) : SceneManager::defaultContentRoot();
    registerGameTypes(TypeRegistry::global());
    SceneManager& scenes = setUpWorld(world, content);
    world.addService(std::make_unique<SceneAnnouncer>());
    return scenes;
}

std::optional<InputScriptParse> readScript(const std::string& path, std::ostream& err) {
    std::error_code ignored;
    std::ifstream file(path);
    // Opening a folder as a stream can succeed on some systems, so the file type is checked as
    // well. The error_code form reports a missing path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ignored) || !file) {
        err << "vellorin: input script " << path << " cannot be read\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    InputScriptParse parsed = InputScript::parse(text.str(), path);
    if (!parsed.ok()) {
        err << "vellorin: " << parsed.error << "\n";
        return std::nullopt;
    }
    return parsed;
}

void playScript(World& world, const CommandLine& line, std::optional<InputScriptParse>& script) {
    // Moves the actions out, so a parsed script can be played once. A present script must have
    // come from `line.script`, which is dereferenced here without a check.
    if (script) InputScript::of(world).play(std::move(script->actions), *line.script);
}

} // namespace vellorin
