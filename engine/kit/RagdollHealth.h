// The bullet kit's health for a figure: hit points that bullets take away and, when they run out, a death.
// The death plays the clip named for the death index if the figure has one; otherwise every rigid body of
// the figure goes limp (dynamic, animation off) and takes the killing bullet's velocity; a figure without
// rigid bodies topples over in the direction of the shot.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Component.h"

namespace vellorin {

class RagdollHealth : public Component {
public:
    static void describe(Describe<RagdollHealth>& d);

    int HP = 100;
    std::vector<std::string> DeadAnimations; // death clips by death index; optional
    float ToppleTime = 0.4f;                 // seconds a figure without bodies takes to fall over

    // `velocity` is the shot's push (direction × force); `deadIndex` picks the death clip.
    void ApplyDamage(int damage, const glm::vec3& velocity, int deadIndex);
    bool dead() const { return dead_; }

    void Update() override;

private:
    void die(const glm::vec3& velocity, int deadIndex);
    bool playDeathClip(int deadIndex);
    // False when the figure has no rigid body to let go.
    bool goLimp(const glm::vec3& velocity);
    void startTopple(const glm::vec3& velocity);

    bool dead_ = false;
    bool toppling_ = false;
    float toppled_ = 0.0f; // seconds into the fall
    glm::quat standing_{1, 0, 0, 0};
    glm::quat fallen_{1, 0, 0, 0};
};

} // namespace vellorin
