#include "frontend/AimSettingsRows.h"

#include <string>

#include "core/ControlSettings.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "frontend/CanvasWidgets.h"
#include "frontend/ControlsScreen.h"

namespace vellorin {
namespace {

constexpr float captionWidth = 170.0f;
constexpr float stepWidth = 56.0f;
constexpr float valueWidth = 90.0f;
constexpr int captionSize = 22;

std::string percent(int value) { return std::to_string(value) + "%"; }

} // namespace

void AimSettingsRows::describe(Describe<AimSettingsRows>& d) {
    d.field<&AimSettingsRows::controlsButton>("controlsButton").op<&AimSettingsRows::openControls>("openControls");
}

void AimSettingsRows::Start() {
    using namespace widgets;
    buildSpeedRow(1.5f * rowHeight, "AIM SPEED", false);
    buildSpeedRow(0.5f * rowHeight, "SCOPED AIM", true);
    GameObject& row = panel(gameObject(), "InvertAimRow", {0.0f, -0.5f * rowHeight}, {rowWidth, rowHeight - 8.0f}, buttonColour);
    label(row, "InvertAimCaption", {-rowWidth / 2 + 16 + captionWidth / 2, 0.0f}, {captionWidth, rowHeight - 8.0f},
          "INVERT AIM", captionSize);
    invert_ = Ref<Text>(&button(row, "InvertAimSwitch", {rowWidth / 2 - 80.0f, 0.0f}, {130.0f, rowHeight - 18.0f}, "",
                                [this] { toggleInvert(); }, captionSize));
    if (controlsButton)
        button(gameObject(), "ControlsButton", {0.0f, -1.5f * rowHeight}, {rowWidth, rowHeight - 8.0f}, "CONTROLS",
               [this] { openControls(); }, 28);
    refresh();
}

void AimSettingsRows::buildSpeedRow(float y, const char* caption, bool scoped) {
    using namespace widgets;
    const std::string name = scoped ? "ScopedAimSpeed" : "AimSpeed";
    GameObject& row = panel(gameObject(), name + "Row", {0.0f, y}, {rowWidth, rowHeight - 8.0f}, buttonColour);
    label(row, name + "Caption", {-rowWidth / 2 + 16 + captionWidth / 2, 0.0f}, {captionWidth, rowHeight - 8.0f}, caption,
          captionSize);
    const float right = rowWidth / 2 - 12.0f;
    button(row, name + "Faster", {right - stepWidth / 2, 0.0f}, {stepWidth, rowHeight - 18.0f}, "+",
           [this, scoped] { faster(scoped); }, 28);
    Text& value = label(row, name + "Value", {right - stepWidth - valueWidth / 2, 0.0f}, {valueWidth, rowHeight - 8.0f}, "",
                        captionSize, TextAnchor::MiddleCenter);
    button(row, name + "Slower", {right - stepWidth - valueWidth - stepWidth / 2, 0.0f}, {stepWidth, rowHeight - 18.0f}, "-",
           [this, scoped] { slower(scoped); }, 28);
    (scoped ? scopedSpeed_ : speed_) = Ref<Text>(&value);
}

void AimSettingsRows::Update() { refresh(); }

// The rows show what is stored, so a change made on another screen shows here too.
void AimSettingsRows::refresh() {
    const ControlSettings s = world().hasPrefs() ? ControlSettings::load(world().prefs()) : ControlSettings();
    if (Text* t = speed_.get()) t->text = percent(s.aimSensitivity);
    if (Text* t = scopedSpeed_.get()) t->text = percent(s.scopedAimSensitivity);
    if (Text* t = invert_.get()) t->text = s.invertAim ? "ON" : "OFF";
}

void AimSettingsRows::slower(bool scoped) {
    if (!world().hasPrefs()) return;
    const ControlSettings s = ControlSettings::load(world().prefs());
    ControlSettings::setAimSensitivity(world().prefs(), scoped,
                                       (scoped ? s.scopedAimSensitivity : s.aimSensitivity) - ControlSettings::sensitivityStep);
    world().prefs().flush();
    refresh();
}

void AimSettingsRows::faster(bool scoped) {
    if (!world().hasPrefs()) return;
    const ControlSettings s = ControlSettings::load(world().prefs());
    ControlSettings::setAimSensitivity(world().prefs(), scoped,
                                       (scoped ? s.scopedAimSensitivity : s.aimSensitivity) + ControlSettings::sensitivityStep);
    world().prefs().flush();
    refresh();
}

void AimSettingsRows::toggleInvert() {
    if (!world().hasPrefs()) return;
    ControlSettings::setInvertAim(world().prefs(), !ControlSettings::load(world().prefs()).invertAim);
    world().prefs().flush();
    refresh();
}

void AimSettingsRows::openControls() {
    if (ControlsScreen* screen = ControlsScreen::find(world())) screen->Open();
    else Log::error("AimSettingsRows on \"" + gameObject().name() + "\": this scene has no controls screen");
}

} // namespace vellorin
