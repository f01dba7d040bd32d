// Map panning on the object named "Map": the drag since the finger went down builds a momentum vector that
// slides the main camera (against the finger on x, with it on z) inside a rectangle; once a finger has been
// lifted the momentum decays every frame. Two fingers moving suspend panning until every finger is up, and
// two quick presses at one spot count as a double tap. Listens to the shared touch dispatcher.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Component.h"

namespace vellorin {

class TM : public Component {
public:
    static void describe(Describe<TM>& d);

    static constexpr float doubleTapSeconds = 0.3f;
    static constexpr float doubleTapPixels = 25.0f;
    static constexpr float decayRate = 3.0f;   // momentum decay factor per second
    static constexpr float panRate = 0.025f;   // world units per second per pixel of momentum

    glm::vec2 Previous{0.0f};
    glm::vec2 Current{0.0f};
    glm::vec2 Mag{0.0f}; // the drag since the finger went down, pixels
    float StartTime = 0.0f;
    bool FingerUp = false; // true from the first finger-up on
    // The camera's allowed local z (downside..upside) and x (leftside..rightside).
    float upside = 0.0f;
    float downside = 0.0f;
    float rightside = 0.0f;
    float leftside = 0.0f;
    bool zoom = false; // two fingers moving: no panning
    float _doubleTapTimeD = 0.0f;
    glm::vec3 temp{0.0f}; // pointer position at the last primary press
    bool dt = false;      // a double tap happened and nothing has moved since

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Begin1(int fingerID, glm::vec2 position);
    void Moved1(int fingerID, glm::vec2 position);
    void Ended1(int fingerID, glm::vec2 position);
    void Cancelled1(int fingerID, glm::vec2 position);
    void Stationary1(int fingerID, glm::vec2 position);

private:
    void watchFingers();
    void watchDoubleTap();
    void pan();
};

} // namespace vellorin
