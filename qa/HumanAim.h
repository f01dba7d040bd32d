// How a fair player's aim behaves, for the bot's human-like mode (--autoplay=human): a new target is noticed
// only after a reaction time; then the crosshair swings onto it and settles over about half a second, ending a
// little off, more so the farther and the faster the target; now and then a hand slips and the error is
// several times larger. The bot aims at the target plus `offset` and fires once the aim has settled, so some
// shots miss, as a person's do.
#pragma once

#include <glm/vec3.hpp>

namespace vellorin {

class Random;

class HumanAim {
public:
    struct Settings {
        float shortestReaction = 0.4f; // seconds from a target coming into sight to the first move toward it
        float longestReaction = 0.8f;
        float settleTime = 0.5f;       // seconds over which the swing onto the target settles
        float swing = 0.6f;            // metres off the target when the swing starts, at 10 m
        float baseError = 0.03f;       // metres off the target once settled, at any range
        float errorPerMetre = 0.002f;  // and this much more per metre of range
        float errorPerSpeed = 0.05f;   // and this much more per metre per second of the target's speed
        float slipChance = 0.08f;      // a shot whose settled error is slipFactor times as large
        float slipFactor = 4.0f;
    };
    Settings settings;

    // A target has come into sight at `now` (game seconds).
    void noticed(double now, Random& random);
    // The aim for the next shot at a target this far away and moving this fast; `right` and `up` span the view.
    void nextShot(double now, float distance, float speed, const glm::vec3& right, const glm::vec3& up, Random& random);

    bool reacting(double now) const { return now < reactedAt_; }
    bool settled(double now) const { return now >= shotAt_ + settings.settleTime; }
    // Where the aim sits relative to the target now, metres.
    glm::vec3 offset(double now) const;

private:
    double reactedAt_ = 0.0;
    double shotAt_ = 0.0; // when the swing onto the target for the next shot began (never before the reaction)
    glm::vec3 swing_{0.0f};
    glm::vec3 rest_{0.0f};
};

} // namespace vellorin
