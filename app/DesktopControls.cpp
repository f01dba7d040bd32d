#include "app/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/ui/Slider.h"

namespace vellorin {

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

void DesktopControls::mouseButton(int button, bool down, glm::vec2 point) {
    pointer_ = point;
    if (button != 0) {
        if (down) buttonsHeld_.insert(button);
        else buttonsHeld_.erase(button);
        input_.mouseButton(button, down, point);
        return;
    }
    if (down && !mouseFinger()) input_.touchDown(claim(mouseOwner), point);
    if (!down) fingerUp(mouseOwner, point);
}

void DesktopControls::mouseMove(glm::vec2 point) {
    pointer_ = point;
    if (const auto finger = mouseFinger()) input_.touchMove(*finger, point);
    else input_.mouseMove(point);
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
    if (code == KeyCode::Space && down) ++firesPending_;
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
    for (KeyCode code : keysHeld_) input_.key(code, false);
    keysHeld_.clear();
}

void DesktopControls::beforeSample(World&, Input&) {
    if (notchesPending_ != 0.0f) notchesPending_ = stepZoomSlider(notchesPending_);
    for (; firesPending_ > 0; --firesPending_) pressFire();
}

// A notch is one whole step of a whole-number slider (a zoom step of the HUD's), a tenth of any other's range.
// Fine-grained wheels send parts of notches: those add up until they make a whole step.
float DesktopControls::stepZoomSlider(float notches) {
    GameObject* object = world_.find(zoomSliderName);
    Slider* slider = object ? object->getComponent<Slider>() : nullptr;
    if (!slider || !slider->isActiveAndEnabled() || !slider->interactable) return 0.0f;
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

} // namespace vellorin
