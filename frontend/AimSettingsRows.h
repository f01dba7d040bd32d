// The aim rows of a settings panel: how fast the mouse and a controller's stick aim out of the scope and
// through it, whether up and down are swapped, and (in the main settings) the way to the controls screen.
// The rows are built under this component's element when it first runs, each where the scene places it (by
// default a column); each change is stored and saved at once and takes effect on the next frame.
#pragma once

#include <glm/vec2.hpp>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Text;

class AimSettingsRows : public Component {
public:
    static void describe(Describe<AimSettingsRows>& d);

    // Canvas units. A row is rowHeight apart from the next in the default column and a little less tall.
    float rowWidth = 380.0f;
    float rowHeight = 62.0f;
    int fontSize = 22;
    glm::vec2 speedAt{0.0f, 1.5f * 62.0f};
    glm::vec2 scopedAt{0.0f, 0.5f * 62.0f};
    glm::vec2 invertAt{0.0f, -0.5f * 62.0f};
    bool controlsButton = true; // a button that opens the controls screen
    glm::vec2 controlsAt{0.0f, -1.5f * 62.0f};
    float controlsWidth = 0.0f; // 0: as wide as a row

    void Start() override;
    void Update() override;

    // Operations of the rows' buttons.
    void stepSpeed(bool scoped, int direction);
    void toggleInvert();
    void openControls();

private:
    void buildSpeedRow(glm::vec2 at, const char* caption, bool scoped);
    void refresh();

    Ref<Text> speed_, scopedSpeed_, invert_;
};

} // namespace vellorin
