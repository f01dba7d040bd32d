// What every way of running the game shares: the saved preferences, the component types, the content folder.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

class World;
class SceneManager;

Prefs openPrefs(const CommandLine& line);
// Points the world's analytics events at "analytics.db" beside the saved preferences.
void openAnalytics(World& world, const CommandLine& line);
// Registers every component type and adds the services, reading content from the chosen folder.
SceneManager& startUp(World& world, const CommandLine& line);
// The --script file, read and parsed before anything runs, so a bad one stops the run with the file and line
// named on `err`; none then.
std::optional<InputScriptParse> readScript(const std::string& path, std::ostream& err);
// Starts the script read by readScript on the world's input, if there is one.
void playScript(World& world, const CommandLine& line, std::optional<InputScriptParse>& script);

} // namespace vellorin
