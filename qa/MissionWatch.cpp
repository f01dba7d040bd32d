#include "qa/MissionWatch.h"

#include <cstdio>

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/TouchArea.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

} // namespace

MissionWatch& MissionWatch::of(World& world) {
    if (auto* existing = world.service<MissionWatch>()) return *existing;
    return world.addService(std::make_unique<MissionWatch>(world));
}

MissionWatch::MissionWatch(World& world) : world_(world), input_(Input::of(world)) {
    input_.addHook(*this);
    sceneLoaded(world); // a scene loaded before the watch was asked for counts too
}

MissionWatch::~MissionWatch() { input_.removeHook(*this); }

// A new mission starts a new score; any other scene (the menus after a result) keeps the last one.
void MissionWatch::sceneLoaded(World& world) {
    controller_ = {};
    GameController* found = nullptr;
    // Inactive objects count: a mission may switch its controller on only after an intro.
    for (const auto& object : world.objects()) {
        if (object->destroyPending()) continue;
        if ((found = object->getComponent<GameController>())) break;
    }
    if (!found) return;
    controller_ = Ref<GameController>(found);
    result_ = Result::None;
    kills_ = shots_ = cash_ = 0;
    startTime_ = world.time().time;
    startFrame_ = world.frameCount();
}

void MissionWatch::endOfFrame(World& world) {
    if (!controller_ || decided()) return;
    const GameController& c = *controller_;
    if (shown(c.MissionCompleteMenu)) result_ = Result::Victory;
    else if (shown(c.MissionFailedMenu)) result_ = Result::Defeat;
    else return;
    kills_ = c.enemyKilled;
    cash_ = world.hasPrefs() ? world.prefs().getInt(prefkeys::TotalCash, 0) : 0;
    endTime_ = world.time().time;
    endFrame_ = world.frameCount();
}

void MissionWatch::sampled(World&, const InputEvent& event) {
    if (event.kind != InputEvent::Kind::TouchDown || !controller_ || decided()) return;
    if (onFireArea(event.point)) ++shots_;
}

// A press counts when the controls would take it: they are switched on and the finger lands on the fire area.
bool MissionWatch::onFireArea(glm::vec2 point) const {
    const FPSInputController* controls = controller_->controlsScript.get();
    if (!controls || !controls->isActiveAndEnabled() || !controls->fireArea) return false;
    const float guiY = static_cast<float>(world_.screen().height) - point.y;
    return controls->fireArea->guiRect().Contains(point.x, guiY);
}

double MissionWatch::seconds() const { return (decided() ? endTime_ : world_.time().time) - startTime_; }

std::uint64_t MissionWatch::frames() const { return (decided() ? endFrame_ : world_.frameCount()) - startFrame_; }

std::string MissionWatch::line() const {
    const char* outcome = result_ == Result::Victory ? "victory" : result_ == Result::Defeat ? "defeat" : "none";
    char text[160];
    std::snprintf(text, sizeof text, "result: %s kills=%d shots=%d seconds=%.1f cash=%d", outcome, kills_, shots_,
                  seconds(), cash_);
    return text;
}

} // namespace vellorin
