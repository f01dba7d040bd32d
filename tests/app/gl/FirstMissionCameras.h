// The shipped first mission loaded headless and run for a few frames, with the two cameras the GL helpers' tests
// compare: the HUD's, standing inside the ground's box, and the player's, looking over the camp.
#pragma once

#include "WorldSteps.h"
#include "engine/Engine.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace vellorin::testing {

struct FirstMissionCameras {
    FirstMissionCameras() {
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        setUpWorld(world, VELLORIN_CONTENT_DIR).loadNow("Level1");
        for (int i = 0; i < 10; ++i) world.step(frame);
        const GameObject* gui = world.find("GUICamera");
        hud = gui ? gui->getComponent<Camera>() : nullptr;
        const GameObject* rig = world.find("PlayerRig");
        const Transform* body = rig ? rig->transform().find("Player") : nullptr;
        const Transform* eye = body ? body->find("FPSCamera") : nullptr;
        player = eye ? eye->gameObject().getComponent<Camera>() : nullptr;
    }

    Prefs prefs = Prefs::inMemory();
    World world;
    Camera* hud = nullptr;
    Camera* player = nullptr;
};

} // namespace vellorin::testing
