/*
 * Bakes scenes one at a time, each loaded in a fresh world so that nothing carries over from the
 * scene before. The world in runNavBake only supplies the build order; the geometry comes from
 * loadSceneNavGeometry, and bakeScene turns it into a mesh file. A scene that fails is reported
 * and the rest still get their turn.
 */
#include "app/NavBakeCommand.h"

#include <stdexcept>

#include "app/StartUp.h"
#include "engine/base/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

namespace {

std::vector<std::string> scenesToBake(const CommandLine& line, const SceneManager& scenes) {
    if (!line.checkScenes.empty()) return line.checkScenes;
    std::vector<std::string> all;
    for (int i = 0; i < scenes.buildOrder().size(); ++i) all.push_back(*scenes.buildOrder().nameAt(i));
    return all;
}

bool bakeScene(const CommandLine& line, const std::string& scene, std::ostream& out, std::ostream& err) {
    const auto [geometry, file] = loadSceneNavGeometry(line, scene);
    if (geometry.empty()) {
        // Counts as success: no file is written and the exit status stays 0.
        out << "nothing to walk on: " << scene << "\n";
        return true;
    }
    const NavBakeSettings settings; // what a loaded scene's navigation starts with
    NavBakeResult result = bakeNavMesh(geometry, settings);
    if (result.data.empty()) {
        err << file.string() << ": the navigation mesh of scene \"" << scene << "\" could not be baked: " << result.error << "\n";
        return false;
    }
    // The hash must cover the same geometry and settings the bake used, since it is stored as the
    // record of what the mesh was made from.
    NavMeshFile::write(file, {NavMeshWorld::bakeHash(geometry, settings), std::move(result.data)});
    out << "baked: " << scene << " (" << result.polygons << " polygons) " << file.string() << "\n";
    return true;
}

} // namespace

SceneNavGeometry loadSceneNavGeometry(const CommandLine& line, const std::string& scene) {
    World world(1);
    Prefs prefs = Prefs::inMemory(); // a fresh player's, so nothing of a real save is touched
    world.setPrefs(&prefs);
    SceneManager& scenes = startUp(world, line);
    NavMeshWorld& nav = NavMeshWorld::of(world);
    // Has to be set before loadNow, or the load would follow the service's usual handling of
    // meshes.
    nav.onSceneLoad = NavMeshWorld::OnSceneLoad::Nothing;
    scenes.loadNow(scene);
    SceneNavGeometry found;
    nav.collect(found.geometry);
    found.meshFile = scenes.navMeshFile(scene);
    return found;
}

int runNavBake(const CommandLine& line, std::ostream& out, std::ostream& err) {
    World world(1);
    try {
        SceneManager& scenes = startUp(world, line);
        bool clean = true;
        for (const auto& scene : scenesToBake(line, scenes)) {
            try {
                // &= does not short-circuit, so this scene is baked even when an earlier one
                // failed, and one failure keeps the result false.
                clean &= bakeScene(line, scene, out, err);
            } catch (const ContentError& e) {
                err << e.what() << "\n";
                clean = false;
            } catch (const std::runtime_error& e) {
                err << e.what() << "\n";
                clean = false;
            }
        }
        return clean ? 0 : 1;
    } catch (const ContentError& e) {
        // Reached when start-up or listing the scenes fails, so nothing has been baked yet.
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace vellorin
