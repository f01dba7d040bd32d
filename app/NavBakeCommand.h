// `vellorin bake [SCENE]...`: bakes the navigation mesh of each named scene (every scene of the build order when
// none is named) from its geometry as it stands once the scene has loaded, before any frame runs, and stores
// it beside the scene file, where loading the scene finds it. Scenes with nothing to walk on need no mesh and are listed as such. Exit status 1 when a
// scene cannot be built or baked, or a mesh cannot be written.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "engine/nav/NavGeometry.h"

namespace vellorin {

struct SceneNavGeometry {
    NavGeometry geometry;           // empty when the scene has nothing to walk on
    std::filesystem::path meshFile; // where its mesh is stored
};

// Loads the scene in a world of its own, without a mesh, and collects what a bake would start from; throws
// ContentError when the scene cannot be loaded.
SceneNavGeometry loadSceneNavGeometry(const CommandLine& line, const std::string& scene);

int runNavBake(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
