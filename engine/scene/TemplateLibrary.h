// Templates by name from <content>/templates/<name>.json, parsed once and kept; clones go straight into the world.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/FieldCodec.h"

namespace vellorin {

class GameObject;
class World;

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool exists(std::string_view name) const;
    // The parsed file, its path alongside; throws ContentError.
    const nlohmann::json& document(const std::string& name);
    std::filesystem::path fileOf(std::string_view name) const;

    // A clone named "<template>(Clone)" at a world pose, active at once. A bad template is logged and gives null.
    GameObject* instantiate(World& world, const TemplateRef& ref, const glm::vec3& position, const glm::quat& rotation);

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> cache_;
};

} // namespace vellorin
