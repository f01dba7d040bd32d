// Reads a content file as JSON; a missing file or malformed text is a ContentError naming the file,
// line and column.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace vellorin {

nlohmann::json readJsonFile(const std::filesystem::path& file);

} // namespace vellorin
