/*
 * Runs a screen on which keys are rebound and aim settings changed. The panel is built once, kept
 * hidden, and shown or hidden by Open and Close, which also switch the panel it was opened from. A
 * key button puts an action in listening_; Update then hands the frame's key presses to takeKey,
 * which stores the binding, and refresh rewrites the texts from the preferences. Escape is split
 * between two events: its press ends a listen in Update, and its release closes the screen in
 * LateUpdate, with swallowBack_ linking them.
 */
#include "frontend/ControlsScreen.h"

#include <string>

#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/AimSettingsRows.h"
#include "frontend/CanvasWidgets.h"

namespace vellorin {
namespace {

constexpr float columnX = 320.0f;
// Row i is centred at 195 - 52 * i, so the first three lie at 195, 143 and 91.
constexpr float keyRowTop = 195.0f;
constexpr float keyRowStep = 52.0f;
constexpr float keyRowWidth = 520.0f;

constexpr const char* mouseText =
    "Move the mouse to aim. Left button: fire. Right button: scope on / off. Wheel: zoom step. "
    "Hold Left Alt to free the pointer and click the on-screen buttons. Touch screens keep the on-screen controls.";
constexpr const char* padText =
    "Right stick: aim (faster held right out). Right trigger: fire. Left trigger or X: scope. "
    "Shoulders: zoom step. D-pad or left stick: move. Y: health kit. Start: pause. "
    "In menus: D-pad moves, A presses, B goes back.";

} // namespace

void ControlsScreen::describe(Describe<ControlsScreen>& d) {
    d.field<&ControlsScreen::hideWhileOpen>("hideWhileOpen")
        .op<&ControlsScreen::Open>("Open")
        .op<&ControlsScreen::Close>("Close")
        .op<&ControlsScreen::ResetKeys>("ResetKeys");
}

ControlsScreen* ControlsScreen::find(World& world) {
    GameObject* object = world.find("ControlsScreen");
    // Null both when no such object is found and when it lacks the component, so callers must test
    // the result.
    return object ? object->getComponent<ControlsScreen>() : nullptr;
}

void ControlsScreen::Start() {
    // Open may have come first and built the panel already; a second build would duplicate every
    // element.
    if (!panel_) build();
}

void ControlsScreen::build() {
    using namespace widgets;
    GameObject& panel = filling(gameObject(), objects::ControlsPanel);
    panel.addComponent<Image>().color = panelColour;
    label(panel, "ControlsTitle", {0.0f, 310.0f}, {800.0f, 70.0f}, "CONTROLS", 48, TextAnchor::MiddleCenter);
    buildKeys(panel);
    buildMouseAndPad(panel);
    button(panel, "ControlsBackButton", {0.0f, -318.0f}, {300.0f, 56.0f}, "BACK", [this] { Close(); }, 28);
    panel_ = Ref<GameObject>(&panel);
    // Hidden last, once all its pieces exist, so the screen starts closed.
    panel.setActive(false);
}

void ControlsScreen::buildKeys(GameObject& panel) {
    using namespace widgets;
    label(panel, "KeysHeader", {-columnX, 250.0f}, {keyRowWidth, 44.0f}, "KEYS", 30, TextAnchor::MiddleLeft, accentColour);
    for (int i = 0; i < controlActionCount; ++i) {
        const auto action = static_cast<ControlAction>(i);
        const std::string name = "Key" + std::to_string(i);
        GameObject& place = element(panel, name + "Place", {-columnX, keyRowTop - keyRowStep * static_cast<float>(i)},
                                    {keyRowWidth, keyRowStep - 6.0f});
        // Positions are relative to the row's own element: the caption covers -250 to -30 and the
        // key button 30 to 250 of a row reaching from -260 to 260.
        label(place, name + "Caption", {-keyRowWidth / 2 + 120.0f, 0.0f}, {220.0f, keyRowStep - 6.0f},
              std::string(actionLabel(action)), 22);
        // Stored at the action's own number, which is how refresh pairs each text with its key.
        keyTexts_[static_cast<std::size_t>(i)] = Ref<Text>(&button(
            place, name + "Button", {keyRowWidth / 2 - 120.0f, 0.0f}, {220.0f, keyRowStep - 10.0f}, "",
            [this, action] { listenFor(action); }, 22));
    }
    // One row step below the last key row, and 8 more, so it moves down when an action is added.
    button(panel, "ResetKeysButton", {-columnX, keyRowTop - keyRowStep * controlActionCount - 8.0f}, {300.0f, 50.0f},
           "RESET KEYS", [this] { ResetKeys(); }, 24);
}

void ControlsScreen::buildMouseAndPad(GameObject& panel) {
    using namespace widgets;
    label(panel, "MouseHeader", {columnX, 250.0f}, {keyRowWidth, 44.0f}, "MOUSE", 30, TextAnchor::MiddleLeft, accentColour);
    label(panel, "MouseText", {columnX, 178.0f}, {keyRowWidth, 100.0f}, mouseText, 18, TextAnchor::UpperLeft, quietColour);
    auto& rows = element(panel, "ControlsAimRows", {columnX, 20.0f}, {keyRowWidth, 200.0f}).addComponent<AimSettingsRows>();
    // This button would only lead back to the screen the rows are already on. AimSettingsRows
    // reads both fields in Start, so they must be set before it runs.
    rows.controlsButton = false;
    rows.rowWidth = keyRowWidth;
    label(panel, "PadHeader", {columnX, -78.0f}, {keyRowWidth, 44.0f}, "GAMEPAD", 30, TextAnchor::MiddleLeft, accentColour);
    padStatus_ = Ref<Text>(&label(panel, "PadStatus", {columnX, -114.0f}, {keyRowWidth, 30.0f}, "", 20));
    label(panel, "PadText", {columnX, -196.0f}, {keyRowWidth, 120.0f}, padText, 18, TextAnchor::UpperLeft, quietColour);
}

bool ControlsScreen::isOpen() const { return panel_ && panel_->activeSelf(); }

void ControlsScreen::Open() {
    // Lets another component open the screen before its Start has run.
    if (!panel_) build();
    showObject(hideWhileOpen, false);
    panel_->setActive(true);
    // A listen left from an earlier visit must not catch the first key pressed now.
    listening_.reset();
    refresh();
}

void ControlsScreen::Close() {
    // Without this test, closing a screen that is not open would still switch hideWhileOpen on.
    if (!isOpen()) return;
    panel_->setActive(false);
    listening_.reset();
    showObject(hideWhileOpen, true);
}

void ControlsScreen::ResetKeys() {
    if (!world().hasPrefs()) return;
    ControlSettings::resetKeys(world().prefs());
    world().prefs().flush();
    listening_.reset();
    refresh();
}

void ControlsScreen::listenFor(ControlAction action) {
    // Replaces an action already waiting, so only the last key button pressed is listened for.
    listening_ = action;
    refresh();
}

void ControlsScreen::Update() {
    if (!isOpen()) return;
    // Before refresh, so a new binding shows in the same frame.
    if (listening_) takeKey();
    refresh();
}

void ControlsScreen::takeKey() {
    const Input& input = Input::of(world());
    // Tested before the loop, so Escape cancels and is never offered as a binding. The press is
    // remembered because its release, perhaps frames later, would otherwise close the screen.
    if (input.GetKeyDown(KeyCode::Escape)) {
        listening_.reset();
        swallowBack_ = true;
        return;
    }
    // Code 0 is skipped. If several bindable keys go down in one frame, the lowest code wins. A
    // key that cannot be bound is passed over and the listen goes on.
    for (int i = 1; i < keyCodeCount; ++i) {
        const auto code = static_cast<KeyCode>(i);
        if (!input.GetKeyDown(code) || !bindable(code) || !world().hasPrefs()) continue;
        ControlSettings::bind(world().prefs(), *listening_, code);
        world().prefs().flush();
        listening_.reset();
        return;
    }
}

// After everyone's per-frame step, so the menus under the screen have seen that it was open.
void ControlsScreen::LateUpdate() {
    if (!isOpen() || !Input::of(world()).GetKeyUp(KeyCode::Escape)) return;
    if (swallowBack_) swallowBack_ = false;
    else Close();
}

void ControlsScreen::refresh() {
    const ControlSettings s = world().hasPrefs() ? ControlSettings::load(world().prefs()) : ControlSettings();
    for (int i = 0; i < controlActionCount; ++i) {
        Text* t = keyTexts_[static_cast<std::size_t>(i)].get();
        if (!t) continue;
        const auto action = static_cast<ControlAction>(i);
        // An empty listening_ equals no action, so every row then shows its key.
        t->text = listening_ == action ? "press a key..." : keyLabel(s.key(action));
    }
    if (Text* t = padStatus_.get()) {
        const auto& pads = Input::of(world()).gamepads;
        // Only the first controller is named, even when several are connected.
        t->text = pads.empty() ? "No game controller plugged in" : "Plugged in: " + pads.front();
    }
}

} // namespace vellorin
