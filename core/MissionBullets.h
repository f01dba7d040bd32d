// The bullets a mission guarantees the player, by mission scene and equipped gun.
#pragma once

#include <optional>
#include <string_view>

namespace vellorin {

// None for a scene that is no mission or a gun index outside 0..4.
std::optional<int> missionBullets(std::string_view scene, int equippedGun);

} // namespace vellorin
