// A touch area of the weapon controls: a screen rectangle that a finger (or the left mouse button, as
// finger 0 when no finger is down) presses, drags across and lets go of, and the button picture drawn over
// it. A finger belongs to the area it went down in until it lifts, wherever it wanders meanwhile.
//
// The state is read from the frame's input on the first query of each frame, so readers see the same
// answers whatever order the components run in.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/base/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

class TouchArea : public Component {
public:
    static void describe(Describe<TouchArea>& d);

    static constexpr float pressedScale = 1.1f; // a held button is drawn this much larger

    Rect area{0.0f, 0.0f, 0.1f, 0.1f}; // fractions of the screen width and height, origin top left
    bool square = false;               // the height is the width in pixels (round buttons on any screen)
    TextureRef buttonTexture;          // none: the area is invisible
    int guiDepth = 0;                  // lower is drawn on top

    // A finger went down inside the area this frame.
    bool pressed();
    // The area's finger lifted (or was cancelled) this frame.
    bool released();
    // A finger that went down inside the area is still down.
    bool held();
    // Pixels the area's finger moved this frame (right and up positive).
    glm::vec2 drag();
    // Where the finger is from the area's centre, -1 .. 1 on each axis at the edges (up positive); zero
    // while nothing holds the area.
    glm::vec2 direction();

    // The area on the screen in GUI pixels (origin top left).
    Rect guiRect() const;
    // Whether the button picture is drawn now: not while the game hides the buttons, nor while the bullet
    // camera's view is on.
    bool buttonShown() const;

    void OnGUI() override;

private:
    void refresh();
    void follow();
    void pickUp();
    void letGo();
    bool inside(glm::vec2 screenPoint) const;

    std::uint64_t seenFrame_ = ~std::uint64_t{0};
    bool tracking_ = false;
    bool byMouse_ = false;
    int finger_ = 0;
    glm::vec2 position_{0.0f}; // screen pixels, origin bottom left
    bool pressed_ = false;
    bool released_ = false;
    glm::vec2 drag_{0.0f};
};

} // namespace vellorin
