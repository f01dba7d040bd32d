#include "app/StartUp.h"

#include "core/GameTypes.h"
#include "engine/Engine.h"
#include "engine/base/TypeRegistry.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

namespace {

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
    return setUpWorld(world, content);
}

} // namespace vellorin
