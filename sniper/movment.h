// The sniper's side-to-side move between three fixed spots: a finger resting on the left or right touch zone
// at the screen's edges slides the player rig toward that side's spot at 0.5 units per second. There are no
// side moves while the scope view is on. The arrows and their glows show which way is still open.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/ui/Rect.h"

namespace vellorin {

class movment : public Component {
public:
    static void describe(Describe<movment>& d);

    // Units per second of game time.
    static constexpr float speed = 0.5f;

    bool moveRight = false, moveLeft = false, moveToCenter = false;
    Ref<GameObject> Ltarget, Rtarget, Ctarget; // the left, right and centre spots
    Rect rightRect, leftRect; // touch zones in screen pixels, origin bottom left, as touches report them
    Ref<GameObject> leftArrow, RightArrow, leftGlow, RightGlow;

    void Start() override;
    void OnGUI() override;
    void Update() override;

private:
    enum Problem : unsigned { NoLeft = 1u << 0, NoRight = 1u << 1, NoCentre = 1u << 2 };

    void readTouches();
    void travel(const Ref<GameObject>& target, float step, unsigned flag, const char* missing);
    void setMoveSound(bool on);
    void showArrows();
    void report(unsigned flag, const char* message);

    ReportedProblems reported_;
};

} // namespace vellorin
