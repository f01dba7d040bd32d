// The sniper's HUD in a mission: the zoom slider (scope on and off, the rifle's zoom step, the "2x" read-out),
// the health and armour read-outs, and the vehicles that drive scripted routes until 1.5 s after the first
// fire press. It lives on the object named "ImpFunctions"; the slider's value-changed event calls sliderMoved.
#pragma once

#include <string>
#include <vector>

#include "core/MissionState.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"

namespace vellorin {

class Gun;
class GunHanddle;
class Slider;
class Text;

class ImpFunctions : public Component {
public:
    static void describe(Describe<ImpFunctions>& d);

    static inline Ref<ImpFunctions>& instance = MissionState::current().hud;

    // How long after a fire press the scripted vehicles stop, seconds.
    static constexpr float stopVehiclesDelay = 1.5f;

    std::vector<Ref<GameObject>> HoMovers; // the "HoMover" objects active at start
    Ref<GameObject> gunActive;             // the active "gun" object
    Ref<Gun> gunScript;                    // its rifle
    Ref<Slider> zoomSlider;                // on "Slider"; 0 to 12, whole numbers pick zoom steps
    int prevSliderValue = 0;
    Ref<GunHanddle> gunHanddle; // on "Player"
    bool isZoomIn = true;       // the next positive slider value enters the scope
    bool isZoomOut = false;     // the next zero slider value leaves it
    Ref<Text> ZoomLevel;        // "ZoomValueText"
    float zoomDivisor = 4.0f;   // slider value / divisor is the magnification shown
    Ref<GameObject> healthBar;  // its horizontal scale is the health
    Ref<Text> healthText;
    Ref<Text> armourHealthText; // scene-set: the number of hits the armour absorbs
    Ref<GameObject> leftArrow, RightArrow, leftGlow, RightGlow;

    void Start() override;
    void Update() override;

    void sliderMoved();
    void FirstFireDone();
    void StopTheVehicles();
    // Looks the HUD and the rifle up again (after a respawn).
    void callrespwaning();

    // `value` rounded to `digits` decimals, a tie going to the even neighbour (2.25 -> 2.2).
    static double Round(double value, int digits);
    // The shortest decimal form of a value: "2", "1.2", "0".
    static std::string shortest(double value);

private:
    enum Problem : unsigned {
        NoSlider = 1u << 0,
        NoRifle = 1u << 1,
        NoHolder = 1u << 2,
        NoZoomText = 1u << 3,
        NoHealthBar = 1u << 4,
        NoHealthText = 1u << 5,
        NoArrow = 1u << 6,
        BadGun = 1u << 7,
    };

    void lookUp();
    void findRifle();
    void showArrows(bool visible);
    void enterScope();
    void leaveScope();
    void setZoomStep(float value);
    void leaveScopeAtMissionEnd();
    Gun* currentGun() const;
    void report(unsigned flag, const std::string& message);

    int gunEquipped_ = 0;
    ReportedProblems reported_;
};

} // namespace vellorin
