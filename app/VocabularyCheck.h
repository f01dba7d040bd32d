// The names a built scene carries, held against what the game's code expects of them: every tag is one of the
// game's tags, and every object name a component needs (declared in its describe block) is carried by an object
// of the scene or by one the first scene keeps across loads.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace vellorin {

// The names of the objects a scene keeps across loads, their children included: roots marked so in the file and
// objects whose components keep them (the ad manager).
std::unordered_set<std::string> keptNames(const StagedObjects& scene);

// The templates these objects' components make at run time: the ones their template fields name.
std::vector<std::string> templatesSpawnedBy(const StagedObjects& objects);

// A template a scene's components make while it runs, built on its own.
struct SpawnedTemplate {
    std::string file;
    StagedObjects objects;
};

// One line per problem, in the loader's style: the file, the object's path from its root, what is wrong.
std::vector<std::string> tagProblems(const StagedObjects& objects, const std::string& file);
// Textures that interface fields (images, GUI styles) name but that no file or registration provides.
std::vector<std::string> textureProblems(const StagedObjects& objects, const std::string& file);
// Components of the spawned templates are held to the scene's names as well as to their own template's.
std::vector<std::string> neededNameProblems(const StagedObjects& scene, const std::string& file,
                                            const std::unordered_set<std::string>& kept,
                                            const std::vector<SpawnedTemplate>& spawned = {});

} // namespace vellorin
