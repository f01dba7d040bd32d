// Turns the bullet camera toward its target after everything else has moved in the frame: straight at it,
// or smoothly, a share of frame time × damping of the way each frame. The hit receiver sets the target (the
// struck figure); two seconds after the camera first runs the target is let go. Once the camera has left the
// bullet it is given the victim's middle to watch, then the body he leaves: with no target left it turns there
// in real time, so the kill stays framed while the figure falls instead of the view resting on whatever lay
// behind the head.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class smoothlookAtCS : public Component {
public:
    static void describe(Describe<smoothlookAtCS>& d);

    static constexpr float targetSeconds = 2.0f;
    static constexpr float watchTurnRate = 3.0f; // share of the way per real second towards the watched point

    Ref<GameObject> target;
    float damping = 1.0f;
    bool smooth = true;

    void Start() override;
    void LateUpdate() override;

    void targetDestroy() { target = nullptr; }
    void watch(const glm::vec3& point) { watched_ = point; }
    const std::optional<glm::vec3>& watched() const { return watched_; }

private:
    void turnTowards(const glm::vec3& point, float share);

    std::optional<glm::vec3> watched_;
};

} // namespace vellorin
