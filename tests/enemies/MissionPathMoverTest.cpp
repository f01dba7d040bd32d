// The mission path mover's rules on a straight fixture route (waypoints at x = 0, 2, 4, 6, 26, 30; the
// player at (4, 1.6, -20), straight south of the third waypoint): the third-waypoint stop and what each
// carrier does there, wheel and rotor spin, the released soldier's walk, the dog's attack and the flash.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

#include "WorldSteps.h"
#include "core/GameController.h"
#include "core/MissionState.h"
#include "enemies/MissionPathMover.h"
#include "enemies/TankTurretRotator.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace vellorin::testing {
namespace {


// Drives one path mover component through the different rules it applies to a climber, a tank, a
// jeep, a helicopter, a soldier and a dog. Each test picks a carrier by name from the loaded
// scene, enables its mover and then either lets it travel for a measured time or holds it still at
// a chosen waypoint count. Results are read from positions, headings, playing clips, active
// objects and captured log lines. Because the route is straight along x, a carrier's x coordinate
// tells how far it has come.
float headingDegrees(const Transform& t) {
    const glm::vec3 f = t.forward();
    // Zero is +z, 90 is +x along the route, and south is 180 or -180. A hair to either side of
    // south flips the sign, which is why callers compare absolute values.
    return glm::degrees(std::atan2(f.x, f.z));
}

// Degrees turned between two rotations.
float turned(const glm::quat& from, const glm::quat& to) {
    // The relative rotation is normalized first, so rounding in the product does not distort the
    // angle.
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
}

class MissionPathMoverTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order of this list. The world
    // must stand before `scenes`, because setUpWorld uses it to produce that reference, and
    // `prefs` must outlive the world that is given its address.
    MissionPathMoverTest() : prefs(Prefs::inMemory()), scenes(setUpWorld(world, VELLORIN_TEST_FIXTURES "/pathrules")) {
        // The component types are registered before the scene is loaded, so that loading can
        // create them.
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        MissionState::reset();
        scenes.loadNow("Routes");
    }
    // Mission state is shared by the whole process, so it is reset after a test as well as before
    // it.
    ~MissionPathMoverTest() override { MissionState::reset(); }

    GameObject& object(const std::string& name) { return activeObject(world, name); }
    // Inactive objects too.
    GameObject& anyObject(const std::string& name) { return testing::anyObject(world, name); }
    // Enables the carrier's mover and leaves the frames to the caller, so fields set right after
    // this call are in place before the first one. A missing mover throws with the carrier's name
    // instead of leading to a null access.
    MissionPathMover& start(const std::string& carrier) {
        auto* mover = object(carrier).getComponent<MissionPathMover>();
        if (!mover) throw std::runtime_error("no mover on \"" + carrier + "\"");
        mover->setEnabled(true);
        return *mover;
    }
    // Standing still at waypoint count `point`, so one frame shows what that point's rules do.
    MissionPathMover& standAt(const std::string& carrier, int point) {
        MissionPathMover& mover = start(carrier);
        mover.speed = 0.0f;
        // One frame runs before the count is written, so whatever the mover does on its first
        // frame is over by then. With the speed at zero it does not travel on and change the
        // count.
        world.step(frame);
        mover.currentPoint = point;
        return mover;
    }
    void run(float seconds) { runFor(world, seconds); }
    float x(const std::string& name) { return object(name).transform().position().x; }
    bool playing(const std::string& carrier, const char* clip) {
        return object(carrier).getComponent<Animation>()->IsPlaying(clip);
    }

    LogCapture log;
    Prefs prefs;
    World world;
    SceneManager& scenes;
};

TEST_F(MissionPathMoverTest, AThirdPointMoverStaysOnItsThirdWaypointEvenWhenResumed) {
    MissionPathMover& climber = start("ClimbingSlodier");
    run(3.0f);
    // The count includes the waypoint just reached: 3 means standing on the third one, at x = 4.
    EXPECT_EQ(climber.currentPoint, 3);
    EXPECT_NEAR(x("ClimbingSlodier"), 4.0f, 1e-3f);
    EXPECT_TRUE(climber.isStopped());
    climber.Resume();
    run(1.0f);
    EXPECT_NEAR(x("ClimbingSlodier"), 4.0f, 1e-3f) << "the stop is applied again every frame";
    EXPECT_TRUE(playing("ClimbingSlodier", "idle"));
}

TEST_F(MissionPathMoverTest, WithoutTheFlagTheMoverWalksOnPastTheThirdWaypoint) {
    MissionPathMover& climber = start("ClimbingSlodier");
    // Cleared before the first frame, so the mover never travels with the flag set.
    climber.isStopAtThirdPoint = false;
    run(2.0f);
    EXPECT_GT(x("ClimbingSlodier"), 6.0f);
    EXPECT_FALSE(climber.isStopped());
}

// The mover stops at x = 4 with the player due south, so its heading has to go from 90 to 180
// degrees. The readings before, during and after the turn show that it starts at the stop and is
// spread over frames.
TEST_F(MissionPathMoverTest, TheClimberTurnsTowardThePlayerByHeadingOnlyOnceStopped) {
    start("ClimbingSlodier");
    run(0.9f);
    EXPECT_NEAR(headingDegrees(object("ClimbingSlodier").transform()), 90.0f, 1e-2f) << "faces its way till then";
    run(0.3f);
    const float early = std::abs(headingDegrees(object("ClimbingSlodier").transform()));
    EXPECT_GT(early, 90.5f);
    EXPECT_LT(early, 170.0f) << "a share of the way each frame, not at once";
    run(4.0f);
    const Transform& t = object("ClimbingSlodier").transform();
    EXPECT_NEAR(std::abs(headingDegrees(t)), 180.0f, 0.5f) << "faces the player to the south";
    EXPECT_NEAR(glm::dot(t.up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f) << "stays upright though the player is higher";
}

TEST_F(MissionPathMoverTest, TheTankSwitchesItsTurretOnAtTheThirdWaypoint) {
    GameObject& tank = object("MovingTank");
    // The turret is added here, switched off, since the tank in the scene comes without one.
    auto& turret = tank.addComponent<TankTurretRotator>();
    turret.setEnabled(false);
    start("MovingTank");
    run(0.5f);
    EXPECT_FALSE(turret.enabled()) << "not before the third waypoint";
    run(1.0f);
    EXPECT_TRUE(turret.enabled());
}

TEST_F(MissionPathMoverTest, ATankWithoutATurretIsToldOnceAndStillStops) {
    start("MovingTank");
    run(2.0f);
    EXPECT_NEAR(x("MovingTank"), 4.0f, 1e-3f);
    int lines = 0;
    // Each comparison adds 0 or 1, so the total is the number of lines naming the turret. It has
    // to be 1, even though the tank goes on standing at the third waypoint for many frames.
    for (const std::string& line : log.lines()) lines += line.find("TankTurretRotator") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

struct WheelSpinCase {
    const char* carrier;
    bool thirdPointFlag;
    int point;
    float wheelDegrees; // on FR per frame
    glm::vec3 axis;     // in the wheel's own frame
};

class SpinTest : public MissionPathMoverTest, public ::testing::WithParamInterface<WheelSpinCase> {};

TEST_P(SpinTest, TurnsPerFrameAboutItsOwnAxis) {
    const WheelSpinCase& c = GetParam();
    GameObject& part = anyObject(std::string(c.carrier) == "Commanche" ? "Rotor" : "FR");
    // The 30 degree tilt about z sets the part's own x and y axes apart from its parent's. A spin
    // about the parent's axis would give a dot product near 0.87 and fail the axis check.
    part.transform().setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    MissionPathMover& mover = standAt(c.carrier, c.point);
    // Set after the settling frame, so the flag governs just the one frame that is measured.
    mover.isStopAtThirdPoint = c.thirdPointFlag;
    const glm::quat before = part.transform().localRotation();
    world.step(frame);
    // Multiplying by the inverse on the left gives the turn in the part's own frame, the frame the
    // expected axis is written in.
    const glm::quat step = glm::inverse(before) * part.transform().localRotation();
    EXPECT_NEAR(turned(before, part.transform().localRotation()), c.wheelDegrees, 1e-2f);
    // Without a turn there is no axis to compare. Where there is one, its absolute dot product
    // accepts either direction of spin.
    if (c.wheelDegrees > 0.0f) {
        const glm::vec3 axis = glm::axis(step);
        EXPECT_NEAR(std::abs(glm::dot(axis, c.axis)), 1.0f, 1e-3f);
    }
}

// The jeep adds up two turns of 50 degrees: one on every frame, and one while the flag is set and
// the count is below 3. That gives 100 at counts 0 and 2, and 50 at count 3 or without the flag.
// The rotor has just the second kind of rule, with 20 degrees.
INSTANTIATE_TEST_SUITE_P(
    WheelsAndRotor, SpinTest,
    ::testing::Values(WheelSpinCase{"military_jeep_yellow", true, 0, 100.0f, {1, 0, 0}},
                      WheelSpinCase{"military_jeep_yellow", true, 2, 100.0f, {1, 0, 0}},
                      WheelSpinCase{"military_jeep_yellow", true, 3, 50.0f, {1, 0, 0}},
                      WheelSpinCase{"military_jeep_yellow", false, 0, 50.0f, {1, 0, 0}},
                      WheelSpinCase{"Commanche", true, 1, 20.0f, {0, 1, 0}},
                      WheelSpinCase{"Commanche", true, 3, 0.0f, {0, 1, 0}},
                      WheelSpinCase{"Commanche", false, 0, 0.0f, {0, 1, 0}}));

// Without the RL wheel the jeep loses the 50 degrees it otherwise gets on every frame. What
// remains is the 50 tied to the flag, so clearing the flag brings the wheel to a halt.
TEST_F(MissionPathMoverTest, AJeepMissingAWheelSpinsOnlyThroughItsOwnRule) {
    MissionPathMover& jeep = standAt("military_jeep_yellow", 0);
    jeep.RL = nullptr;
    GameObject& front = anyObject("FR");
    glm::quat before = front.transform().localRotation();
    world.step(frame);
    EXPECT_NEAR(turned(before, front.transform().localRotation()), 50.0f, 1e-2f) << "before the third point only";
    jeep.isStopAtThirdPoint = false;
    before = front.transform().localRotation();
    world.step(frame);
    EXPECT_NEAR(turned(before, front.transform().localRotation()), 0.0f, 1e-3f);
}

TEST_F(MissionPathMoverTest, AHelicopterWithoutARotorStillFlies) {
    MissionPathMover& heli = start("Commanche");
    // The helicopter keeps its rotor in the same field the jeep uses for a wheel.
    heli.FR = nullptr;
    run(0.5f);
    // Two units in half a second is 4 units a second, the same pace as with a rotor on a clear
    // path.
    EXPECT_NEAR(x("Commanche"), 2.0f, 1e-3f);
}

// The second waypoint falls between the two checks, at 0.4 s and 0.7 s, and the clip changes
// there.
TEST_F(MissionPathMoverTest, TheReleasedSoldierWalksWithHisGunFromTheSecondWaypoint) {
    start("SoldierBaseReleaseA1");
    run(0.4f);
    EXPECT_TRUE(playing("SoldierBaseReleaseA1", "walk"));
    EXPECT_FALSE(playing("SoldierBaseReleaseA1", "mp40WalkWithGun"));
    run(0.3f);
    EXPECT_TRUE(playing("SoldierBaseReleaseA1", "mp40WalkWithGun"));
    EXPECT_FALSE(playing("SoldierBaseReleaseA1", "walk")) << "every other clip stops";
}

TEST_F(MissionPathMoverTest, TheFlashShowsWhenTheMoverStandsWithAnIdleClip) {
    start("ClimbingSlodier");
    run(0.5f);
    EXPECT_FALSE(anyObject("ClimberFlash").activeSelf());
    run(1.0f);
    EXPECT_TRUE(anyObject("ClimberFlash").activeSelf());
}

TEST_F(MissionPathMoverTest, NoIdleClipNoFlash) {
    MissionPathMover& climber = start("ClimbingSlodier");
    // The mover still stops at the third waypoint, so the empty clip name is the one thing that
    // keeps the flash hidden.
    climber.idleClip.clear();
    run(1.5f);
    EXPECT_TRUE(climber.isStopped());
    EXPECT_FALSE(anyObject("ClimberFlash").activeSelf());
}

// At 4 units a second the dog is at x = 5.6 after 1.4 s and passes the fourth waypoint, x = 6, at
// 1.5 s. The fifth is 20 units further on, and heading for it sets off the attack.
TEST_F(MissionPathMoverTest, TheDogAttacksAsSoonAsItHeadsForAFarFifthWaypoint) {
    MissionPathMover& dog = start("GuardDog");
    run(1.4f);
    EXPECT_FALSE(anyObject("DogOverlay").activeSelf());
    EXPECT_FLOAT_EQ(dog.speed, 4.0f);
    run(0.2f);
    EXPECT_EQ(dog.currentPoint, 4);
    EXPECT_FLOAT_EQ(dog.speed, 0.0f);
    // One frame of travel is allowed beyond x = 6, because the stop comes on the frame after the
    // waypoint is reached.
    EXPECT_LT(x("GuardDog"), 6.0f + 4.0f * frame + 1e-3f) << "stops within a frame of the fourth waypoint";
    EXPECT_TRUE(anyObject("DogOverlay").activeSelf());
    EXPECT_TRUE(playing("GuardDog", "Attack"));
    run(3.0f);
    EXPECT_TRUE(playing("GuardDog", "Attack")) << "the attack goes on while the condition holds";
    // From x = 6 the player at (4, -20) is 2 units west and 20 south, and atan(2/20) is about 5.7
    // degrees off due south.
    EXPECT_NEAR(std::abs(headingDegrees(object("GuardDog").transform())), 180.0f - 5.7f, 1.0f)
        << "faces the player";
    EXPECT_TRUE(dog.enabled());
}

TEST_F(MissionPathMoverTest, AfterTheMissionIsLostTheDogMoverSwitchesOffWithoutTheAttackClip) {
    GameController::isGameOver = true;
    MissionPathMover& dog = start("GuardDog");
    run(1.6f);
    EXPECT_FALSE(dog.enabled());
    EXPECT_FALSE(playing("GuardDog", "Attack"));
    // The overlay still appears after a lost mission; the clip is left out and the mover itself is
    // disabled.
    EXPECT_TRUE(anyObject("DogOverlay").activeSelf());
    const float stoppedAt = x("GuardDog");
    run(1.0f);
    EXPECT_FLOAT_EQ(x("GuardDog"), stoppedAt);
}

TEST_F(MissionPathMoverTest, ADogNearItsFifthWaypointWalksThePathToItsEnd) {
    MissionPathMover& dog = start("GuardDog");
    dog.SetPath(anyObject("Short").getComponent<WaypointPath>());
    // At 4 units a second this allows 16 units, more than enough to reach the end of this path at
    // x = 10.
    run(4.0f);
    EXPECT_NEAR(x("GuardDog"), 10.0f, 1e-3f);
    EXPECT_FALSE(anyObject("DogOverlay").activeSelf());
    EXPECT_FLOAT_EQ(dog.speed, 4.0f);
}

// With four waypoints there is no fifth to measure the distance to. The dog walks to the last one
// at x = 6 and the message appears once, not on every frame.
TEST_F(MissionPathMoverTest, ADogPathWithoutAFifthWaypointIsToldOnceAndNothingBreaks) {
    MissionPathMover& dog = start("GuardDog");
    dog.SetPath(anyObject("Four").getComponent<WaypointPath>());
    run(3.0f);
    EXPECT_NEAR(x("GuardDog"), 6.0f, 1e-3f);
    EXPECT_FALSE(anyObject("DogOverlay").activeSelf());
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.find("fifth waypoint") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace
} // namespace vellorin::testing
