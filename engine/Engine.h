// Everything a world needs before its first scene: every engine component type registered, the services
// added in one fixed order (so their per-frame hooks always run in the same order), and the content folder
// handed to each library that reads from it.
#pragma once

#include <filesystem>

namespace vellorin {

class SceneManager;
class TypeRegistry;
class World;

void registerEngineTypes(TypeRegistry& registry);
SceneManager& setUpWorld(World& world, const std::filesystem::path& contentRoot);

} // namespace vellorin
