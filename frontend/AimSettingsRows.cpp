/*
 * Builds a settings panel's aim rows from the shared canvas widgets and keeps their texts equal to
 * the stored control settings. Start creates the rows once and keeps references only to the texts
 * that change. The setting buttons write to the preferences, flush them and refresh. Update
 * refreshes every frame too, so the component holds no copy of a setting that could go stale.
 * Without preferences the rows show the ControlSettings defaults and the setting buttons change
 * nothing.
 */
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

// Canvas units. The caption gets what these leave of the row, so widening them narrows the
// caption.
constexpr float stepWidth = 56.0f;
constexpr float valueWidth = 90.0f;
constexpr int stepSize = 28;

std::string percent(int value) { return std::to_string(value) + "%"; }

} // namespace

void AimSettingsRows::describe(Describe<AimSettingsRows>& d) {
    d.field<&AimSettingsRows::rowWidth>("rowWidth")
        .field<&AimSettingsRows::rowHeight>("rowHeight")
        .field<&AimSettingsRows::fontSize>("fontSize")
        .field<&AimSettingsRows::speedAt>("speedAt")
        .field<&AimSettingsRows::scopedAt>("scopedAt")
        .field<&AimSettingsRows::invertAt>("invertAt")
        .field<&AimSettingsRows::controlsButton>("controlsButton")
        .field<&AimSettingsRows::controlsAt>("controlsAt")
        .field<&AimSettingsRows::controlsWidth>("controlsWidth")
        .op<&AimSettingsRows::openControls>("openControls");
}

void AimSettingsRows::Start() {
    using namespace widgets;
    const float height = rowHeight - 8.0f;
    // The same sum as in buildSpeedRow, so the three captions line up; change both together.
    const float captionWidth = rowWidth - 2 * stepWidth - valueWidth - 40.0f;
    buildSpeedRow(speedAt, "AIM SPEED", false);
    buildSpeedRow(scopedAt, "SCOPED AIM", true);
    GameObject& row = panel(gameObject(), "InvertAimRow", invertAt, {rowWidth, height}, buttonColour);
    label(row, "InvertAimCaption", {-rowWidth / 2 + 16 + captionWidth / 2, 0.0f}, {captionWidth, height}, "INVERT AIM", fontSize);
    invert_ = Ref<Text>(&button(row, "InvertAimSwitch", {rowWidth / 2 - 80.0f, 0.0f}, {130.0f, height - 10.0f}, "",
                                [this] { toggleInvert(); }, fontSize));
    if (controlsButton)
        button(gameObject(), "ControlsButton", controlsAt, {controlsWidth > 0.0f ? controlsWidth : rowWidth, height},
               "CONTROLS", [this] { openControls(); }, fontSize);
    // The value texts were built empty, so they are filled now instead of at the next Update.
    refresh();
}

void AimSettingsRows::buildSpeedRow(glm::vec2 at, const char* caption, bool scoped) {
    using namespace widgets;
    const std::string name = scoped ? "ScopedAimSpeed" : "AimSpeed";
    const float height = rowHeight - 8.0f;
    // The 40 is a 16 margin on the left, 12 on the right and a gap of 12 before the buttons. A row
    // 380 wide leaves 380 - 112 - 90 - 40 = 138 for the caption.
    const float captionWidth = rowWidth - 2 * stepWidth - valueWidth - 40.0f;
    GameObject& row = panel(gameObject(), name + "Row", at, {rowWidth, height}, buttonColour);
    label(row, name + "Caption", {-rowWidth / 2 + 16 + captionWidth / 2, 0.0f}, {captionWidth, height}, caption, fontSize);
    // The controls are laid out leftwards from this edge. With a width of 380 it is 178: "+"
    // covers 122 to 178, the value 32 to 122 and "-" -24 to 32, while the caption ends at -36.
    const float right = rowWidth / 2 - 12.0f;
    // The flag is captured by value because the click comes long after this call has returned.
    button(row, name + "Faster", {right - stepWidth / 2, 0.0f}, {stepWidth, height - 10.0f}, "+",
           [this, scoped] { stepSpeed(scoped, +1); }, stepSize);
    Text& value = label(row, name + "Value", {right - stepWidth - valueWidth / 2, 0.0f}, {valueWidth, height}, "", fontSize,
                        TextAnchor::MiddleCenter);
    button(row, name + "Slower", {right - stepWidth - valueWidth - stepWidth / 2, 0.0f}, {stepWidth, height - 10.0f}, "-",
           [this, scoped] { stepSpeed(scoped, -1); }, stepSize);
    (scoped ? scopedSpeed_ : speed_) = Ref<Text>(&value);
}

void AimSettingsRows::Update() { refresh(); }

// The rows show what is stored, so a change made on another screen shows here too.
void AimSettingsRows::refresh() {
    const ControlSettings s = world().hasPrefs() ? ControlSettings::load(world().prefs()) : ControlSettings();
    // Each reference is tested because it is empty until Start has built its row.
    if (Text* t = speed_.get()) t->text = percent(s.aimSensitivity);
    if (Text* t = scopedSpeed_.get()) t->text = percent(s.scopedAimSensitivity);
    if (Text* t = invert_.get()) t->text = s.invertAim ? "ON" : "OFF";
}

// One step of the speed, `direction` -1 slower or +1 faster; the stored value keeps to its range.
void AimSettingsRows::stepSpeed(bool scoped, int direction) {
    if (!world().hasPrefs()) return;
    // The step starts from the stored value, not from the text on the row, so a change made
    // elsewhere is not lost.
    const ControlSettings s = ControlSettings::load(world().prefs());
    ControlSettings::setAimSensitivity(world().prefs(), scoped,
                                       (scoped ? s.scopedAimSensitivity : s.aimSensitivity) +
                                           direction * ControlSettings::sensitivityStep);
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
