// Attack helicopters (path pick, take-off on the first shot, firing only at their spots) and the escape
// helicopter (boarding, rotors, climb, the forward marker and the lost mission) on the vehicle fixtures.
#include "VehiclesFixture.h"

#include <set>

#include "enemies/EnemyHeliAI.h"
#include "enemies/FlyHeliAtPath.h"
#include "enemies/StartHeli.h"
#include "engine/audio/AudioSource.h"
#include "engine/kit/PathMover.h"
#include "engine/kit/WaypointPath.h"

namespace vellorin::testing {
namespace {

// Runs two kinds of helicopter frame by frame and checks which components and objects they switch
// on or off. The attack tests build their helicopters in code around two firing spots, while the
// escape tests drive a helicopter that comes ready made in a loaded scene. A test sets up
// positions, sound preferences and the static mission flags, steps the world, then reads the
// enabled and active states that result. Effects start switched off, so finding one on shows that
// the helicopter did it.
class AttackHeliTest : public VehiclesWorld {
protected:
    void SetUp() override {
        load("Yard");
        pathA = &path("PathA", {0, 10, 0});
        pathB = &path("PathB", {0, 10, 40});
        // The spots lie 20 units apart, far more than the firing range of about one unit, so a
        // helicopter is never at both.
        spot1 = &world.createObject("Spot1");
        spot1->transform().setPosition({10, 10, 0});
        spot2 = &world.createObject("Spot2");
        spot2->transform().setPosition({-10, 10, 0});
        decreaser = &world.createObject("HeliHealthDecreaser");
        decreaser->setActive(false);
        gunSound = &world.createObject("HeliGunSound");
        gunSound->addComponent<AudioSource>().setEnabled(false);
        for (const char* name : {"Flash1", "Flash2", "Flash3"}) world.createObject(name).setActive(false);
    }
    // Builds a route of one waypoint, a child named after its root, such as "PathA0" under
    // "PathA". The child is placed after it is parented, so `first` is its world position whatever
    // the root's transform is.
    WaypointPath& path(const char* name, const glm::vec3& first) {
        GameObject& root = world.createObject(name);
        GameObject& point = world.createObject(std::string(name) + "0");
        point.transform().setParent(&root.transform(), false);
        point.transform().setPosition(first);
        return root.addComponent<WaypointPath>();
    }
    // A helicopter made the way a scene makes one: its fields are in before it is created.
    EnemyHeliAI& heli(const glm::vec3& position = {0, 10, -20}) {
        // Every helicopter gets the same name and shares the spots, flashes, decreaser and gun
        // sound that SetUp made, so two firing helicopters in one test could not be told apart by
        // those objects.
        GameObject& h = world.createObject("Commanche");
        // Inactive while it is put together, so that switching it on at the end starts the AI with
        // its paths, targets and effects already filled in.
        h.setActive(false);
        h.transform().setPosition(position);
        // The mover and the engine sound start disabled; the take-off tests detect the start by
        // seeing them enabled.
        h.addComponent<PathMover>().setEnabled(false);
        h.addComponent<AudioSource>().setEnabled(false);
        auto& ai = h.addComponent<EnemyHeliAI>();
        ai.pathcon1 = Ref<WaypointPath>(pathA);
        ai.pathcon2 = Ref<WaypointPath>(pathB);
        ai.target1 = Ref<GameObject>(spot1);
        ai.target2 = Ref<GameObject>(spot2);
        ai.fireEffect1 = Ref<GameObject>(&object("Flash1"));
        ai.fireEffect2 = Ref<GameObject>(&object("Flash2"));
        ai.fireEffect3 = Ref<GameObject>(&object("Flash3"));
        ai.healthDecreaser = Ref<GameObject>(decreaser);
        ai.fireSound = Ref<GameObject>(gunSound);
        h.setActive(true);
        return ai;
    }
    // True when all three flashes are lit, so false means that at least one is off, not that all
    // of them are.
    bool flashesOn() {
        return object("Flash1").activeSelf() && object("Flash2").activeSelf() && object("Flash3").activeSelf();
    }
    // The gun is heard through the source's enabled flag; the object that carries it is not what
    // gets switched.
    bool gunSoundOn() { return gunSound->getComponent<AudioSource>()->enabled(); }

    // These pointers do not own anything: the world holds the objects, and SetUp fills the
    // pointers again for each test.
    WaypointPath* pathA = nullptr;
    WaypointPath* pathB = nullptr;
    GameObject* spot1 = nullptr;
    GameObject* spot2 = nullptr;
    GameObject* decreaser = nullptr;
    GameObject* gunSound = nullptr;
};

// With even odds about 100 of the 200 picks fall on PathA, with a standard deviation near 7. The
// limits of 50 and 150 are therefore about seven deviations out, and chance alone practically
// never breaks the test.
TEST_F(AttackHeliTest, EachHelicopterTakesOneOfItsTwoPathsWithEvenOdds) {
    std::set<std::string> taken;
    int onA = 0;
    constexpr int helicopters = 200;
    for (int i = 0; i < helicopters; ++i) {
        // Read before any frame is stepped, so the path has to be chosen by the time the
        // helicopter is switched on.
        const Ref<WaypointPath> chosen = heli().getComponent<PathMover>()->path;
        ASSERT_TRUE(chosen);
        taken.insert(chosen->gameObject().name());
        if (chosen.get() == pathA) ++onA;
    }
    EXPECT_EQ(taken, (std::set<std::string>{"PathA", "PathB"}));
    EXPECT_GT(onA, helicopters / 4);
    EXPECT_LT(onA, helicopters * 3 / 4);
}

TEST_F(AttackHeliTest, WaitsForTheFirstShotThenFliesWithItsEngineSound) {
    EnemyHeliAI& ai = heli();
    // A second of waiting shows that time alone does not start it; after the shot a single frame
    // is enough.
    run(1.0f);
    EXPECT_FALSE(ai.getComponent<PathMover>()->enabled());
    EXPECT_FALSE(ai.getComponent<AudioSource>()->enabled());
    FPSInputController::firstFire = true;
    step();
    EXPECT_TRUE(ai.getComponent<PathMover>()->enabled());
    EXPECT_TRUE(ai.getComponent<AudioSource>()->enabled());
}

TEST_F(AttackHeliTest, WithTheSoundOffItFliesSilently) {
    // Written before the helicopter exists, so the setting holds whether it is read at creation or
    // on a later frame.
    prefs.setString(prefkeys::SoundOn, prefkeys::False);
    // Half a unit from the first spot, so the gun is in range and its silence comes from the
    // setting, not from the distance.
    EnemyHeliAI& ai = heli({10, 10, 0.5f});
    FPSInputController::firstFire = true;
    step();
    EXPECT_TRUE(ai.getComponent<PathMover>()->enabled());
    EXPECT_FALSE(ai.getComponent<AudioSource>()->enabled());
    EXPECT_TRUE(decreaser->activeSelf()) << "it still hurts the player";
    EXPECT_FALSE(gunSoundOn());
}

// One position and mission state with the expected outcome. `fires` stands for the decreaser, the
// flashes and the gun sound together, and `name` becomes the test's suffix.
struct FiringCase {
    const char* name;
    glm::vec3 position;
    bool gameOver;
    bool fires;
};

class AttackHeliFiring : public AttackHeliTest, public ::testing::WithParamInterface<FiringCase> {};

TEST_P(AttackHeliFiring, HurtsThePlayerOnlyWhileHoveringAtAFiringSpot) {
    const FiringCase c = GetParam();
    GameController::isGameOver = c.gameOver;
    heli(c.position);
    step();
    EXPECT_EQ(decreaser->activeSelf(), c.fires);
    EXPECT_EQ(flashesOn(), c.fires);
    EXPECT_EQ(gunSoundOn(), c.fires);
}

// The distances to the nearest spot are about 0.71, 0.8, 1.01 and 22.4 units, then 0 with the
// mission over. The first two fire and 1.01 does not, which places the limit between 0.8 and 1.01.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, AttackHeliFiring,
    ::testing::Values(FiringCase{"AtTheFirstSpot", {10.5f, 10, 0.5f}, false, true},
                      FiringCase{"AtTheSecondSpot", {-10, 9.2f, 0}, false, true},
                      FiringCase{"JustOutOfRange", {10, 10, 1.01f}, false, false},
                      FiringCase{"FarAway", {0, 10, -20}, false, false},
                      FiringCase{"AtASpotAfterTheMissionEnded", {10, 10, 0}, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

// The decreaser follows the distance on every frame, while the flashes and the gun sound stay on
// once lit. Moving 1.5 units off the spot therefore changes the decreaser alone.
TEST_F(AttackHeliTest, LeavingItsSpotSwitchesTheHealthDecreaserOffInTheSameFrame) {
    EnemyHeliAI& ai = heli({10, 10, 0});
    step();
    ASSERT_TRUE(decreaser->activeSelf());
    ai.transform().setPosition({10, 10, 1.5f});
    step();
    EXPECT_FALSE(decreaser->activeSelf());
    EXPECT_TRUE(flashesOn()) << "the gun effects stay as they are";
    EXPECT_TRUE(gunSoundOn());
    ai.transform().setPosition({-10, 10, 0});
    step();
    EXPECT_TRUE(decreaser->activeSelf()) << "and back on at the other spot";
}

// Unlike leaving a spot, the end of the mission does switch the gun sound off, although the
// helicopter has not moved.
TEST_F(AttackHeliTest, TheEndOfTheMissionSilencesItsGun) {
    heli({10, 10, 0});
    step();
    ASSERT_TRUE(gunSoundOn());
    GameController::isGameOver = true;
    step();
    EXPECT_FALSE(gunSoundOn());
    EXPECT_FALSE(decreaser->activeSelf());
}

// Follows the escape helicopter through its stages: parked, boarded with rotors turning, climbing,
// then flying along its points. The flight component is on the helicopter's root and the rotor
// component on a separate object, so each stage can be read from its own enabled flag.
class EscapeHeliTest : public VehiclesWorld {
protected:
    void SetUp() override {
        load("Escape");
        heli = &object("EscapeHeli");
        flight = heli->getComponent<FlyHeliAtPath>();
        rotors = object("Rotors").getComponent<StartHeli>();
    }
    // Boards at x = 2.3; the parked test shows that x = 2.61 is already too far.
    void board() { object("EscapingSoldier").transform().setPosition({2.3f, 0, 0}); }
    // The helicopter's top rotor angle about its own vertical, in degrees.
    float topFanYaw() { return eulerFromQuat(object("TopFan").transform().localRotation()).y; }

    GameObject* heli = nullptr;
    FlyHeliAtPath* flight = nullptr;
    StartHeli* rotors = nullptr;
};

TEST_F(EscapeHeliTest, StaysParkedUntilTheSoldierComesWithinBoardingRange) {
    object("EscapingSoldier").transform().setPosition({2.61f, 0, 0});
    // Longer than the two seconds between boarding and flight, so a flight that was merely delayed
    // would show up here.
    run(3.0f);
    EXPECT_TRUE(object("EscapingSoldier").activeSelf());
    EXPECT_FALSE(rotors->enabled());
    EXPECT_FALSE(flight->enabled());
}

TEST_F(EscapeHeliTest, BoardingStartsTheRotorsAtOnceAndTheFlightTwoSecondsLater) {
    board();
    step();
    EXPECT_FALSE(object("EscapingSoldier").activeSelf()) << "he has boarded";
    EXPECT_TRUE(rotors->enabled());
    // The rotor component was enabled during the previous frame; its effect on the sound is
    // checked one frame later.
    step();
    EXPECT_TRUE(heli->getComponent<AudioSource>()->enabled()) << "the rotor sound on the helicopter's root";
    const float yaw = topFanYaw();
    step();
    // The remainder wraps the difference into -180 to 180 degrees, so a step from 350 to 10 reads
    // as 20 and not as -340.
    EXPECT_NEAR(std::remainder(topFanYaw() - yaw, 360.0f), 20.0f, 1e-3f) << "degrees per frame";
    // Two frames have passed since boarding, so this ends just short of two seconds and the next
    // 0.1 s crosses them.
    run(1.9f);
    EXPECT_FALSE(flight->enabled());
    run(0.1f);
    EXPECT_TRUE(flight->enabled());
}

TEST_F(EscapeHeliTest, ASoldierKilledBeforeBoardingLeavesTheHelicopterParked) {
    const Ref<GameObject> soldier(&object("EscapingSoldier"));
    soldier->transform().setPosition({4, 0, 0});
    soldier->destroy();
    // Long enough for the boarding delay to run out, had the soldier's removal been taken for
    // boarding.
    run(5.0f);
    EXPECT_FALSE(rotors->enabled());
    EXPECT_FALSE(flight->enabled());
    EXPECT_LT(glm::length(heli->transform().position()), 1e-4f);
}

TEST_F(EscapeHeliTest, ClimbsTurnsFliesOnceItSeesTheMarkerAndLosesTheMission) {
    FPSInputController::firstFire = true; // the player is still shooting
    board();
    // runUntil gives the seconds it took, and nothing above zero when the time runs out. The 2.1 s
    // allow for the two-second delay with a little slack.
    ASSERT_GT(runUntil([&] { return flight->enabled(); }, 2.1f), 0.0f);
    const float from = heli->transform().position().y;
    run(1.0f);
    EXPECT_NEAR(heli->transform().position().y - from, 2.0f, 1e-3f) << "climbing at 2 units a second";
    // The climb is purely vertical: x and z stay at the origin where the helicopter was parked.
    EXPECT_NEAR(glm::length(glm::vec2(heli->transform().position().x, heli->transform().position().z)), 0.0f, 1e-3f);
    // The index moves to 1 when the climb is done, and the leg to the escape point begins.
    ASSERT_GT(runUntil([&] { return flight->currentPoint == 1; }, 3.0f), 0.0f);
    const float lost = runUntil([&] { return GameController::isGameOver; }, 30.0f);
    ASSERT_GT(lost, 0.0f);
    EXPECT_TRUE(GameController::isMissionFailedUnKilled);
    EXPECT_TRUE(flight->moveTrue);
    EXPECT_TRUE(object("BaseCommanderInfo").activeSelf());
    EXPECT_LT(gap(*heli, object("EscapePoint")), 1.0f);
    EXPECT_EQ(flight->currentPoint, 2) << "stepped on in the same frame";
    EXPECT_TRUE(log.contains("HelIForwardPoint"));
}

// With the marker inactive the helicopter still climbs and turns, but holds its place. Showing the
// marker again lets the same flight go on, so the wait is not final.
TEST_F(EscapeHeliTest, WithoutTheMarkerInSightItOnlyTurns) {
    object("Marker").setActive(false);
    board();
    run(2.1f);
    ASSERT_GT(runUntil([&] { return flight->currentPoint == 1; }, 3.0f), 0.0f);
    const glm::vec3 hover = heli->transform().position();
    run(8.0f);
    EXPECT_LT(glm::distance(heli->transform().position(), hover), 1e-3f);
    EXPECT_LT(angle(heli->transform().forward(), object("EscapePoint").transform().position() - hover), 2.0f)
        << "it has turned to the escape point";
    EXPECT_FALSE(flight->moveTrue);
    EXPECT_FALSE(GameController::isGameOver);
    object("Marker").setActive(true);
    EXPECT_GT(runUntil([&] { return GameController::isGameOver; }, 15.0f), 0.0f) << "sets off once it sees it";
}

TEST_F(EscapeHeliTest, PastItsLastPointItKeepsHeadingForThatPoint) {
    board();
    run(2.1f);
    ASSERT_GT(runUntil([&] { return GameController::isGameOver; }, 30.0f), 0.0f);
    ASSERT_GT(runUntil([&] { return gap(*heli, object("BeyondPoint")) < 1.0f; }, 20.0f), 0.0f);
    run(5.0f);
    // The index stays at the last point, 2, five seconds after that point was reached, rather than
    // running past the end of the route.
    EXPECT_EQ(flight->currentPoint, 2);
}

struct RotorSoundCase {
    const char* name;
    const char* soundOn;
    bool activeMyRootSound;
    bool heard;
};

class RotorSound : public EscapeHeliTest, public ::testing::WithParamInterface<RotorSoundCase> {};

// Enables the rotor component directly instead of boarding, so nothing but the preference and the
// flag decides the result. Both are set before the component's first frame.
TEST_P(RotorSound, TheRootSoundNeedsTheSoundOnAndTheFlag) {
    const RotorSoundCase c = GetParam();
    prefs.setString(prefkeys::SoundOn, c.soundOn);
    rotors->activeMyRootSound = c.activeMyRootSound;
    rotors->setEnabled(true);
    step();
    EXPECT_EQ(heli->getComponent<AudioSource>()->enabled(), c.heard);
}

// The sound needs both conditions, and the preference is matched by exact case: "True" is heard
// while "true" counts as off.
INSTANTIATE_TEST_SUITE_P(Vehicles, RotorSound,
                         ::testing::Values(RotorSoundCase{"SoundOn", "True", true, true},
                                           RotorSoundCase{"SoundOff", "False", true, false},
                                           RotorSoundCase{"SoundLowerCase", "true", true, false},
                                           RotorSoundCase{"FlagCleared", "True", false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellorin::testing
