#include "app/StartUp.h"

#include "core/GameTypes.h"
#include "engine/Engine.h"
#include "engine/base/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

Prefs openPrefs(const CommandLine& line) {
    const std::filesystem::path dir = line.dataDir ? std::filesystem::path(*line.dataDir) : defaultDataDir();
    return Prefs(dir / "prefs.db");
}

SceneManager& startUp(World& world, const CommandLine& line) {
    const std::filesystem::path content = line.content ? std::filesystem::path(*line.content) : SceneManager::defaultContentRoot();
    registerGameTypes(TypeRegistry::global());
    return setUpWorld(world, content);
}

} // namespace vellorin
