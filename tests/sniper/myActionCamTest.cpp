// The bullet camera on the "Range" fixture, on the game clock: the whole slow-motion timeline of a head
// shot, the flight pace by distance, the early restores (no head hit at the bullet's end; the safety delay
// after the camera left the bullet), cameras made or removed meanwhile, every camera's state given back (also
// when a second shot's camera overlaps the first), and the mission controller and HUD switched off while the
// camera exists.
#include <cmath>
#include <cstdio>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MotionBlur.h"
#include "sniper/smoothlookAtCS.h"
#include "sniper/BulletCamFixture.h"

namespace vellorin::bulletcam_test {
namespace {

// "%g" gives up to six significant digits without trailing zeros, so 20.0f becomes "20". The log
// counts below compare whole messages, so the number here has to be formatted exactly as the
// camera logs it.
std::string shortNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

class myActionCamTest : public BulletCamFixture {};

// A delayed call is seen on the first frame at or after it is due: up to one frame of game time late.
constexpr double slack = 1e-6; // the clock sums float steps
// The allowance is measured in game time, so it shrinks with the time scale: at 0.01 one frame
// adds only a hundredth of what it adds at full speed. Pass the scale that the clock ran at while
// the call was pending.
constexpr double late(float scale) { return frame * scale + slack; }

// The phases are checked in order, each timed from the frame in which the one before was seen:
// 0.01 s of waiting, the flight, 0.03 s of close-up, 1 s at normal speed and 2 s parked. Every
// wait is bounded from below by the delay itself and from above by the delay plus one late frame.
TEST_F(myActionCamTest, AHeadShotRunsTheWholeTimelineOnTheGameClock) {
    load("Range");
    GameObject& target = head();
    const glm::vec3 aim = target.transform().position();
    fire(aim, &target);
    step();
    const double started = now();
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(physicsStep(), 0.001f);
    ASSERT_NE(rigRef->getComponent<FlyingBullet>(), nullptr);
    EXPECT_FALSE(rigRef->getComponent<FlyingBullet>()->enabled()) << "the bullet waits for the flight";

    // The wait ends when the scale leaves 0.01. At that scale 0.01 s of game time takes a full
    // second of unscaled time, which is why the upper bound uses a frame at 0.01 and not at full
    // speed.
    ASSERT_TRUE(stepUntil([&] { return timeScale() != 0.01f; }));
    EXPECT_GE(now() - started, 0.01 - slack);
    EXPECT_LT(now() - started, 0.01 + late(0.01f));
    EXPECT_TRUE(near(rigRef->transform().position(), muzzle, 1e-5f)) << "nothing moved before the flight";
    EXPECT_TRUE(rigRef->getComponent<FlyingBullet>()->enabled());
    // The camera still hangs on the unmoved bullet here, so its distance to the aim is the one the
    // flight pace was worked out from. At 50 units the two formulas give a scale of 0.2 and a
    // physics step of 0.003.
    const float d = glm::distance(cameraRef->transform().position(), aim);
    EXPECT_NEAR(timeScale(), d / 50.0f * 0.1f + 0.1f, 1e-5f);
    EXPECT_NEAR(physicsStep(), d / 50.0f * 0.002f + 0.001f, 1e-7f);
    EXPECT_EQ(log.count("Distance from target: " + shortNumber(d)), 1u);

    ASSERT_TRUE(stepUntil([&] { return actionCam().once; }));
    const double closeUp = now();
    EXPECT_FLOAT_EQ(timeScale(), 0.07f);
    EXPECT_FLOAT_EQ(physicsStep(), 0.005f);
    EXPECT_LE(actionCam().distance, myActionCam::closeUpDistance);
    EXPECT_EQ(cameraRef->transform().parent(), nullptr) << "the camera has left the bullet";
    EXPECT_TRUE(rigRef) << "the bullet flies on";
    EXPECT_TRUE(world.find("Target")) << "stopped short of the target";

    // The time scale is 1 in both of the remaining phases and cannot tell them apart, so the
    // physics step marks them: 0.015 when normal speed returns, 0.02 once the camera is parked.
    // The upper bound allows a whole full-speed frame, which is wider than a frame at the
    // close-up's 0.07.
    ASSERT_TRUE(stepUntil([&] { return physicsStep() == 0.015f; }));
    const double normalSpeed = now();
    EXPECT_GE(normalSpeed - closeUp, 0.03 - slack);
    EXPECT_LT(normalSpeed - closeUp, 0.03 + late(1.0f));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(log.count("timescaleFunc2"), 1u);
    EXPECT_FALSE(world.find("Target")) << "the head shot has killed";
    EXPECT_FALSE(rigRef) << "the bullet has ended on the head";
    EXPECT_FALSE(restored()) << "after a head hit the close-up runs on";

    ASSERT_TRUE(stepUntil([&] { return physicsStep() == 0.02f; }));
    const double parked = now();
    EXPECT_GE(parked - normalSpeed, 1.0 - slack);
    EXPECT_LT(parked - normalSpeed, 1.0 + late(1.0f));
    EXPECT_FALSE(restored());

    // Counted from the moment the camera left the bullet, the close-up ends after about 0.03 + 1 +
    // 2 = 3.03 s. That is sooner than the four seconds that apply when no close-up took place.
    ASSERT_TRUE(stepUntil([&] { return restored(); }));
    EXPECT_GE(now() - parked, 2.0 - slack);
    EXPECT_LT(now() - parked, 2.0 + late(1.0f));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(physicsStep(), 0.02f);
    EXPECT_TRUE(camera("FPSCamera").enabled());
    EXPECT_FALSE(anyObject("BlurCam")) << "the blur camera goes with the bullet camera";
}

// Expected values follow distance / 50 * 0.1 + 0.1 for the time scale and distance / 50 * 0.002 +
// 0.001 for the physics step. For 150 units that is 0.3 + 0.1 = 0.4 and 0.006 + 0.001 = 0.007.
struct PaceCase {
    float distance;
    float timeScale;
    float physicsStep;
};

class FlightPace : public BulletCamFixture, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(FlightPace, GrowsWithTheDistanceFromTheCameraToTheTarget) {
    load("Range");
    GameObject& rig = fire(muzzle + glm::vec3(0, 0, 1), nullptr);
    GameObject& mark = world.createObject("Mark");
    const glm::vec3 from = cameraRef->transform().position();
    // The mark is measured from the camera and not from the muzzle, because the pace depends on
    // the camera's distance. It is handed over by message after the shot but before the flight
    // starts; once the bullet is enabled the pace has already been set and a new target would come
    // too late for this check.
    mark.transform().setPosition(from + rig.transform().forward() * GetParam().distance);
    cameraRef->sendMessage("setEnemy", Ref<GameObject>(&mark));
    ASSERT_TRUE(stepUntil([&] { return rig.getComponent<FlyingBullet>()->enabled(); }));
    EXPECT_NEAR(timeScale(), GetParam().timeScale, 1e-5f);
    EXPECT_NEAR(physicsStep(), GetParam().physicsStep, 1e-7f);
}

INSTANTIATE_TEST_SUITE_P(BulletCamera, FlightPace,
                         ::testing::Values(PaceCase{50, 0.2f, 0.003f}, PaceCase{150, 0.4f, 0.007f},
                                           PaceCase{10, 0.12f, 0.0014f}));

TEST_F(myActionCamTest, AfterTheCloseUpTheCameraFramesTheVictimAndThenTheBodyItLeaves) {
    load("Range");
    GameObject& target = head();
    // The position is copied because the figure is destroyed by the head shot, while the checks
    // after its death still measure from where it stood.
    const glm::vec3 feet = object("Target").transform().position();
    fire(target.transform().position(), &target);
    ASSERT_TRUE(stepUntil([&] { return actionCam().once; }));
    auto* lookAt = cameraRef->getComponent<smoothlookAtCS>();
    ASSERT_NE(lookAt, nullptr);
    ASSERT_TRUE(lookAt->watched().has_value()) << "the camera was given nothing to watch when it left the bullet";
    EXPECT_TRUE(near(*lookAt->watched(), feet + glm::vec3(0, 0.85f, 0), 1e-4f)) << "the standing figure's middle";
    ASSERT_TRUE(stepUntil([&] { return !world.find("Target"); })) << "the head shot kills";
    // The watched point is read again one frame after the figure has gone. It drops from 0.85 to
    // 0.25 above the feet, from the middle of a standing figure to that of a lying one.
    step();
    ASSERT_TRUE(lookAt->watched().has_value());
    EXPECT_TRUE(near(*lookAt->watched(), feet + glm::vec3(0, 0.25f, 0), 1e-4f)) << "the body on the ground";
    // Two seconds give the smoothed turn time to settle and still fall within the roughly three
    // seconds that the camera lives after leaving the bullet. A dot product above 0.995 means that
    // it faces within about 5.7 degrees of the watched point.
    run(2.0f);
    const glm::vec3 facing = cameraRef->transform().forward();
    const glm::vec3 wanted = glm::normalize(*lookAt->watched() - cameraRef->transform().position());
    EXPECT_GT(glm::dot(facing, wanted), 0.995f) << "the camera looks away from the victim's body";
}

// A body falls full length whichever way the figure faced: wherever it lies within a body's length of the
// feet, the camera, drawn back and raised, has all of it in the picture, even when the close-up left it
// nearly on top of the victim (a fast bullet passes the close-up distance by several units in one frame).
TEST_F(myActionCamTest, WatchingTheBodyTheCameraHoldsAllTheGroundABodyCanCover) {
    load("Range");
    GameObject& target = head();
    const glm::vec3 feet = object("Target").transform().position();
    fire(target.transform().position(), &target);
    ASSERT_TRUE(stepUntil([&] { return actionCam().once; }));
    // The height difference is dropped before normalizing, so the 1.5 units on the next line are
    // measured along the ground. The camera is put there by hand to force the hard case: close to
    // the victim and only 1.85 above the feet, below the 2.5 it must climb past.
    const glm::vec3 towardsTheShooter = glm::normalize(glm::vec3(muzzle.x - feet.x, 0.0f, muzzle.z - feet.z));
    cameraRef->transform().setPosition(feet + towardsTheShooter * 1.5f + glm::vec3(0, 1.85f, 0));
    ASSERT_TRUE(stepUntil([&] { return !world.find("Target"); }));
    run(2.0f);
    EXPECT_GT(cameraRef->transform().position().y, feet.y + 2.5f) << "the camera rose to look down on the body";
    const Camera& view = *cameraRef->getComponent<Camera>();
    const glm::mat4 toClip = view.projectionMatrix() * view.worldToCameraMatrix();
    constexpr float bodyLength = 1.9f;
    // Eight directions 45 degrees apart stand for every way the body may fall: step 0 lies along
    // +z, step 2 along +x. The points sit 0.1 above the ground, at the far end of a body whose
    // other end is at the feet.
    for (int step = 0; step < 8; ++step) {
        const float a = glm::radians(45.0f * static_cast<float>(step));
        const glm::vec3 lyingEnd = feet + glm::vec3(std::sin(a) * bodyLength, 0.1f, std::cos(a) * bodyLength);
        const glm::vec4 clip = toClip * glm::vec4(lyingEnd, 1.0f);
        // This has to come before the divisions: a point behind the camera has a negative w, and
        // dividing by it could still land inside the picture. The visible range is -1 to 1 on both
        // axes, so 0.95 keeps a small margin from the edge.
        ASSERT_GT(clip.w, 0.0f) << "behind the camera at " << 45 * step << " degrees";
        EXPECT_LT(std::abs(clip.x / clip.w), 0.95f) << "off the side at " << 45 * step << " degrees";
        EXPECT_LT(std::abs(clip.y / clip.w), 0.95f) << "off the top or bottom at " << 45 * step << " degrees";
    }
}

// With a null target the pace comes out as for 20 units: 20 / 50 * 0.1 + 0.1 = 0.14. The logged
// distance is 20 as well, so the substitute goes through the same formula as a measured distance.
TEST_F(myActionCamTest, WithoutATargetTheFlightTakesThePaceOfTwentyUnits) {
    load("Range");
    GameObject& rig = fire(muzzle + glm::vec3(0, 0, 1), nullptr);
    ASSERT_TRUE(stepUntil([&] { return rig.getComponent<FlyingBullet>()->enabled(); }));
    EXPECT_NEAR(timeScale(), 0.14f, 1e-6f);
    EXPECT_EQ(log.count("Distance from target: 20"), 1u);
}

// The order matters: endingName uses these values as indexes into its table of names.
enum class Ending { Wall, Body, Nothing };

class NoHeadHit : public BulletCamFixture, public ::testing::WithParamInterface<Ending> {};

TEST_P(NoHeadHit, RestoresTheViewInTheFrameTheBulletEnds) {
    load("Range");
    glm::vec3 aim = head().transform().position();
    if (GetParam() == Ending::Wall) {
        GameObject& wall = world.createObject("Wall");
        wall.setTag("Concrete");
        wall.transform().setPosition({0, 2, 20});
        wall.addComponent<BoxCollider>().size = {10, 10, 1};
    } else if (GetParam() == Ending::Body) {
        aim = object("Target").transform().find("Body")->position();
    } else {
        aim = muzzle + glm::vec3(0, 1, 0); // straight up, into nothing
    }
    // The head is handed over as the target in all three cases, even when the shot goes elsewhere.
    // The early restore must therefore follow from what the bullet really struck, not from what it
    // was meant to strike.
    fire(aim, &head());
    // The wait stops in the frame in which the bullet is gone, and no step follows before the
    // checks. A restore that came even one frame later would fail here.
    ASSERT_TRUE(stepUntil([&] { return !rigRef; }));
    EXPECT_TRUE(restored()) << "the same frame as the bullet";
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(physicsStep(), 0.02f);
    EXPECT_TRUE(camera("FPSCamera").enabled());
    EXPECT_TRUE(listener("FPSCamera")->enabled());
    EXPECT_EQ(log.count("timescaleFunc2"), 0u) << "no close-up ran to its end";
}

std::string endingName(const ::testing::TestParamInfo<Ending>& param) {
    static const char* const names[] = {"OnAWall", "OnTheBody", "InTheAir"};
    return names[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(BulletCamera, NoHeadHit, ::testing::Values(Ending::Wall, Ending::Body, Ending::Nothing),
                         endingName);

TEST_F(myActionCamTest, AHeadHitWithoutACloseUpIsRestoredFourSecondsAfterTheCameraLeftTheBullet) {
    load("Range");
    // The target handed over lies far beyond the soldier and is gone before the camera gets near it.
    GameObject& decoy = world.createObject("Decoy");
    decoy.transform().setPosition({0, 1.85f, 400});
    // The bullet flies at the soldier's head while the camera measures its distance to the decoy
    // at z = 400. That distance stays too long for a close-up, so the bullet ends on a head with
    // the close-up never started.
    fire(head().transform().position(), &decoy);
    ASSERT_TRUE(stepUntil([&] { return rigRef->getComponent<FlyingBullet>()->enabled(); }));
    step();
    decoy.destroy();
    step();
    // The distance is read one frame after the decoy was destroyed and compared again a frame
    // later. The bullet has carried the camera further by then, so an equal value shows that it is
    // kept and not measured afresh.
    const float lastSeen = actionCam().distance;
    step();
    EXPECT_FLOAT_EQ(actionCam().distance, lastSeen) << "a target that is gone keeps its last distance";
    MotionBlur* blur = cameraRef->getComponent<MotionBlur>();
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->enabled());

    ASSERT_TRUE(stepUntil([&] { return !rigRef; }));
    EXPECT_FALSE(world.find("Target")) << "killed by the head shot";
    EXPECT_FALSE(actionCam().once);
    EXPECT_EQ(cameraRef->transform().parent(), nullptr) << "left behind by the bullet";
    EXPECT_FALSE(restored());
    const double left = now();
    step();
    EXPECT_FALSE(blur->enabled()) << "no blur once the camera stands still";
    ASSERT_TRUE(stepUntil([&] { return restored(); }, 400));
    EXPECT_GE(now() - left, 4.0 - slack);
    // Two late frames are allowed here instead of one: the start is read when the bullet is seen
    // to be gone, and the delayed call may itself be seen a frame after it is due.
    EXPECT_LT(now() - left, 4.0 + 2 * late(1.0f));
    EXPECT_TRUE(camera("FPSCamera").enabled());
    EXPECT_FLOAT_EQ(physicsStep(), 0.02f);
}

enum class Change { Created, Destroyed };

class CamerasChangedMidFlight : public BulletCamFixture, public ::testing::WithParamInterface<Change> {};

// The cameras are already switched off when one is added or removed, so the remembered states no
// longer match the cameras in the scene. MapCamera has its camera on and its listener off, which
// shows that the two are given back separately.
TEST_P(CamerasChangedMidFlight, EveryCameraStillThereGetsItsStateBackAndANewOneIsLeftAsItIs) {
    load("Range");
    fire(head().transform().position(), &head());
    ASSERT_TRUE(stepUntil([&] { return rigRef->getComponent<FlyingBullet>()->enabled(); }));
    if (GetParam() == Change::Created) world.createObject("LateCamera").addComponent<Camera>();
    else object("DeathCamera").destroy();
    ASSERT_TRUE(stepUntil([&] { return restored(); }));
    EXPECT_TRUE(camera("FPSCamera").enabled());
    EXPECT_TRUE(listener("FPSCamera")->enabled());
    EXPECT_TRUE(camera("MapCamera").enabled());
    EXPECT_FALSE(listener("MapCamera")->enabled());
    EXPECT_FALSE(camera("GUICamera").enabled());
    // DeathCamera is looked up only in this case, because in the other one the test itself has
    // destroyed it.
    if (GetParam() == Change::Created) {
        EXPECT_TRUE(camera("LateCamera").enabled()) << "made after the cameras were switched off";
        EXPECT_FALSE(camera("DeathCamera").enabled());
    }
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(physicsStep(), 0.02f);
    EXPECT_TRUE(object("Canvas").activeSelf());
}

std::string changeName(const ::testing::TestParamInfo<Change>& param) {
    return param.param == Change::Created ? "Made" : "Removed";
}

INSTANTIATE_TEST_SUITE_P(BulletCamera, CamerasChangedMidFlight, ::testing::Values(Change::Created, Change::Destroyed),
                         changeName);

// A second shot fired while the first kill's camera is parked on the body. Either camera may end first: the
// second one flies on into the air long after the first has done, or it strikes a wall at once.
enum class SecondShot { OutlivesTheFirst, EndsFirst };

class OverlappingBulletCameras : public BulletCamFixture, public ::testing::WithParamInterface<SecondShot> {};

// The states to give back are those from before the first shot. FPSCamera is already off when the
// second shot is fired, so taking the states found at that moment as the originals would leave the
// player without a view at the end.
TEST_P(OverlappingBulletCameras, ThePlayersCamerasStayOffUntilTheLastEndsAndThenComeBack) {
    load("Range");
    fire(head().transform().position(), &head());
    ASSERT_TRUE(stepUntil([&] { return physicsStep() == 0.02f; })) << "the first camera parks on the body";
    // fire() puts the new camera into cameraRef, so the first one has to be copied out before the
    // second shot. The copies then serve as life signs, since they turn false once their camera is
    // gone.
    Ref<GameObject> first = cameraRef;
    glm::vec3 aim = muzzle + glm::vec3(0, 1, 0); // straight up, into nothing
    if (GetParam() == SecondShot::EndsFirst) {
        GameObject& wall = world.createObject("Wall");
        wall.setTag("Concrete");
        wall.transform().setPosition({0, 1.85f, -5});
        wall.addComponent<BoxCollider>().size = {10, 10, 1};
        aim = {0, 1.85f, -5};
    }
    fire(aim, nullptr);
    Ref<GameObject> second = cameraRef;
    step();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(camera("FPSCamera").enabled());

    Ref<GameObject>& endsFirst = GetParam() == SecondShot::EndsFirst ? second : first;
    Ref<GameObject>& endsLast = GetParam() == SecondShot::EndsFirst ? first : second;
    ASSERT_TRUE(stepUntil([&] { return !endsFirst; }, 2000));
    ASSERT_TRUE(endsLast) << "both ended in the same frame";
    // One more frame is run after the first ending, so that a player's camera switched on by it,
    // even with a frame's delay, would show up in the checks below.
    step();
    EXPECT_FALSE(camera("FPSCamera").enabled()) << "switched on under the bullet camera still running";
    EXPECT_FALSE(listener("FPSCamera")->enabled());
    EXPECT_TRUE(endsLast->getComponent<Camera>()->enabled());

    ASSERT_TRUE(stepUntil([&] { return !endsLast; }, 2000));
    EXPECT_TRUE(camera("FPSCamera").enabled());
    EXPECT_TRUE(listener("FPSCamera")->enabled());
    EXPECT_TRUE(camera("MapCamera").enabled());
    EXPECT_FALSE(camera("GUICamera").enabled());
    EXPECT_FALSE(camera("DeathCamera").enabled());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

std::string secondShotName(const ::testing::TestParamInfo<SecondShot>& param) {
    return param.param == SecondShot::OutlivesTheFirst ? "SecondOutlivesTheFirst" : "SecondEndsFirst";
}

INSTANTIATE_TEST_SUITE_P(BulletCamera, OverlappingBulletCameras,
                         ::testing::Values(SecondShot::OutlivesTheFirst, SecondShot::EndsFirst), secondShotName);

// One row of the scene's camera states as they were before the shot. For a camera without a
// listener the last field is never compared, because the null check in the loop skips it.
struct CameraState {
    const char* name;
    bool camera;
    bool listener; // only for cameras that have one
};

TEST_F(myActionCamTest, OnlyTheBulletCamerasRunMeanwhileAndEveryCameraGetsItsStateBack) {
    load("Range");
    fire(head().transform().position(), &head());
    step();
    step();
    for (const char* name : {"FPSCamera", "GUICamera", "DeathCamera", "MapCamera"}) {
        EXPECT_FALSE(camera(name).enabled()) << name;
        if (AudioListener* l = listener(name)) {
            EXPECT_FALSE(l->enabled()) << name;
        }
    }
    EXPECT_TRUE(camera("ActionCam").enabled());
    EXPECT_TRUE(camera("BlurCam").enabled());
    EXPECT_TRUE(listener("ActionCam")->enabled()) << "the scene is heard from the bullet camera";

    ASSERT_TRUE(stepUntil([&] { return restored(); }));
    // The rows mix on/on, off/off and on/off, so simply switching everything on after the shot, or
    // copying the camera's state to its listener, would fail at least one of them.
    const CameraState before[] = {
        {"FPSCamera", true, true}, {"GUICamera", false, false}, {"DeathCamera", false, false}, {"MapCamera", true, false}};
    for (const CameraState& c : before) {
        EXPECT_EQ(camera(c.name).enabled(), c.camera) << c.name;
        if (AudioListener* l = listener(c.name)) {
            EXPECT_EQ(l->enabled(), c.listener) << c.name;
        }
    }
}

TEST_F(myActionCamTest, TheControllerAndTheHudAreOffWhileTheBulletCameraExists) {
    load("Range");
    ASSERT_TRUE(GameController::instance);
    fire(head().transform().position(), &head());
    step();
    bool controllerRan = false, wonMeanwhile = false;
    // The flags collect over every frame of the bullet camera's life, so a controller or HUD that
    // wakes for a single frame is caught. The frame limit ends the loop if the view is never
    // restored, and the assertion after it then fails instead of the test hanging.
    while (!restored() && world.frameCount() < 2000) {
        controllerRan |= anyObject("GameController")->activeSelf();
        controllerRan |= anyObject("Canvas")->activeSelf();
        wonMeanwhile |= GameController::isMissionComplete;
        step();
    }
    ASSERT_TRUE(restored());
    EXPECT_FALSE(controllerRan);
    EXPECT_FALSE(wonMeanwhile) << "the last enemy fell, but nobody was counting";
    EXPECT_FALSE(world.find("Target"));
    step();
    EXPECT_TRUE(object("GameController").activeSelf());
    EXPECT_TRUE(object("Canvas").activeSelf());
    EXPECT_EQ(log.count("in destroy"), 1u);
    const double back = now();
    ASSERT_TRUE(stepUntil([] { return GameController::isMissionComplete; }, 400));
    // The start is read one step after the restore was seen, so the victory's own delay may
    // already have been running for a frame or two. The lower bound gives that time back.
    EXPECT_GE(now() - back, 4.0 - 2 * late(1.0f)) << "the victory waits its usual delay from the view's return";
}

TEST_F(myActionCamTest, TheFirstRestoreWinsAndLaterRequestsDieWithTheCamera) {
    load("Range");
    fire(head().transform().position(), &head());
    step();
    actionCam().CameraRestore();
    EXPECT_TRUE(camera("MapCamera").enabled());
    // Switching MapCamera off by hand makes a second restore visible: if the remembered states
    // were applied again, it would come back on. The later check, after four more seconds, shows
    // that no call still pending touches it either.
    camera("MapCamera").setEnabled(false);
    actionCam().CameraRestore();
    EXPECT_FALSE(camera("MapCamera").enabled()) << "a second restore in the same frame gives nothing back";
    step();
    EXPECT_TRUE(restored());
    // The restore comes while the flight's 0.01 s delay is still pending. Four seconds is far
    // beyond it, so a request that outlived its camera would have changed the time scale by now.
    run(4.0f);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "the flight it had asked for never starts";
    EXPECT_FALSE(camera("MapCamera").enabled());
}

} // namespace
} // namespace vellorin::bulletcam_test
