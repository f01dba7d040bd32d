// The sniper's HUD: zoom read-out and steps, the scope following the slider, the W key, leaving the scope at
// the mission's end, health and armour texts, the start's look-ups and the scripted vehicles' stop.
#include <gtest/gtest.h>

#include "engine/kit/PathMover.h"
#include "engine/kit/TouchArea.h"
#include "sniper/HudFixture.h"

namespace vellorin::testing {
namespace {

// The tests move the zoom slider, press W or the fire area, or set the mission flags, then read
// the outcome from the gun, the texts and the arrows. start() loads a scene and steps one frame,
// in which the HUD does its look-ups; a test that must act before that calls load() and steps
// itself. Slider::setValue raises the event that makes the HUD act at once, while
// SetValueWithoutNotify moves the slider behind its back. Gun::gunIsZoomed is checked after a
// further step, unlike Zooming, which changes with the event. The tables hold expected values for
// rounding, zoom, health and armour.
class ImpFunctionsTest : public HudFixture {
protected:
    // Sets the slider as a finger would: the value-changed event reaches the HUD.
    void zoomTo(float value) { slider().setValue(value); }

    // Presses and releases the middle of the fire area in two separate frames, so a call advances
    // the world by two frames. The GUI rectangle counts y from the top and touches count it from
    // the bottom, hence the flip: with a height of 600, a centre at y 500 is touched at 100.
    void pressFire() {
        const Rect r = object("FireArea").getComponent<TouchArea>()->guiRect();
        const glm::vec2 centre{r.x + r.width * 0.5f, static_cast<float>(world.screen().height) - r.center().y};
        input.touchDown(0, centre);
        step();
        input.touchUp(0, centre);
        step();
    }
    bool arrowsShown() {
        return shown("LeftArrow") && shown("RightArrow") && shown("LeftGlow") && shown("RightGlow");
    }
    // Not the opposite of arrowsShown(): with some arrows on and others off, both return false. It
    // uses anyObject() because object() finds active objects only and would throw for a hidden
    // arrow.
    bool arrowsHidden() {
        for (const char* name : {"LeftArrow", "RightArrow", "LeftGlow", "RightGlow"})
            if (anyObject(name).activeSelf()) return false;
        return true;
    }
};

// ---- Rounding ----

struct RoundCase {
    double value;
    int digits;
    double rounded;
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

// The ties in the table, such as 2.25 and 0.375, are exact in binary, so they really lie halfway.
// 2.25 to one digit goes down to 2.2 and 2.75 goes up to 2.8, each ending in an even digit.
TEST_P(RoundTest, TiesGoToTheEvenNeighbour) {
    const RoundCase c = GetParam();
    EXPECT_DOUBLE_EQ(ImpFunctions::Round(c.value, c.digits), c.rounded) << c.value << " to " << c.digits;
}

INSTANTIATE_TEST_SUITE_P(Values, RoundTest,
                         ::testing::Values(RoundCase{2.25, 1, 2.2}, RoundCase{2.75, 1, 2.8}, RoundCase{1.25, 1, 1.2},
                                           RoundCase{0.125, 2, 0.12}, RoundCase{0.375, 2, 0.38},
                                           RoundCase{2.5, 0, 2.0}, RoundCase{3.5, 0, 4.0}, RoundCase{-2.5, 0, -2.0},
                                           RoundCase{1.26, 1, 1.3}, RoundCase{2.3333, 1, 2.3},
                                           RoundCase{0.0, 1, 0.0}));

// Negative zero must lose its sign. The last value is what 1.1 * 100 gives in double arithmetic,
// and it has to read as 110.
TEST(ImpFunctionsShortest, WritesNoTrailingZerosNorFloatNoise) {
    EXPECT_EQ(ImpFunctions::shortest(2.0), "2");
    EXPECT_EQ(ImpFunctions::shortest(1.2), "1.2");
    EXPECT_EQ(ImpFunctions::shortest(0.0), "0");
    EXPECT_EQ(ImpFunctions::shortest(-0.0), "0");
    EXPECT_EQ(ImpFunctions::shortest(110.00000000000001), "110");
}

// ---- The zoom read-out ----

struct ReadOutCase {
    int gun;
    float slider;
    const char* shown;
};

class ZoomReadOutTest : public ImpFunctionsTest, public ::testing::WithParamInterface<ReadOutCase> {};

// The divisor is 3 for gun 4 and 4 for the other guns in the table. Slider 5 with gun 0 gives
// 1.25, a tie that rounds to 1.2; slider 7 with gun 4 gives 2.333, shown as 2.3.
TEST_P(ZoomReadOutTest, ShowsSliderOverDivisorRoundedToOneDecimal) {
    const ReadOutCase c = GetParam();
    start("Level1", c.gun);
    zoomTo(c.slider == 0.0f ? 3.0f : 0.0f); // a change either way, so the last one fires the event
    zoomTo(c.slider);
    EXPECT_EQ(text("ZoomValueText"), c.shown) << "slider " << c.slider << ", gun " << c.gun;
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomReadOutTest,
                         ::testing::Values(ReadOutCase{0, 8, "2x"}, ReadOutCase{0, 5, "1.2x"},
                                           ReadOutCase{4, 12, "4x"}, ReadOutCase{0, 0, "0x"},
                                           ReadOutCase{4, 0, "0x"}, ReadOutCase{0, 9, "2.2x"},
                                           ReadOutCase{0, 11, "2.8x"}, ReadOutCase{0, 6, "1.5x"},
                                           ReadOutCase{0, 1, "0.2x"}, ReadOutCase{0, 3, "0.8x"},
                                           ReadOutCase{3, 4, "1x"}, ReadOutCase{0, 12, "3x"},
                                           ReadOutCase{4, 7, "2.3x"}, ReadOutCase{4, 10, "3.3x"},
                                           ReadOutCase{2, 12, "3x"}));

// ---- Zoom steps ----

struct StepCase {
    int gun;
    float slider;
    int step; // -1: the step is left as it was
};

class ZoomStepTest : public ImpFunctionsTest, public ::testing::WithParamInterface<StepCase> {};

// The step is the slider's whole part: 6.5 picks 6 and 11.9 picks 11. Below 1 no step is picked,
// and 12 picks one with gun 4 but not with guns 0 and 3.
TEST_P(ZoomStepTest, WholeSliderValuesPickTheStep) {
    const StepCase c = GetParam();
    start("Level1", c.gun);
    // Lets fractions such as 1.99 reach the HUD instead of being snapped to a whole number by the
    // slider.
    slider().wholeNumbers = false;
    // A value that no step has, so that a step left untouched can be told from one that was set.
    gun().IndexZoom = -1;
    zoomTo(c.slider);
    EXPECT_EQ(gun().IndexZoom, c.step) << "slider " << c.slider << ", gun " << c.gun;
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomStepTest,
                         ::testing::Values(StepCase{0, 0.5f, -1}, StepCase{0, 1, 1}, StepCase{0, 1.99f, 1},
                                           StepCase{0, 6.5f, 6}, StepCase{0, 11, 11}, StepCase{0, 11.9f, 11},
                                           StepCase{0, 12, -1}, StepCase{3, 12, -1}, StepCase{4, 12, 12},
                                           StepCase{4, 11.5f, 11}, StepCase{4, 2, 2}));

TEST_F(ImpFunctionsTest, TheStepAtTheTopStaysAtElevenWithoutTheStrongestScope) {
    start("Level1", 1);
    zoomTo(11);
    // Step 12 is refused for this gun and 11 stays, yet the read-out still follows the slider: 12
    // / 4 = 3.
    zoomTo(12);
    EXPECT_EQ(gun().IndexZoom, 11);
    EXPECT_EQ(text("ZoomValueText"), "3x");
}

// ---- The scope follows the slider ----

TEST_F(ImpFunctionsTest, EntersTheScopeOnceAndLeavesItAtZero) {
    start();
    ASSERT_TRUE(arrowsShown());
    zoomTo(6);
    EXPECT_TRUE(gun().Zooming);
    EXPECT_EQ(gun().IndexZoom, 6);
    EXPECT_EQ(text("ZoomValueText"), "1.5x");
    EXPECT_TRUE(arrowsHidden());
    // The shared flag is brought up to date by the gun's own frame, so it is checked one step
    // after Zooming.
    step();
    EXPECT_TRUE(Gun::gunIsZoomed);

    zoomTo(9); // still above zero: no second toggle
    EXPECT_TRUE(gun().Zooming);
    EXPECT_EQ(gun().IndexZoom, 9);
    zoomTo(2);
    EXPECT_TRUE(gun().Zooming);

    zoomTo(0);
    EXPECT_FALSE(gun().Zooming);
    EXPECT_EQ(text("ZoomValueText"), "0x");
    EXPECT_TRUE(arrowsShown());
    EXPECT_EQ(gun().IndexZoom, 2); // zero picks no step
    step();
    EXPECT_FALSE(Gun::gunIsZoomed);

    // A second entry shows that leaving at zero made the HUD ready to zoom in again.
    zoomTo(3);
    EXPECT_TRUE(gun().Zooming);
    EXPECT_TRUE(arrowsHidden());
}

// The slider still stands at 5 when the scope goes off, so a blind toggle on reaching zero would
// switch the scope on. The HUD must end unscoped and with isZoomIn set, ready for the next move.
TEST_F(ImpFunctionsTest, TheScopeStaysInStepWhenSomethingElseSwitchedItOff) {
    start();
    zoomTo(5);
    gun().Zooming = false; // as the pause and the respawn do
    zoomTo(0);
    EXPECT_FALSE(gun().Zooming);
    EXPECT_TRUE(hud().isZoomIn);
    zoomTo(4);
    EXPECT_TRUE(gun().Zooming);
}

TEST_F(ImpFunctionsTest, DraggingTheSliderZoomsAndDraggingBackLeavesTheScope) {
    start();
    const std::optional<Rect> r = UiSystem::of(world).guiRect(object("Slider"));
    ASSERT_TRUE(r.has_value());
    // Touch points count y from the bottom of the screen and the rectangle from the top, so both
    // ends of the drag are flipped with the height.
    const float h = static_cast<float>(world.screen().height);
    const float x = r->center().x;
    // One pixel inside the lower edge, so that the press lands on the slider.
    const float bottom = h - r->yMax() + 1.0f;
    // Halfway up a slider that runs to 12 gives the 6 expected below.
    const float middle = h - r->center().y;
    ASSERT_TRUE(play("at 0 drag " + std::to_string(x) + " " + std::to_string(bottom) + " to " + std::to_string(x) +
                     " " + std::to_string(middle) + " over 0.3"));
    run(0.6f);
    EXPECT_EQ(slider().value(), 6.0f);
    EXPECT_TRUE(gun().Zooming);
    EXPECT_EQ(gun().IndexZoom, 6);
    EXPECT_EQ(text("ZoomValueText"), "1.5x");

    // Ends past the lower edge, where the value must stop at 0 and not go below it.
    ASSERT_TRUE(play("at 0 drag " + std::to_string(x) + " " + std::to_string(middle) + " to " + std::to_string(x) +
                     " " + std::to_string(bottom - 10.0f) + " over 0.3"));
    run(0.6f);
    EXPECT_EQ(slider().value(), 0.0f);
    EXPECT_FALSE(gun().Zooming);
    EXPECT_EQ(text("ZoomValueText"), "0x");
}

TEST_F(ImpFunctionsTest, ReleasingWAppliesTheSlider) {
    start();
    // The value is 8 but no event was raised, so the HUD knows nothing of it until the key is
    // released.
    slider().SetValueWithoutNotify(8);
    ASSERT_TRUE(play("at 0 key down W"));
    steps(5);
    EXPECT_FALSE(gun().Zooming) << "a held key does nothing yet";
    ASSERT_TRUE(play("at 0 key up W"));
    steps(3);
    EXPECT_TRUE(gun().Zooming);
    EXPECT_EQ(gun().IndexZoom, 8);
    EXPECT_EQ(text("ZoomValueText"), "2x");
}

// ---- The mission's end ----

class MissionEndTest : public ImpFunctionsTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks the flag: true ends the mission as won, false as lost. Both must have the
// same effect within one frame.
TEST_P(MissionEndTest, LeavesTheScopeAndResetsTheSlider) {
    start();
    zoomTo(8);
    step();
    ASSERT_TRUE(Gun::gunIsZoomed);
    (GetParam() ? GameController::isMissionComplete : GameController::isGameOver) = true;
    step();
    EXPECT_FALSE(gun().Zooming);
    EXPECT_EQ(slider().value(), 0.0f);
    EXPECT_EQ(text("ZoomValueText"), "0x");
    EXPECT_TRUE(hud().isZoomIn);
    EXPECT_FALSE(hud().isZoomOut);
    // Putting the slider back to 0 is itself a change of value, so some frames pass to show that
    // nothing reacts to it later.
    steps(10);
    EXPECT_FALSE(gun().Zooming) << "the reset must not toggle the scope back on";
    EXPECT_FALSE(Gun::gunIsZoomed);
}

INSTANTIATE_TEST_SUITE_P(WonOrLost, MissionEndTest, ::testing::Bool());

// The slider is reset when the scope is left at the mission's end; with no scope in use, the
// pending 4 must survive.
TEST_F(ImpFunctionsTest, AnUnscopedMissionEndLeavesTheSliderAlone) {
    start();
    zoomTo(0);
    slider().SetValueWithoutNotify(4); // not applied yet
    GameController::isMissionComplete = true;
    steps(3);
    EXPECT_EQ(slider().value(), 4.0f);
    EXPECT_FALSE(gun().Zooming);
}

// ---- Health and armour ----

struct HealthCase {
    float scale;
    const char* everyFrame; // truncated
    const char* lookedUp;   // rounded to one decimal first
};

class HealthTextTest : public ImpFunctionsTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthTextTest, ShowsTheBarScaleAsPercent) {
    const HealthCase c = GetParam();
    start();
    setHealth(c.scale);
    step();
    EXPECT_EQ(text("HealthText"), c.everyFrame) << c.scale;
    // Checked without a step in between, since the next frame would write the truncated text over
    // this one.
    hud().callrespwaning();
    EXPECT_EQ(text("HealthText"), c.lookedUp) << c.scale;
}

INSTANTIATE_TEST_SUITE_P(Table, HealthTextTest,
                         ::testing::Values(HealthCase{1.0f, "100%", "100%"}, HealthCase{0.5f, "50%", "50%"},
                                           HealthCase{0.75f, "75%", "80%"}, HealthCase{0.25f, "25%", "20%"},
                                           HealthCase{0.66f, "66%", "70%"}, HealthCase{0.009f, "0%", "0%"},
                                           HealthCase{1.1f, "110%", "110%"}, HealthCase{0.0f, "0%", "0%"}));

struct ArmourCase {
    int armour;
    const char* shown;
};

class ArmourTextTest : public ImpFunctionsTest, public ::testing::WithParamInterface<ArmourCase> {};

// Armour 0 to 4 has a number of its own, with 2 and 3 both showing 5. Other values, among them the
// fixture's default of 10, leave the text that the scene came with.
TEST_P(ArmourTextTest, CountsTheHitsTheEquippedArmourAbsorbs) {
    start("Level1", 0, GetParam().armour);
    EXPECT_EQ(text("ArmourText"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ArmourTextTest,
                         ::testing::Values(ArmourCase{0, "3"}, ArmourCase{1, "4"}, ArmourCase{2, "5"},
                                           ArmourCase{3, "5"}, ArmourCase{4, "6"}, ArmourCase{10, "scene"},
                                           ArmourCase{-1, "scene"}, ArmourCase{5, "scene"}));

// ---- Start ----

TEST_F(ImpFunctionsTest, StartHidesTheBannersLeavesTheHeartbeatOffAtFullHealthAndListsTheMovers) {
    load();
    ads->clear(); // what the ad manager did on waking
    step();
    EXPECT_EQ(ImpFunctions::instance.get(), &hud());
    EXPECT_EQ(ads->take(), (std::vector<std::string>{"AM banner hide", "AM rectBanner hide"}));
    EXPECT_FALSE(soundEnabled("LowHealthSound")) << "the heartbeat belongs to low health";
    std::vector<std::string> movers;
    // The list is filled during the first frame and holds the tagged objects active by then; the
    // inactive LateTruck is not in it.
    for (const Ref<GameObject>& m : hud().HoMovers) movers.push_back(m->name());
    EXPECT_EQ(movers, (std::vector<std::string>{"Jeep", "Truck", "Crate"}));
    EXPECT_EQ(hud().gunScript.get(), &gun());
    EXPECT_EQ(hud().zoomDivisor, 4.0f);
}

TEST_F(ImpFunctionsTest, TheStrongestScopeDividesByThree) {
    start("Level1", 4);
    EXPECT_EQ(hud().zoomDivisor, 3.0f);
    EXPECT_EQ(hud().gunActive->name(), "Gun4");
}

// The rig has guns 0 to 4. Any other stored number must still leave a working read-out, here 6 / 4
// = 1.5.
TEST_F(ImpFunctionsTest, AStoredGunThatIsNoGunIsReportedAndDividesByFour) {
    start("Level1", 7);
    EXPECT_EQ(hud().zoomDivisor, 4.0f);
    EXPECT_TRUE(log.contains("GunEquipped 7"));
    zoomTo(6);
    EXPECT_EQ(text("ZoomValueText"), "1.5x");
}

TEST_F(ImpFunctionsTest, AMissionWithoutTheHudReportsWhatIsMissingAndRunsOn) {
    start("Bare");
    EXPECT_TRUE(log.contains("zoomSlider"));
    EXPECT_TRUE(log.contains("gunScript"));
    EXPECT_TRUE(log.contains("gunHanddle"));
    EXPECT_TRUE(log.contains("ZoomLevel"));
    EXPECT_TRUE(log.contains("healthBar"));
    // From here each way into the HUD is tried with its parts absent: the slider event, the fire
    // press and the W key. The 2 s run outlasts the 1.5 s delay of the vehicles' stop, so that
    // call is covered too.
    hud().sliderMoved();
    hud().FirstFireDone();
    ASSERT_TRUE(play("at 0 key W"));
    run(2.0f);
    EXPECT_EQ(log.count("ImpFunctions on \"ImpFunctions\": no active \"Slider\" with a Slider; zoomSlider is empty "
                        "and the zoom does nothing"),
              1u)
        << "reported once, however often the slider is asked";
}

// ---- The scripted vehicles ----

TEST_F(ImpFunctionsTest, TheFirstFirePressStopsTheVehiclesOneAndAHalfSecondsLater) {
    start();
    run(0.5f);
    GameObject& jeep = object("Jeep");
    GameObject& truck = object("Truck");
    const double before = world.time().time; // the press lands in the next frame
    pressFire();
    ASSERT_TRUE(FPSInputController::firstFire);
    EXPECT_TRUE(hud().isInvoking("StopTheVehicles"));

    glm::vec3 last = jeep.transform().position();
    // Stopping takes the PathMover off and leaves the vehicle in the scene, so the missing
    // component marks the moment of the stop.
    while (jeep.getComponent<PathMover>()) {
        step();
        // Keeps the loop from running for ever if the stop does not come.
        ASSERT_LT(world.time().time - before, 3.0) << "the vehicles never stopped";
        // On the frame of the stop the jeep may not have moved, so the loop is left before the
        // movement check.
        if (!jeep.getComponent<PathMover>()) break;
        EXPECT_NE(jeep.transform().position(), last) << "moving until the stop";
        last = jeep.transform().position();
    }
    const double stoppedAfter = world.time().time - before;
    // The press lands one frame after the start of the count, which sets the lower bound at about
    // 1.517 s; the upper one, about 1.55 s, leaves two frames for the call to run. The 1e-6
    // absorbs rounding.
    EXPECT_GE(stoppedAfter, 1.5 + frame - 1e-6);
    EXPECT_LE(stoppedAfter, 1.5 + 3 * frame + 1e-6);
    EXPECT_EQ(truck.getComponent<PathMover>(), nullptr);
    EXPECT_EQ(world.find("DrivingSoldier"), nullptr);

    const glm::vec3 jeepAt = jeep.transform().position();
    const glm::vec3 patrolAt = object("Patrol").transform().position();
    run(1.0f);
    EXPECT_EQ(jeep.transform().position(), jeepAt);
    EXPECT_NE(object("Patrol").transform().position(), patrolAt) << "untagged movers drive on";
    EXPECT_NE(world.find("Crate"), nullptr);
}

// The first press asks for a stop at about 1.5 s and the second would for one at about 2.05 s. The
// checks at about 1.67 s fall between the two, and the last ones at about 2.67 s come after both.
TEST_F(ImpFunctionsTest, LaterFirePressesChangeNothingMore) {
    start();
    const double before = world.time().time;
    pressFire();
    run(0.5f);
    pressFire();
    run(0.5f);
    // Looked up with anyObject() because the truck is still inactive.
    GameObject& late = anyObject("LateTruck");
    late.setActive(true); // tagged, but not there when the HUD started
    run(0.6f);
    EXPECT_EQ(object("Jeep").getComponent<PathMover>(), nullptr) << "stopped 1.5 s after the first press";
    EXPECT_LT(world.time().time - before, 2.0);

    run(1.0f); // past the second press's call
    // Still driving after the second press's time, so that press stopped nothing, and the first
    // stop passed over a truck missing from the list made at the start.
    ASSERT_NE(late.getComponent<PathMover>(), nullptr);
    const glm::vec3 lateAt = late.transform().position();
    step();
    EXPECT_NE(late.transform().position(), lateAt);
    EXPECT_NE(object("Patrol").getComponent<PathMover>(), nullptr);
    EXPECT_FALSE(hud().isInvoking("StopTheVehicles"));
}

} // namespace
} // namespace vellorin::testing
