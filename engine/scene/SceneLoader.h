// Builds objects from scene and template JSON without touching the world, so a bad file changes nothing.
//
// A scene file:    {"scene": "Level1", "objects": [ entry, ... ]}
// A template file: {"template": "Soldier", "root": entry}
// An entry is written out:
//   {"id": "guard", "name": "Guard", "tag": "EnemyRoot", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z], "dontDestroyOnLoad": false,
//    "components": [{"type": "NavMeshAgent", "id": "agent", "enabled": true, "fields": {"speed": 2}}],
//    "children": [ entry, ... ]}
// or made from a template, with the same pose and naming keys plus
//   {"template": "Soldier", "overrides": {"<id inside the template>": {"active": false, "components":
//        {"<component type or id>": {"enabled": false, "fields": {...}}}}}, "components": [...], "children": [...]}
// References are ids: "guard" in the same file (or template), "squad/head" inside the template instance "squad".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/GameObject.h"

namespace vellorin {

class World;
class TemplateLibrary;

struct StagedObjects {
    std::vector<std::unique_ptr<GameObject>> objects; // parents before children
    std::vector<GameObject*> persistent;              // roots marked to survive scene loads
};

class SceneLoader {
public:
    SceneLoader(World& world, TemplateLibrary& templates) : world_(world), templates_(templates) {}

    // Both throw ContentError listing every problem found.
    StagedObjects buildScene(const nlohmann::json& document, const std::string& file);
    StagedObjects buildTemplate(const std::string& templateName);

private:
    World& world_;
    TemplateLibrary& templates_;
};

} // namespace vellorin
