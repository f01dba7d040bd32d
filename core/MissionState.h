// Everything the game's components share across the process, in one place with one reset. Each component
// keeps its own spelled names (`GameController::isGameOver`, `PrisonerAI::lockBroken` ...) as references
// into it, so scenes and component code read the same as ever.
#pragma once

#include "engine/base/Ref.h"

namespace vellorin {

class GameController;
class ImpFunctions;
class OnscreenBlood;
class TouchHandler;
class rotater;

struct MissionState {
    // Cleared when a mission's controller first runs and on respawn, never when a scene ends.
    struct Flags {
        bool isGameOver = false;
        bool isMissionComplete = false;
        bool isPause = false;
        bool isMissionFailedUnKilled = false;
        bool isMissionFailedPrisonerKilled = false;
        bool prisonerDead = false;
    };

    Flags flags;
    Ref<GameController> controller; // the controller of the running mission
    int playerHealth = 0;           // percent, the health bar's scale × 100 truncated
    Ref<OnscreenBlood> blood;       // the overlay that started last
    int armourHitsRemaining = 0;    // shared by every overlay
    Ref<ImpFunctions> hud;          // the mission HUD
    bool lockBroken = false;        // the prisoner's lock was shot open
    bool alarmRaised = false;       // a sentry found the player before the first shot; cleared at mission start

    // Menus and the mission map.
    bool firstTimeGameStart = true;
    int imageCount = 1;             // mission picture shown on the selection screen
    bool placeClickAllowed = false; // a place on the map was pressed
    bool playClicked = false;
    Ref<TouchHandler> touchHandler;
    bool stimulateMouseTouches = false;
    bool desktopPlatform = true;
    Ref<rotater> turntable;         // the store turntable that started last

    static MissionState& current();
    // Back to a freshly started game: this, the weapon kit's shared state, the ad manager's and the global
    // sound pause.
    static void reset();
};

} // namespace vellorin
