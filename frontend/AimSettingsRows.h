// The aim rows of a settings panel: how fast the mouse and a controller's stick aim out of the scope and
// through it, whether up and down are swapped, and (in the main settings) the way to the controls screen.
// The rows are built under this component's element when it first runs; each change is stored and saved at
// once and takes effect on the next frame.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Text;

class AimSettingsRows : public Component {
public:
    static void describe(Describe<AimSettingsRows>& d);

    static constexpr float rowHeight = 62.0f; // canvas units
    static constexpr float rowWidth = 380.0f;

    bool controlsButton = true; // a last row that opens the controls screen

    void Start() override;
    void Update() override;

    // Operations of the rows' buttons.
    void slower(bool scoped);
    void faster(bool scoped);
    void toggleInvert();
    void openControls();

private:
    void buildSpeedRow(float y, const char* caption, bool scoped);
    void refresh();

    Ref<Text> speed_, scopedSpeed_, invert_;
};

} // namespace vellorin
