/*
 * Reads a list of scene names from JSON and translates between a scene's name and its position in
 * that list, the build index. Reading checks the whole list before an object is made, and throws
 * ContentError at the first bad entry. The look-ups do not throw for an unknown scene or index but
 * answer with an empty optional or null.
 */
#include "engine/scene/BuildOrder.h"

#include <algorithm>
#include <set>

#include "engine/scene/ContentError.h"
#include "engine/scene/JsonFile.h"

namespace vellorin {

BuildOrder::BuildOrder(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {}

BuildOrder BuildOrder::read(const std::filesystem::path& file) {
    const nlohmann::json doc = readJsonFile(file);
    const std::string where = file.string() + ": field \"scenes\": ";
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError(where + "expected a list of scene names");
    std::vector<std::string> scenes;
    std::set<std::string> seen;
    for (const auto& entry : doc["scenes"]) {
        // Each earlier entry was added to `scenes`, so its size is the zero-based index of the
        // entry being checked.
        if (!entry.is_string() || entry.get<std::string>().empty())
            throw ContentError(where + "entry " + std::to_string(scenes.size()) + " is not a scene name");
        // A repeated name would have two indices, of which indexOf could only ever give the first.
        if (!seen.insert(entry.get<std::string>()).second)
            throw ContentError(where + "scene \"" + entry.get<std::string>() + "\" is listed twice");
        scenes.push_back(entry.get<std::string>());
    }
    return BuildOrder(std::move(scenes));
}

std::optional<int> BuildOrder::indexOf(std::string_view scene) const {
    auto it = std::find(scenes_.begin(), scenes_.end(), scene);
    if (it == scenes_.end()) return std::nullopt;
    return static_cast<int>(it - scenes_.begin());
}

// The pointer leads into this object's own list, so it must not be used after the BuildOrder is
// destroyed or assigned to.
const std::string* BuildOrder::nameAt(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return &scenes_[static_cast<std::size_t>(index)];
}

} // namespace vellorin
