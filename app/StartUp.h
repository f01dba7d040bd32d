// What every way of running the game shares: the saved preferences, the component types, the content folder.
#pragma once

#include "app/CommandLine.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

class World;
class SceneManager;

// --data-dir, or the user's data folder: where the save and the analytics store live.
std::filesystem::path dataDirOf(const CommandLine& line);
Prefs openPrefs(const CommandLine& line);
// Registers every component type and adds the services, reading content from the chosen folder. A world
// with saved preferences keeps its analytics beside them.
SceneManager& startUp(World& world, const CommandLine& line);

} // namespace vellorin
