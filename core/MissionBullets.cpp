/*
 * Finds a mission's guaranteed bullets in a constant table, by scene row and a column chosen from
 * the gun index.
 */
#include "core/MissionBullets.h"

#include <array>
#include <cstddef>

#include "core/SceneVocabulary.h"

namespace vellorin {
namespace {

// Columns: gun 0, guns 1 to 3, gun 4.
struct MissionMinimum {
    std::string_view scene;
    std::array<int, 3> bullets;
};
constexpr std::array<MissionMinimum, 9> missionMinimums{{
    {scenes::Level1, {20, 15, 10}},
    {scenes::Level2, {26, 19, 12}},
    {scenes::Level3, {26, 19, 12}},
    {scenes::Level4, {41, 28, 15}},
    {scenes::Level5, {41, 29, 17}},
    {scenes::Level6, {50, 35, 20}},
    {scenes::Level7, {56, 39, 22}},
    {scenes::Level8, {60, 42, 26}},
    {scenes::Level9, {60, 42, 26}},
}};

} // namespace

std::optional<int> missionBullets(std::string_view scene, int equippedGun) {
    // Must come before the column choice, which would put a gun such as 7 in the middle column.
    if (equippedGun < 0 || equippedGun > 4) return std::nullopt;
    // Gun 2 takes column 1, so in Level4 it gets 28.
    const std::size_t column = equippedGun == 0 ? 0 : equippedGun == 4 ? 2 : 1;
    for (const MissionMinimum& m : missionMinimums)
        if (m.scene == scene) return m.bullets[column];
    return std::nullopt;
}

} // namespace vellorin
