// What the weapon kit leaves to the game it serves: when its buttons hide, what a press of fire sets off
// besides the first-shot flag, the rounds a mission guarantees, and the stored keys it reads and writes.
// The game fills these in once at start-up. Left alone, the kit always draws its buttons, sets nothing else
// off, guarantees nothing, and neither reads nor writes anything stored (so it plays no sounds).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellorin {

class World;

struct KitRules {
    // True while the touch buttons are not to be drawn.
    bool (*buttonsHidden)(const World&) = nullptr;
    // Runs on every press of fire, after the first-shot flag is raised.
    void (*firePressed)(World&) = nullptr;
    // The rounds the mission of a scene guarantees for an equipped gun; none: the gun's own setting stands.
    std::optional<int> (*missionBullets)(std::string_view scene, int equippedGun) = nullptr;

    // Stored keys; an empty one is never touched.
    std::string soundSwitchKey; // a string, "True" lets the kit's sounds play
    std::string equippedGunKey; // an int, the holder's gun to take up
    std::string bulletsKey;     // an int, the rounds carried; the clip at start, spent by bolt-action shots

    // The one set of the process.
    static KitRules& current();
    // The kit's sounds may play: the stored switch reads "True".
    bool soundOn(const World& world) const;
};

} // namespace vellorin
