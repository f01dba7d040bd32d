#include "app/StartUp.h"

#include "core/GameTypes.h"
#include "engine/Engine.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

std::filesystem::path dataDirOf(const CommandLine& line) {
    return line.dataDir ? std::filesystem::path(*line.dataDir) : defaultDataDir();
}

Prefs openPrefs(const CommandLine& line) { return Prefs(dataDirOf(line) / "prefs.db"); }

SceneManager& startUp(World& world, const CommandLine& line) {
    const std::filesystem::path content = line.content ? std::filesystem::path(*line.content) : SceneManager::defaultContentRoot();
    registerGameTypes(TypeRegistry::global());
    SceneManager& scenes = setUpWorld(world, content);
    if (world.hasPrefs()) AnalyticsSink::of(world).setFile(dataDirOf(line) / analyticsFileName);
    return scenes;
}

} // namespace vellorin
