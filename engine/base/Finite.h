// Whether a value read from a scene file or worked out in a frame can be used at all: none of its parts is a
// NaN or an infinity.
#pragma once

#include <cmath>

#include <glm/vec3.hpp>

namespace vellorin {

inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace vellorin
