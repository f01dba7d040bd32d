// How much one hit takes from the player: the armour's strength by the equipped armour, and health per hit
// by mission. Both hitting components (the health decreaser and the blood overlay) read these.
#pragma once

#include <optional>
#include <string_view>

namespace vellorin {

struct ArmourStrength {
    int hitsCounter;   // the armour hits counter at start; the armour absorbs one hit more than this
    float takenPerHit; // armour bar units per absorbed hit
};

// None for an index outside 0..4, which means no armour.
inline std::optional<ArmourStrength> armourStrength(int armourEquipped) {
    switch (armourEquipped) {
    case 0: return ArmourStrength{2, 0.333f};
    case 1: return ArmourStrength{3, 0.25f};
    case 2:
    case 3: return ArmourStrength{4, 0.2f};
    case 4: return ArmourStrength{5, 0.166f};
    default: return std::nullopt;
    }
}

inline constexpr float defaultHealthPerHit = 0.166f;

// Later missions hit softer, so they last more hits.
inline float healthTakenPerHit(std::string_view scene) {
    if (scene == "Level5" || scene == "Level6") return 0.125f;
    if (scene == "Level7" || scene == "Level8" || scene == "Level9") return 0.1f;
    return defaultHealthPerHit;
}

// Whether the blood overlay's hit still lands: more than a tenth of the bar is left. The bar is worn down by
// repeated subtraction, and nine hits of a tenth leave it a hair under a tenth; that rounding must not spare the
// player the tenth hit, so the comparison allows for it.
inline constexpr float meterRounding = 1e-4f;
inline bool overlayHitLands(float health) { return health > 0.1f - meterRounding; }

} // namespace vellorin
