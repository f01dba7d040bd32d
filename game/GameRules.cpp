#include "game/GameRules.h"

#include <string_view>

#include "ads/adsManager.h"
#include "core/GameController.h"
#include "core/MissionBullets.h"
#include "core/PrefKeys.h"
#include "core/SceneVocabulary.h"
#include "engine/base/GameObject.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/KitRules.h"
#include "engine/render/Camera.h"

namespace vellorin {
namespace {

// The touch buttons belong to play: not while the mission is halted, nor while a cinematic bullet's camera
// has the view (its rig hides the HUD canvas; the buttons are drawn apart from it).
bool buttonsHidden(const World& world) {
    if (GameController::isPause || GameController::isMissionComplete || GameController::isGameOver) return true;
    const GameObject* bulletCamera = world.findWithTag(tags::MyActionCam);
    const auto* camera = bulletCamera ? bulletCamera->getComponent<Camera>() : nullptr;
    return camera && camera->enabled();
}

// Matched by registered name, so the waypoint mover and anything built on it (named "...PathMover") start.
void startPathMover(World& world, std::string_view objectName) {
    GameObject* object = world.find(objectName);
    if (!object) return;
    for (const auto& component : object->components()) {
        const std::string& type = component->type().name;
        if (!component->enabled() && type.ends_with("PathMover")) component->setEnabled(true);
    }
}

// The HUD hears of the alarm, and the scripted climber and tank set off.
void passOnTheAlarm(World& world) {
    if (GameObject* hud = world.find(objects::ImpFunctions)) hud->sendMessage(messages::FirstFireDone);
    startPathMover(world, objects::ClimbingSlodier);
    startPathMover(world, objects::MovingTank);
}

void respawnInTheRunningMission() {
    if (GameController::instance) GameController::instance->respawnReward();
}

} // namespace

void installGameRules() {
    KitRules& rules = KitRules::current();
    rules.buttonsHidden = buttonsHidden;
    rules.firePressed = passOnTheAlarm;
    rules.missionBullets = missionBullets;
    rules.soundSwitchKey = prefkeys::SoundOn;
    rules.equippedGunKey = prefkeys::GunEquipped;
    rules.bulletsKey = prefkeys::TotalBullets;
    adsManager::rewardEarned = respawnInTheRunningMission;
}

} // namespace vellorin
