// Clip files: one JSON object per clip under <content>/clips/<name>.json.
//
//   {
//     "name": "walk",            optional; when given it must be the file's name
//     "length": 1.0,             seconds; optional, defaults to the latest key or event time
//     "wrap": "Loop",            Once (default), Loop or ClampForever
//     "tracks": [
//       {"path": "LegL", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.5, [-30, 0, 0]], [1, [30, 0, 0]]]},
//       {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0.1, 0]]]},
//       {"path": "Flash", "property": "active", "keys": [[0, false], [0.2, true]]},
//       {"path": "", "property": "enabled", "component": "SomeComponent", "keys": [[0, false], [9.5, true]]}
//     ],
//     "events": [{"time": 0.5, "message": "Footstep", "value": 1}]
//   }
//
// Properties: position, scale and eulerAngles take [x, y, z]; rotation takes Euler degrees [x, y, z] or a
// quaternion [x, y, z, w]; active and enabled take true or false. A path names child objects from the
// animated object down, "" being the object itself. Key times start at 0 and increase. A clip that moves the
// object itself takes its position over from whatever else moves it (an agent), so walk cycles animate parts.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace vellorin {

// A clip read from a file, or the reason it could not be: "<source>: <field>: <problem>".
struct ClipLoad {
    std::shared_ptr<AnimationClip> clip;
    std::string error;
};

// `expectedName` (the file's name) becomes the clip's name; an explicit "name" must match it.
ClipLoad parseClip(std::string_view text, const std::string& source, const std::string& expectedName);
ClipLoad loadClipFile(const std::filesystem::path& file);

} // namespace vellorin
