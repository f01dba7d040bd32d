// The scenes of the game by build index, read from content/build_order.json: {"scenes": ["Splash", ...]}.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellorin {

class BuildOrder {
public:
    BuildOrder() = default;
    explicit BuildOrder(std::vector<std::string> scenes);
    static BuildOrder read(const std::filesystem::path& file);

    std::optional<int> indexOf(std::string_view scene) const;
    const std::string* nameAt(int index) const;
    int size() const { return static_cast<int>(scenes_.size()); }

private:
    std::vector<std::string> scenes_;
};

} // namespace vellorin
