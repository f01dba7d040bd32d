#include "app/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/Gun.h"
#include "engine/kit/KitRules.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace vellorin {
namespace {

constexpr float triggerDown = 0.5f, triggerUp = 0.3f;
constexpr float stickSide = 0.6f, stickCentre = 0.3f;
enum Direction { Up, Down, Left, Right };

std::size_t axisIndex(PadAxis axis) { return static_cast<std::size_t>(axis); }

// The left stick's direction among the four, -1 when it rests near the middle.
int directionOf(glm::vec2 stick, float beyond) {
    if (std::max(std::abs(stick.x), std::abs(stick.y)) < beyond) return -1;
    if (std::abs(stick.x) > std::abs(stick.y)) return stick.x < 0 ? Left : Right;
    return stick.y < 0 ? Up : Down;
}

} // namespace

DesktopControls::DesktopControls(World& world) : world_(world), input_(Input::of(world)) { input_.addHook(*this); }

DesktopControls::~DesktopControls() { input_.removeHook(*this); }

int DesktopControls::claim(std::int64_t owner) {
    auto free = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
    if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), std::nullopt);
    *free = owner;
    return static_cast<int>(free - fingers_.begin());
}

std::optional<int> DesktopControls::fingerOf(std::int64_t touch) const {
    const auto it = std::find(fingers_.begin(), fingers_.end(), std::optional<std::int64_t>(touch));
    if (it == fingers_.end()) return std::nullopt;
    return static_cast<int>(it - fingers_.begin());
}

// --- mouse, keys, touches ----------------------------------------------------------------------------------

void DesktopControls::mouseButton(int button, bool down, glm::vec2 point) {
    pointer_ = point;
    const bool aimButton = button == 0 || button == 1;
    const ControlAction action = button == 0 ? ControlAction::Fire : ControlAction::Scope;
    if (down && aimButton && aiming_ && !mouseFinger()) {
        if (mouseActions_.insert(button).second) hold(action, Source::Mouse, true);
        return;
    }
    if (!down && mouseActions_.erase(button)) {
        hold(action, Source::Mouse, false);
        return;
    }
    if (button != 0) {
        if (down) buttonsHeld_.insert(button);
        else buttonsHeld_.erase(button);
        input_.mouseButton(button, down, point);
        return;
    }
    if (down && !mouseFinger()) input_.touchDown(claim(mouseOwner), point);
    if (!down) fingerUp(mouseOwner, point);
}

void DesktopControls::mouseMove(glm::vec2 point, glm::vec2 moved) {
    if (const auto finger = mouseFinger()) {
        pointer_ = point;
        input_.touchMove(*finger, point);
    } else if (aiming_) {
        aimPending_ += moved; // a held mouse stays where it is; only its movement counts
    } else {
        pointer_ = point;
        input_.mouseMove(point);
    }
}

void DesktopControls::wheel(float notches) {
    if (notches == 0.0f || !std::isfinite(notches)) return;
    input_.scroll(notches);
    notchesPending_ += notches;
}

void DesktopControls::key(KeyCode code, bool down) {
    if (code == KeyCode::None) return;
    if (down == keysHeld_.contains(code)) return;
    if (down) keysHeld_.insert(code);
    else keysHeld_.erase(code);
    input_.key(code, down);
    if (code == KeyCode::LeftAlt) cursorFreed_ = down;
    // The action a key holds is the one it was bound to when it went down, whatever a rebinding did meanwhile.
    if (down) {
        if (const auto action = settings_.actionOf(code)) {
            keyActions_[code] = *action;
            hold(*action, Source::Key, true);
        }
    } else if (const auto it = keyActions_.find(code); it != keyActions_.end()) {
        hold(it->second, Source::Key, false);
        keyActions_.erase(it);
    }
}

void DesktopControls::fingerDown(std::int64_t touch, glm::vec2 point) {
    if (const auto finger = fingerOf(touch)) input_.touchMove(*finger, point);
    else input_.touchDown(claim(touch), point);
}

void DesktopControls::fingerMove(std::int64_t touch, glm::vec2 point) {
    if (const auto finger = fingerOf(touch)) input_.touchMove(*finger, point);
}

void DesktopControls::fingerUp(std::int64_t touch, glm::vec2 point) {
    const auto finger = fingerOf(touch);
    if (!finger) return;
    input_.touchUp(*finger, point);
    fingers_[static_cast<std::size_t>(*finger)].reset();
}

void DesktopControls::releaseAll() {
    for (std::size_t finger = 0; finger < fingers_.size(); ++finger)
        if (fingers_[finger]) input_.touchCancel(static_cast<int>(finger));
    fingers_.clear();
    for (int button : buttonsHeld_) input_.mouseButton(button, false, pointer_);
    buttonsHeld_.clear();
    for (const auto& [code, action] : keyActions_) hold(action, Source::Key, false);
    keyActions_.clear();
    for (KeyCode code : keysHeld_) input_.key(code, false);
    keysHeld_.clear();
    for (int button : mouseActions_) hold(button == 0 ? ControlAction::Fire : ControlAction::Scope, Source::Mouse, false);
    mouseActions_.clear();
    for (auto& [id, pad] : pads_) {
        for (PadButton button : std::set<PadButton>(pad.held)) padButton(id, button, false);
        for (int axis = 0; axis < static_cast<int>(PadAxis::Count); ++axis) padAxis(id, static_cast<PadAxis>(axis), 0.0f);
    }
    cursorFreed_ = false;
}

// --- actions -----------------------------------------------------------------------------------------------

// An action is held while any control of any source holds it; only the changes of that are queued.
void DesktopControls::hold(ControlAction action, Source source, bool down) {
    const auto held = [this, action] {
        return std::any_of(holders_.begin(), holders_.end(),
                           [action](const auto& entry) { return entry.first.first == action && entry.second > 0; });
    };
    const bool before = held();
    int& count = holders_[{action, source}];
    count = std::max(count + (down ? 1 : -1), 0);
    if (held() != before) changes_.push_back({action, !before});
}

// One change per action and frame, so a press and release between two frames is still seen as a press.
void DesktopControls::applyChanges() {
    std::set<ControlAction> changed;
    std::deque<Change> later;
    for (const Change& change : changes_) {
        if (!changed.insert(change.action).second) {
            later.push_back(change);
            continue;
        }
        input_.holdButton(buttonName(change.action), change.down);
        if (change.down) act(change.action);
    }
    changes_ = std::move(later);
}

void DesktopControls::act(ControlAction action) {
    switch (action) {
    case ControlAction::Fire: pressFire(); break;
    case ControlAction::Scope: toggleScope(); break;
    case ControlAction::ZoomIn: stepZoom(1.0f); break;
    case ControlAction::ZoomOut: stepZoom(-1.0f); break;
    default: break; // the game reads the other actions from their buttons
    }
}

bool DesktopControls::aimingNow() const {
    if (cursorFreed_) return false;
    GameObject* player = world_.find("Player");
    if (!player || !player->getComponent<FPSInputController>()) return false;
    if (const auto hidden = KitRules::current().buttonsHidden; hidden && hidden(world_)) return false;
    if (GameObject* action = world_.find("ActionCamera"))
        if (auto* camera = action->getComponent<Camera>(); camera && camera->enabled()) return false;
    return true;
}

void DesktopControls::beforeSample(World& world, Input&) {
    if (world.hasPrefs()) settings_ = ControlSettings::load(world.prefs());
    const bool wasAiming = aiming_;
    aiming_ = aimingNow();
    if (aiming_ && !wasAiming) {
        if (Selectable* focused = focus_.get()) focused->focused = false;
        focus_ = {};
    }
    applyChanges();
    if (notchesPending_ != 0.0f) notchesPending_ = stepZoomSlider(notchesPending_);
    if (aiming_) {
        input_.addAim(aimPending_ * aimScale());
        aimWithSticks(world.time().unscaledDeltaTime);
    }
    aimPending_ = {0.0f, 0.0f};
    if (!aiming_) {
        for (int direction : focusMoves_) moveFocus(direction);
        for (; focusPresses_ > 0; --focusPresses_) pressFocus();
    }
    focusMoves_.clear();
    focusPresses_ = 0;
}

// Through the scope the scoped setting applies (the rifle's zoom slows the aim further on its own).
glm::vec2 DesktopControls::aimScale() const {
    const float percent = static_cast<float>(Gun::gunIsZoomed ? settings_.scopedAimSensitivity : settings_.aimSensitivity);
    const float s = percent / 100.0f;
    return {s, settings_.invertAim ? -s : s};
}

// --- zoom and fire -----------------------------------------------------------------------------------------

namespace {

Slider* zoomSlider(World& world) {
    GameObject* object = world.find(DesktopControls::zoomSliderName);
    Slider* slider = object ? object->getComponent<Slider>() : nullptr;
    return slider && slider->isActiveAndEnabled() && slider->interactable ? slider : nullptr;
}

} // namespace

// The scope comes up at the zoom step it was left at and goes down to no zoom.
void DesktopControls::toggleScope() {
    Slider* slider = zoomSlider(world_);
    if (!slider) return;
    if (slider->value() > slider->minValue) {
        lastScopeStep_ = slider->value();
        slider->setValue(slider->minValue);
    } else {
        slider->setValue(std::clamp(lastScopeStep_, slider->minValue, slider->maxValue));
    }
}

void DesktopControls::stepZoom(float steps) {
    if (Slider* slider = zoomSlider(world_)) slider->setValue(slider->value() + (slider->wholeNumbers ? steps : steps * (slider->maxValue - slider->minValue) / 10.0f));
}

// A notch is one whole step of a whole-number slider (a zoom step of the HUD's), a tenth of any other's range.
// Fine-grained wheels send parts of notches: those add up until they make a whole step.
float DesktopControls::stepZoomSlider(float notches) {
    Slider* slider = zoomSlider(world_);
    if (!slider) return 0.0f;
    if (!slider->wholeNumbers) {
        slider->setValue(slider->value() + notches * (slider->maxValue - slider->minValue) / 10.0f);
        return 0.0f;
    }
    const float steps = std::trunc(notches);
    if (steps != 0.0f) slider->setValue(slider->value() + steps);
    return notches - steps;
}

void DesktopControls::pressFire() {
    std::vector<Ref<Component>> controllers;
    for (const auto& object : world_.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& c : object->components())
            if (c->enabled() && c->type().op(fireOperation)) controllers.emplace_back(c.get());
    }
    // Found first and pressed after, so what a press changes in the scene cannot upset the search.
    for (const Ref<Component>& c : controllers)
        if (c && c->isActiveAndEnabled()) c->type().op(fireOperation)->call(*c, {});
}

// --- game controllers --------------------------------------------------------------------------------------

void DesktopControls::padAdded(std::int32_t pad, std::string name) {
    pads_[pad].name = std::move(name);
    input_.gamepads.clear();
    for (const auto& [id, p] : pads_) input_.gamepads.push_back(p.name);
}

void DesktopControls::padRemoved(std::int32_t pad) {
    if (!pads_.contains(pad)) return;
    Pad& p = pads_[pad];
    for (PadButton button : std::set<PadButton>(p.held)) padButton(pad, button, false);
    for (int axis = 0; axis < static_cast<int>(PadAxis::Count); ++axis) padAxis(pad, static_cast<PadAxis>(axis), 0.0f);
    pads_.erase(pad);
    input_.gamepads.clear();
    for (const auto& [id, left] : pads_) input_.gamepads.push_back(left.name);
}

// A controller whose arrival went unseen (plugged in before the window could tell) is taken as it speaks.
DesktopControls::Pad& DesktopControls::padOf(std::int32_t pad) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) {
        it = pads_.emplace(pad, Pad{}).first;
        it->second.name = "game controller";
    }
    return it->second;
}

void DesktopControls::padButton(std::int32_t pad, PadButton button, bool down) {
    Pad& p = padOf(pad);
    if (down == p.held.contains(button)) return;
    if (down) p.held.insert(button);
    else p.held.erase(button);
    padPlayButton(button, down);
    if (down && !aiming_) padMenuButton(button);
}

void DesktopControls::padPlayButton(PadButton button, bool down) {
    switch (button) {
    case PadButton::LeftShoulder: hold(ControlAction::ZoomOut, Source::Pad, down); break;
    case PadButton::RightShoulder: hold(ControlAction::ZoomIn, Source::Pad, down); break;
    case PadButton::Y: hold(ControlAction::HealthKit, Source::Pad, down); break;
    case PadButton::X: hold(ControlAction::Scope, Source::Pad, down); break;
    case PadButton::Start:
    case PadButton::Back: hold(ControlAction::Pause, Source::Pad, down); break;
    case PadButton::B: key(KeyCode::Escape, down); break;
    case PadButton::DpadLeft: hold(ControlAction::MoveLeft, Source::Pad, down && aiming_); break;
    case PadButton::DpadRight: hold(ControlAction::MoveRight, Source::Pad, down && aiming_); break;
    default: break;
    }
}

void DesktopControls::padMenuButton(PadButton button) {
    switch (button) {
    case PadButton::A: ++focusPresses_; break;
    case PadButton::DpadUp: focusMoves_.push_back(Up); break;
    case PadButton::DpadDown: focusMoves_.push_back(Down); break;
    case PadButton::DpadLeft: focusMoves_.push_back(Left); break;
    case PadButton::DpadRight: focusMoves_.push_back(Right); break;
    default: break;
    }
}

void DesktopControls::padAxis(std::int32_t pad, PadAxis axis, float value) {
    Pad& p = padOf(pad);
    if (!std::isfinite(value)) value = 0.0f;
    p.axes[axisIndex(axis)] = std::clamp(value, -1.0f, 1.0f);
    switch (axis) {
    case PadAxis::LeftTrigger: padTrigger(p, false, value); break;
    case PadAxis::RightTrigger: padTrigger(p, true, value); break;
    case PadAxis::LeftX:
    case PadAxis::LeftY:
        padStickSide(p);
        padMenuStick(p);
        break;
    default: break;
    }
}

void DesktopControls::padTrigger(Pad& pad, bool right, float value) {
    bool& pulled = right ? pad.rightTrigger : pad.leftTrigger;
    const bool now = pulled ? value > triggerUp : value > triggerDown;
    if (now == pulled) return;
    pulled = now;
    hold(right ? ControlAction::Fire : ControlAction::Scope, Source::Pad, now);
}

// The left stick pushed to a side holds that side move, like the D-pad.
void DesktopControls::padStickSide(Pad& pad) {
    const float x = pad.axes[axisIndex(PadAxis::LeftX)];
    const int side = pad.stickSide != 0 ? (std::abs(x) > stickCentre ? (x < 0 ? -1 : 1) : 0)
                                        : (std::abs(x) > stickSide ? (x < 0 ? -1 : 1) : 0);
    if (side == pad.stickSide) return;
    if (pad.stickSide != 0) hold(pad.stickSide < 0 ? ControlAction::MoveLeft : ControlAction::MoveRight, Source::Stick, false);
    pad.stickSide = aiming_ ? side : 0;
    if (pad.stickSide != 0) hold(pad.stickSide < 0 ? ControlAction::MoveLeft : ControlAction::MoveRight, Source::Stick, true);
}

// In menus the left stick moves the focus a button per push.
void DesktopControls::padMenuStick(Pad& pad) {
    const glm::vec2 stick{pad.axes[axisIndex(PadAxis::LeftX)], pad.axes[axisIndex(PadAxis::LeftY)]};
    const int direction = directionOf(stick, pad.menuDirection < 0 ? stickSide : stickCentre);
    if (direction == pad.menuDirection) return;
    pad.menuDirection = direction;
    if (direction >= 0 && !aiming_) focusMoves_.push_back(direction);
}

// The right stick turns the view: nothing inside the dead zone, then gently (the square of the push) for fine
// aim, faster the longer it is held right out.
void DesktopControls::aimWithSticks(float seconds) {
    glm::vec2 stick{0.0f};
    for (const auto& [id, pad] : pads_) stick += glm::vec2(pad.axes[axisIndex(PadAxis::RightX)], pad.axes[axisIndex(PadAxis::RightY)]);
    const float length = glm::length(stick);
    if (length <= stickDeadZone || !(seconds > 0.0f)) {
        stickFullFor_ = 0.0f;
        return;
    }
    const float push = std::min((length - stickDeadZone) / (1.0f - stickDeadZone), 1.0f);
    stickFullFor_ = push > 0.95f ? stickFullFor_ + seconds : 0.0f;
    const float boost = 1.0f + (stickBoost - 1.0f) * std::clamp((stickFullFor_ - stickBoostAfter) / 0.5f, 0.0f, 1.0f);
    const glm::vec2 way = stick / length;
    const glm::vec2 pixels = glm::vec2(way.x, -way.y) * (push * push * stickSpeed * boost * seconds); // stick down is positive
    input_.addAim(pixels * aimScale());
}

// --- menu focus --------------------------------------------------------------------------------------------

namespace {

struct Target {
    Selectable* button;
    glm::vec2 centre; // GUI pixels, origin top left
    int layer;        // the sorting order of its canvas
};

int layerOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* canvas = t->gameObject().getComponent<Canvas>()) return canvas->sortingOrder;
    return 0;
}

// The buttons and sliders of the topmost canvas that has any: a screen opened over another takes the focus to
// itself.
std::vector<Target> focusTargets(World& world) {
    std::vector<Target> targets;
    UiSystem& ui = UiSystem::of(world);
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        Selectable* button = object->getComponent<Button>();
        if (!button) button = object->getComponent<Slider>();
        if (!button || !button->isActiveAndEnabled() || !button->interactable) continue;
        if (const auto rect = ui.guiRect(*object); rect && rect->width > 0 && rect->height > 0)
            targets.push_back({button, rect->center(), layerOf(*object)});
    }
    if (targets.empty()) return targets;
    const int top = std::max_element(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
                        return a.layer < b.layer;
                    })->layer;
    std::erase_if(targets, [top](const Target& t) { return t.layer != top; });
    return targets;
}

} // namespace

// The next button in the pushed direction, the one nearest along it and least off to the side; with no focus
// yet, the top one (leftmost of a row).
void DesktopControls::moveFocus(int direction) {
    Selectable* current = focus_.get();
    // Left and right on a focused slider move its value, a tenth of its range (or one whole step) a push.
    if (auto* slider = dynamic_cast<Slider*>(current); slider && slider->isActiveAndEnabled() && (direction == Left || direction == Right)) {
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
        slider->setValue(slider->value() + (direction == Right ? step : -step));
        return;
    }
    const std::vector<Target> targets = focusTargets(world_);
    if (targets.empty()) return;
    const auto here = std::find_if(targets.begin(), targets.end(), [current](const Target& t) { return t.button == current; });
    const Target* next = nullptr;
    if (here == targets.end()) {
        next = &*std::min_element(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
            return a.centre.y != b.centre.y ? a.centre.y < b.centre.y : a.centre.x < b.centre.x;
        });
    } else {
        static constexpr glm::vec2 ways[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        const glm::vec2 way = ways[direction];
        float best = std::numeric_limits<float>::max();
        for (const Target& t : targets) {
            const glm::vec2 d = t.centre - here->centre;
            const float along = glm::dot(d, way);
            if (along <= 1.0f) continue;
            const float score = along + 2.0f * std::abs(glm::dot(d, glm::vec2(way.y, way.x)));
            if (score < best) best = score, next = &t;
        }
    }
    if (!next) return;
    if (current) current->focused = false;
    next->button->focused = true;
    focus_ = Ref<Selectable>(next->button);
}

// A press of the focused button is a tap in its middle, so it does just what a finger would.
void DesktopControls::pressFocus() {
    Selectable* button = focus_.get();
    if (!button || !button->isActiveAndEnabled()) return;
    const auto rect = UiSystem::of(world_).guiRect(button->gameObject());
    if (!rect) return;
    const glm::vec2 at{rect->center().x, static_cast<float>(world_.screen().height) - rect->center().y};
    const int finger = claim(padOwner);
    input_.touchDown(finger, at);
    input_.touchUp(finger, at);
    fingers_[static_cast<std::size_t>(finger)].reset();
}

} // namespace vellorin
