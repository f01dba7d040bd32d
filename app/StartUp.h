// What every way of running the game shares: the saved preferences, the component types, the content folder.
#pragma once

#include "app/CommandLine.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

class World;
class SceneManager;

Prefs openPrefs(const CommandLine& line);
// Points the world's analytics events at "analytics.db" beside the saved preferences.
void openAnalytics(World& world, const CommandLine& line);
// Registers every component type and adds the services, reading content from the chosen folder.
SceneManager& startUp(World& world, const CommandLine& line);

} // namespace vellorin
