/*
 * Walks all world objects on each call and sorts the threats into three lists, which are joined at
 * the end so that scene order matters only within a kind. What counts is read from components and
 * active states, with nothing remembered between calls. Finding the button that leaves the escape
 * view is a separate query, driven by the game controller's static state.
 */
#include "qa/Threats.h"

#include "core/GameController.h"
#include "enemies/EnemyHeliAI.h"
#include "enemies/FlyHeliAtPath.h"
#include "enemies/SoldierReachHeli.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/ui/Button.h"

namespace vellorin {
namespace {

bool alive(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroyPending(); }

// Depth first, parent before children; a disabled or non-interactable button does not end the
// search, and its children are still tried.
GameObject* firstButtonUnder(GameObject& root) {
    if (const Button* b = root.getComponent<Button>(); b && b->isActiveAndEnabled() && b->interactable) return &root;
    for (Transform* child : root.transform().children())
        if (GameObject* found = firstButtonUnder(child->gameObject())) return found;
    return nullptr;
}

} // namespace

std::vector<GameObject*> Threats::urgent() const {
    std::vector<GameObject*> escapes, runners, gunships;
    for (const auto& object : world_.objects()) {
        if (!alive(object.get())) continue;
        const auto* boarding = object->getComponent<SoldierReachHeli>();
        if (boarding && boarding->isActiveAndEnabled()) {
            GameObject* heli = boarding->Heli.get();
            const auto* flight = heli ? heli->getComponent<FlyHeliAtPath>() : nullptr;
            // Each boarding script adds one entry at most: the helicopter once its flight script
            // is enabled, until then the soldier if he is alive.
            if (alive(heli) && flight && flight->enabled()) escapes.push_back(heli);
            else if (alive(boarding->heliSoldier.get())) runners.push_back(boarding->heliSoldier.get());
        }
        if (const auto* gunship = object->getComponent<EnemyHeliAI>()) {
            const GameObject* decreaser = gunship->healthDecreaser.get();
            // activeSelf reads the decreaser's own switch, whatever the state of its parents.
            if (decreaser && decreaser->activeSelf()) gunships.push_back(object.get());
        }
    }
    escapes.insert(escapes.end(), runners.begin(), runners.end());
    escapes.insert(escapes.end(), gunships.begin(), gunships.end());
    return escapes;
}

GameObject* Threats::escapeContinue() const {
    if (!GameController::isMissionFailedUnKilled || !GameController::instance) return nullptr;
    GameObject* view = GameController::instance->heliShowingCamera.get();
    return alive(view) ? firstButtonUnder(*view) : nullptr;
}

} // namespace vellorin
