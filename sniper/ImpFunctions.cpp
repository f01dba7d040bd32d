// Zoom slider and read-out, health and armour texts, and the stop of the scripted vehicles.
#include "sniper/ImpFunctions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "ads/adsManager.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/kit/Gun.h"
#include "engine/kit/GunHanddle.h"
#include "engine/kit/PathMover.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace vellorin {
namespace {

constexpr int firstZoomStep = 1;
constexpr int lastSharedZoomStep = 11;
constexpr int topZoomStep = 12; // only the strongest scope (gun 4) has it, at the slider's top
constexpr int strongestScopeGun = 4;

template <class T>
Ref<T> componentOn(GameObject* object) {
    return object ? Ref<T>(object->getComponent<T>()) : Ref<T>();
}

// The armour count shown for the equipped armour; none for an unknown entry (the scene's text stays).
const char* armourCount(int armour) {
    switch (armour) {
    case 0: return "3";
    case 1: return "4";
    case 2:
    case 3: return "5";
    case 4: return "6";
    default: return nullptr;
    }
}

} // namespace

void ImpFunctions::describe(Describe<ImpFunctions>& d) {
    d.needsObjectNamed(objects::LowHealthSound)
        .needsObjectNamed(objects::Slider)
        .needsObjectNamed(objects::Player)
        .needsObjectNamed(objects::ZoomValueText)
        .needsObjectNamed(objects::HealthBar)
        .needsObjectNamed(objects::HealthText)
        .needsObjectNamed(objects::LeftArrow)
        .needsObjectNamed(objects::RightArrow)
        .needsObjectNamed(objects::LeftGlow)
        .needsObjectNamed(objects::RightGlow);
    d.field<&ImpFunctions::armourHealthText>("armourHealthText")
        .field<&ImpFunctions::isZoomIn>("isZoomIn")
        .field<&ImpFunctions::isZoomOut>("isZoomOut")
        .op<&ImpFunctions::sliderMoved>("sliderMoved")
        .op<&ImpFunctions::FirstFireDone>("FirstFireDone")
        .op<&ImpFunctions::StopTheVehicles>("StopTheVehicles")
        .op<&ImpFunctions::callrespwaning>("callrespwaning");
}

void ImpFunctions::report(unsigned flag, const std::string& message) {
    if (!reported_.first(flag)) return;
    Log::error("ImpFunctions on \"" + gameObject().name() + "\": " + message);
}

// ---- Rounding and the read-out form ----

double ImpFunctions::Round(double value, int digits) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, std::clamp(digits, 0, 15));
    const double scaled = value * scale;
    double whole = std::floor(scaled);
    const double rest = scaled - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return whole / scale;
}

std::string ImpFunctions::shortest(double value) {
    // The HUD shows single-precision figures: 110.00000000000001 reads "110", 2.2 reads "2.2".
    const float figure = static_cast<float>(value) + 0.0f; // + 0 turns -0 into 0
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), figure);
    if (error != std::errc()) return "0";
    return std::string(digits.data(), end);
}

// ---- Start and look-ups ----

void ImpFunctions::Start() {
    instance = Ref<ImpFunctions>(this);
    if (adsManager* ads = adsManager::Instance(world())) {
        ads->hideBanner();
        ads->HideRectBanner();
    }
    lookUp();
    // The heartbeat starts only if the mission begins with the player already low (and the sound on).
    setAudioEnabled(world().find(objects::LowHealthSound), lowHealthLoopWanted(world(), meterScale(healthBar)));
}

void ImpFunctions::callrespwaning() { lookUp(); }

void ImpFunctions::lookUp() {
    World& w = world();
    HoMovers.clear();
    for (GameObject* mover : w.findAllWithTag(tags::HoMover)) HoMovers.emplace_back(mover);
    findRifle();

    zoomSlider = componentOn<Slider>(w.find(objects::Slider));
    if (zoomSlider) prevSliderValue = static_cast<int>(zoomSlider->value());
    else report(NoSlider, "no active \"Slider\" with a Slider; zoomSlider is empty and the zoom does nothing");

    gunHanddle = componentOn<GunHanddle>(w.find(objects::Player));
    if (!gunHanddle) report(NoHolder, "no active \"Player\" with a GunHanddle; gunHanddle is empty, no scope");

    ZoomLevel = componentOn<Text>(w.find(objects::ZoomValueText));
    if (!ZoomLevel) report(NoZoomText, "no active \"ZoomValueText\" with a Text; ZoomLevel shows nothing");

    gunEquipped_ = w.hasPrefs() ? w.prefs().getInt(prefkeys::GunEquipped) : 0;
    if (gunEquipped_ < 0 || gunEquipped_ > strongestScopeGun)
        report(BadGun, "stored GunEquipped " + std::to_string(gunEquipped_) + " is no gun; zoomDivisor stays 4");
    zoomDivisor = gunEquipped_ == strongestScopeGun ? 3.0f : 4.0f;

    healthBar = Ref<GameObject>(w.find(objects::HealthBar));
    healthText = componentOn<Text>(w.find(objects::HealthText));
    if (!healthBar) report(NoHealthBar, "no active \"HealthBar\"; healthBar is empty, no health shown");
    if (!healthText) report(NoHealthText, "no active \"HealthText\" with a Text; healthText shows nothing");
    if (healthBar) setText(healthText, shortest(Round(meterScale(healthBar), 1) * 100.0) + "%");

    const int armour = w.hasPrefs() ? w.prefs().getInt(prefkeys::ArmourEquipped) : -1;
    if (const char* count = armourCount(armour)) setText(armourHealthText, count);

    leftArrow = Ref<GameObject>(w.find(objects::LeftArrow));
    RightArrow = Ref<GameObject>(w.find(objects::RightArrow));
    leftGlow = Ref<GameObject>(w.find(objects::LeftGlow));
    RightGlow = Ref<GameObject>(w.find(objects::RightGlow));
    if (!leftArrow || !RightArrow || !leftGlow || !RightGlow)
        report(NoArrow, "one of \"LeftArrow\", \"RightArrow\", \"LeftGlow\", \"RightGlow\" is not active; "
                        "leftArrow, RightArrow, leftGlow or RightGlow stays empty");
}

void ImpFunctions::findRifle() {
    gunActive = Ref<GameObject>(world().findWithTag(tags::Gun));
    gunScript = componentOn<Gun>(gunActive.get());
    if (!gunScript) report(NoRifle, "no active object tagged \"gun\" with a Gun; gunScript is empty, no zoom steps");
}

// ---- Each frame ----

void ImpFunctions::Update() {
    leaveScopeAtMissionEnd();
    if (Input::of(world()).GetKeyUp(KeyCode::W)) sliderMoved();
    if (healthBar) {
        const float scale = meterScale(healthBar);
        const int percent = std::isfinite(scale) ? static_cast<int>(scale * 100.0f) : 0;
        setText(healthText, std::to_string(percent) + "%");
    }
}

// The result screens are not looked at through a scope. The scope goes off first so that the slider's own
// event, fired by the reset, finds nothing left to toggle; repeating this is harmless.
void ImpFunctions::leaveScopeAtMissionEnd() {
    if (!GameController::isMissionComplete && !GameController::isGameOver) return;
    if (!Gun::gunIsZoomed) return;
    leaveScope();
    if (zoomSlider) zoomSlider->setValue(0.0f);
}

// ---- The slider ----

void ImpFunctions::sliderMoved() {
    if (!zoomSlider) {
        report(NoSlider, "no active \"Slider\" with a Slider; zoomSlider is empty and the zoom does nothing");
        return;
    }
    const float value = zoomSlider->value();
    if (value > 0.0f && isZoomIn) enterScope();
    if (value == 0.0f && isZoomOut) leaveScope();
    setZoomStep(value);
    setText(ZoomLevel, shortest(Round(value / zoomDivisor, 1)) + "x");
}

Gun* ImpFunctions::currentGun() const { return gunHanddle ? gunHanddle->current() : nullptr; }

// Others (pause, respawn) also switch the scope off directly; the holder's toggle is used only when it
// really changes the view, so the slider and the scope never end up out of step.
void ImpFunctions::enterScope() {
    if (Gun* gun = currentGun(); gun && !gun->Zooming) gunHanddle->Zoom();
    isZoomIn = false;
    isZoomOut = true;
    showArrows(false); // no side moves while scoped
}

void ImpFunctions::leaveScope() {
    if (Gun* gun = currentGun(); gun && gun->Zooming) gunHanddle->Zoom();
    isZoomIn = true;
    isZoomOut = false;
    showArrows(true);
}

void ImpFunctions::showArrows(bool visible) {
    for (const Ref<GameObject>& arrow : {leftArrow, RightArrow, leftGlow, RightGlow}) showObject(arrow, visible);
}

// Whole slider values pick the zoom steps 1 to 11; 12 is a step of the strongest scope only.
void ImpFunctions::setZoomStep(float value) {
    if (!gunScript) findRifle();
    if (!gunScript) return;
    for (int step = firstZoomStep; step <= lastSharedZoomStep; ++step)
        if (value >= static_cast<float>(step) && value < static_cast<float>(step + 1)) gunScript->IndexZoom = step;
    if (value == static_cast<float>(topZoomStep) && gunEquipped_ == strongestScopeGun)
        gunScript->IndexZoom = topZoomStep;
}

// ---- The scripted vehicles ----

void ImpFunctions::FirstFireDone() { invoke("StopTheVehicles", stopVehiclesDelay); }

void ImpFunctions::StopTheVehicles() {
    for (const Ref<GameObject>& object : HoMovers) {
        if (!object) continue;
        if (auto* mover = object->getComponent<PathMover>()) {
            mover->speed = 0.0f;
            mover->destroy();
        }
    }
    if (GameObject* driver = world().find(objects::DrivingSoldier)) driver->destroy();
}

} // namespace vellorin
