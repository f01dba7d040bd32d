// Time scale, first-shot flag and audio pause reset for a scene that starts.
#include "frontend/OnStartInitializations.h"

#include "engine/audio/AudioListener.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

void OnStartInitializations::describe(Describe<OnStartInitializations>&) {}

void OnStartInitializations::Awake() {
    world().time().timeScale = 1.0f;
    FPSInputController::firstFire = false; // enemies wait for the player's first shot of this scene
}

void OnStartInitializations::Start() { AudioListener::pause = false; }

} // namespace vellorin
