// The hub of a mission scene: the shared mission flags that enemies, cameras and the HUD poll every frame,
// victory and defeat, the pay-out into the stored account, the pause, result and respawn menus and the
// health-kit button. Health is the HUD health bar's horizontal scale; kills are added by the dead bodies.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameController : public Component {
public:
    static void describe(Describe<GameController>& d);

    // Shared mission state, one set per process: cleared when a mission's controller first runs and on
    // respawn, never when a scene ends.
    static inline Ref<GameController> instance;
    static inline bool isGameOver = false;
    static inline bool isMissionComplete = false;
    static inline bool isPause = false;
    static inline bool isMissionFailedUnKilled = false;
    static inline bool isMissionFailedPrisonerKilled = false;
    static inline bool prisonerDead = false;
    static inline int PlayerHealth = 0; // percent, the health bar's scale × 100 truncated

    int enemyKilled = 0; // kills in this life; each dead body adds one
    int enemyTotalInThisMission = 0;

    // The ad manager's call when a rewarded video has been watched to the end.
    void respawnReward();
};

} // namespace vellorin
