// What a player deals with before anything else: the soldier running for the escape helicopter, that helicopter
// once it lifts off, and an attack helicopter hovering at its firing spot (it hurts the player while it stays
// there). Read from the scene, most urgent first; everything else waits its turn.
#pragma once

#include <vector>

namespace vellorin {

class GameObject;
class World;

class Threats {
public:
    explicit Threats(World& world) : world_(world) {}

    // Roots of the threats alive now, most urgent first.
    std::vector<GameObject*> urgent() const;
    // The button that carries on from the escape helicopter's view once it has got away, if it shows.
    GameObject* escapeContinue() const;

private:
    World& world_;
};

} // namespace vellorin
