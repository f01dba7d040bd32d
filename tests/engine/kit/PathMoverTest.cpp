// The waypoint path mover on fixture scenes: travel in order and on time, speed changes, waits, walk and idle
// clips, the enabled switch, removal, the game clock, the hooks game rules use, and bad content.
#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/PathMover.h"
#include "engine/kit/PathMoverTypes.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;
// Tolerance in world units. At 2.2 units/s one frame of 1/60 s covers about 0.037 units, so a
// mover that is a single frame early or late fails every position check made with it.
constexpr float near = 1e-3f;

// A mover with game rules of its own, as a game component would derive one: it records what the hooks see.
class ProbeMover : public PathMover {
public:
    // Takes over PathMover's described members, so a call by name such as "Resume" still finds its
    // target on this derived type.
    static void describe(Describe<ProbeMover>& d) { d.inherit<PathMover>(); }

    struct Arrival {
        int index;
        double time;
        glm::vec3 position;
    };
    std::vector<Arrival> arrivals;
    int stands = 0;
    int frames = 0;
    int stopAt = -1; // Stop() on arriving at this waypoint

    std::vector<int> indices() const {
        std::vector<int> found;
        for (const Arrival& a : arrivals) found.push_back(a.index);
        return found;
    }

protected:
    // Records the position as the hook sees it, so a mover that called the hook before reaching
    // the waypoint, or after walking past it, would fail the position check in expectArrival. With
    // stopAt at -1 the comparison matches no waypoint, as indices start at 0.
    void onWaypointReached(int index) override {
        arrivals.push_back({index, world().time().time, transform().position()});
        if (index == stopAt) Stop();
    }
    void onStand() override { ++stands; }
    void onFrame() override { ++frames; }
};

void expectAt(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, near);
    EXPECT_NEAR(actual.y, expected.y, near);
    EXPECT_NEAR(actual.z, expected.z, near);
}

// An arrival counted in the frame during which the mover got there.
void expectArrival(const ProbeMover::Arrival& a, int index, double expectedTime, const glm::vec3& where) {
    EXPECT_EQ(a.index, index);
    EXPECT_GE(a.time, expectedTime - 1e-4) << "waypoint " << index;
    EXPECT_LT(a.time, expectedTime + frame + 1e-4) << "waypoint " << index;
    expectAt(a.position, where);
}

// Counts matching lines, not occurrences: each line adds 0 or 1 however often the fragment appears
// in it.
std::size_t linesWith(const LogCapture& log, const std::string& fragment) {
    std::size_t n = 0;
    for (const std::string& line : log.lines()) n += line.find(fragment) != std::string::npos;
    return n;
}

// Heading about the vertical axis: 0 along +Z and 90 along +X. The height part of the forward
// vector is ignored, so this alone can't show a tilt.
float headingDegrees(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class PathMoverTest : public ::testing::Test {
protected:
    // ProbeMover is registered here under its own name because load() looks for that component on
    // objects the scene files create. This has to happen before any scene is loaded.
    void SetUp() override {
        registerKitMoverTypes(TypeRegistry::global());
        TypeRegistry::global().add<ProbeMover>("ProbeMover");
        scenes = &setUpWorld(world, VELLORIN_TEST_FIXTURES "/mover");
        world.setPrefs(&prefs);
    }

    // Keeps the carrier and its mover for at() and playing(), which are valid only after this call
    // and while the carrier lives. No frame is stepped here, so fields a test sets right after
    // loading are in place before the mover's first frame.
    ProbeMover& load(const std::string& scene, const std::string& carrier) {
        scenes->loadNow(scene);
        object = world.find(carrier);
        EXPECT_TRUE(object);
        mover = object->getComponent<ProbeMover>();
        EXPECT_TRUE(mover);
        return *mover;
    }
    // Steps a whole number of frames, rounded so that 0.5 s gives 30 and not 29. It counts steps
    // and not game time, so it also ends when timeScale is 0.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / frame)); i < n; ++i) world.step(frame);
    }
    // Steps until the game clock has reached the time, which may overshoot by up to one frame; the
    // 1e-6 keeps rounding from adding another. With a timeScale of 0 the clock stands still and
    // this would never return, so use run() there.
    void runUntil(double gameTime) {
        while (world.time().time + 1e-6 < gameTime) world.step(frame);
    }
    glm::vec3 at() const { return object->transform().position(); }
    glm::vec3 waypoint(const char* name) const { return world.find(name)->transform().position(); }
    bool playing(const char* clip) const { return object->getComponent<Animation>()->IsPlaying(clip); }

    // Declared before the world, which is given a pointer to it: members are destroyed in reverse
    // order, so the preferences outlive the world.
    Prefs prefs = Prefs::inMemory();
    World world;
    SceneManager* scenes = nullptr;
    GameObject* object = nullptr;
    ProbeMover* mover = nullptr;
};

// Walk route: A (0,0,0) -> B (5,0,0), stand 1.5 s -> C (5,0,7), at 2.2 units/s from A.
constexpr double toB = 5.0 / 2.2;
// 2.27 s to B, 1.5 s of standing and 3.18 s for the 7 units to C, about 6.95 s in all. These are
// game times, so they hold only while the speed stays at 2.2.
constexpr double toC = toB + 1.5 + 7.0 / 2.2;

TEST_F(PathMoverTest, TravelsThePathInOrderAndArrivesOnTime) {
    ProbeMover& m = load("Walk", "Walker");
    run(1.0);
    expectAt(at(), {2.2f, 0, 0});
    // The extra second shows that the mover stays on C and reports no further arrival once the
    // path is done.
    runUntil(toC + 1.0);

    ASSERT_EQ(m.arrivals.size(), 3u);
    expectArrival(m.arrivals[0], 0, 0.0, waypoint("A"));
    expectArrival(m.arrivals[1], 1, toB, waypoint("B"));
    expectArrival(m.arrivals[2], 2, toC, waypoint("C"));
    expectAt(at(), waypoint("C"));
    EXPECT_EQ(m.currentPoint, 3) << "a path that ends leaves the count at the number of waypoints";
    EXPECT_TRUE(m.reachedEnd());
    EXPECT_FALSE(m.isWalking());
    EXPECT_EQ(m.currentWaypoint(), nullptr);
}

TEST_F(PathMoverTest, TimeLeftAfterAnArrivalCarriesOnAlongTheNextLeg) {
    load("Walk", "Walker");
    runUntil(toB + 1.5 + 1.0);
    // Worked out from the clock and not from the requested second, because runUntil may overshoot.
    // If the rest of the frame in which the wait ends were dropped, the mover would lag by up to
    // 0.037 units, well outside the tolerance.
    const double walked = 2.2 * (world.time().time - (toB + 1.5));
    expectAt(at(), {5, 0, static_cast<float>(walked)});
}

TEST_F(PathMoverTest, ASpeedChangeMidPathTakesEffectAtOnce) {
    ProbeMover& m = load("Walk", "Walker");
    run(1.0);
    m.speed = 4.4f;
    run(0.5);
    // 2.2 units in the first second, then 0.5 s at 4.4 units/s adds another 2.2. The last 2.8
    // units to B take 0.64 s from the change, so B is reached at about 1.64 s.
    expectAt(at(), {4.4f, 0, 0});
    runUntil(2.0);
    ASSERT_EQ(m.arrivals.size(), 2u);
    expectArrival(m.arrivals[1], 1, 1.0 + (5.0 - 2.2) / 4.4, waypoint("B"));
}

TEST_F(PathMoverTest, SpeedZeroStandsWithTheIdleClipUntilItRises) {
    ProbeMover& m = load("Walk", "Walker");
    run(1.0);
    EXPECT_TRUE(playing("walk"));
    m.speed = 0.0f;
    run(2.0);
    expectAt(at(), {2.2f, 0, 0});
    EXPECT_TRUE(playing("idle"));
    EXPECT_FALSE(playing("walk"));
    EXPECT_EQ(m.stands, 1) << "standing is told once, not every frame";

    m.speed = 2.2f;
    run(1.0);
    // The distance goes on from 2.2 as if the pause had not happened. The end point lies short of
    // B at 5, so no waypoint wait mixes into the clip checks that follow.
    expectAt(at(), {4.4f, 0, 0});
    EXPECT_TRUE(playing("walk"));
    EXPECT_FALSE(playing("idle"));
}

TEST_F(PathMoverTest, StandsForAWaypointsWaitThenWalksOn) {
    ProbeMover& m = load("Walk", "Walker");
    runUntil(toB + 0.1);
    EXPECT_EQ(m.stands, 1);
    EXPECT_TRUE(m.isWaiting());
    EXPECT_TRUE(playing("idle"));
    EXPECT_FALSE(playing("walk"));
    runUntil(toB + 1.4);
    expectAt(at(), waypoint("B"));

    runUntil(toB + 1.6);
    EXPECT_FALSE(m.isWaiting());
    EXPECT_TRUE(playing("walk"));
    EXPECT_GT(at().z, 0.0f);
    runUntil(toC + 0.1);
    EXPECT_EQ(m.stands, 2) << "at the end of the path";
    EXPECT_TRUE(playing("idle"));
}

TEST_F(PathMoverTest, ClipsCrossFadeOverTheFadeTime) {
    ProbeMover& m = load("Walk", "Walker");
    m.clipFade = 0.4f;
    // The fade starts on arrival at B, so 0.2 s later it is halfway through its 0.4 s and both
    // clips play; at 0.5 s it is over.
    runUntil(toB + 0.2);
    EXPECT_TRUE(playing("idle"));
    EXPECT_TRUE(playing("walk")) << "still fading out";
    runUntil(toB + 0.5);
    EXPECT_FALSE(playing("walk"));
}

// The Jeep's scene loads with its mover disabled. Once enabled it covers 4 units/s: half a second
// takes it from x = 0 to 2, and the second half to NE at 4.
TEST_F(PathMoverTest, EnablingStartsItAndDisablingFreezesIt) {
    ProbeMover& m = load("Circuit", "Jeep");
    run(1.0);
    expectAt(at(), {0, 0, 10});
    EXPECT_EQ(m.frames, 0) << "a disabled mover runs no hooks";

    m.setEnabled(true);
    run(0.5);
    expectAt(at(), {2, 0, 10});
    m.setEnabled(false);
    run(1.0);
    expectAt(at(), {2, 0, 10});
    EXPECT_FALSE(m.isWalking());
    m.setEnabled(true);
    run(0.5);
    expectAt(at(), waypoint("NE"));
    // Two enabled stretches of 30 frames each; the disabled seconds before and between them add
    // nothing.
    EXPECT_EQ(m.frames, 60);
}

// Each side of the square is 4 units and takes one second, so waypoint i of the run is due at 1 +
// i seconds. After 8.5 s there are eight arrivals in 510 frames, and the Jeep is half a side past
// NW on its third lap.
TEST_F(PathMoverTest, TheHookSeesEveryWaypointRoundALoop) {
    ProbeMover& m = load("Circuit", "Jeep");
    m.setEnabled(true);
    run(8.5);
    EXPECT_EQ(m.indices(), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    const char* corners[] = {"NE", "SE", "SW", "NW"};
    for (std::size_t i = 0; i < m.arrivals.size(); ++i)
        expectArrival(m.arrivals[i], static_cast<int>(i % 4), 1.0 + static_cast<double>(i), waypoint(corners[i % 4]));
    EXPECT_EQ(m.currentPoint, 0) << "a loop wraps the count";
    EXPECT_EQ(m.frames, 510);
    expectAt(at(), {2, 0, 10});
}

TEST_F(PathMoverTest, StopInTheArrivalHookHaltsOnTheWaypointUntilResumed) {
    ProbeMover& m = load("Circuit", "Jeep");
    m.stopAt = 1;
    m.setEnabled(true);
    run(4.0);
    expectAt(at(), waypoint("SE"));
    // The count has already moved on to the next waypoint although the hook stopped the mover at
    // index 1, so Resume() heads for SW instead of arriving at SE again.
    EXPECT_EQ(m.currentPoint, 2);
    EXPECT_TRUE(m.isStopped());
    EXPECT_EQ(m.stands, 1);

    m.stopAt = -1;
    m.Resume();
    run(0.5);
    expectAt(at(), {2, 0, 14});
}

TEST_F(PathMoverTest, StopAndResumeAreReachedByName) {
    ProbeMover& m = load("Walk", "Walker");
    run(0.5);
    // sendMessage returns how many components took the message, while call() further down goes to
    // the mover alone.
    EXPECT_EQ(object->sendMessage("Stop"), 2) << "the mover and the Animation both have one";
    const glm::vec3 held = at();
    run(1.0);
    expectAt(at(), held);
    EXPECT_TRUE(m.call("Resume"));
    run(0.5);
    expectAt(at(), held + glm::vec3(1.1f, 0, 0));
}

TEST_F(PathMoverTest, DestroyingTheCarrierMidPathIsSafe) {
    ProbeMover& m = load("Walk", "Walker");
    // After the carrier is destroyed only this Ref may be asked about the mover; m, object and
    // mover still refer to what is gone.
    Ref<PathMover> held(&m);
    run(1.0);
    object->destroy();
    run(1.0);
    EXPECT_FALSE(held);
    EXPECT_EQ(world.find("Walker"), nullptr);
    EXPECT_TRUE(world.find("B")) << "the path stays";
}

TEST_F(PathMoverTest, AWaypointDestroyedMidPathIsReportedOnceAndSkipped) {
    ProbeMover& m = load("Walk", "Walker");
    run(1.0);
    world.find("B")->destroy();
    // Created after destroy() but before the next step, so the report is caught when the mover
    // next looks for the waypoint.
    LogCapture log;
    // From (2.2, 0, 0) the straight line to C is about 7.5 units, or 3.4 s, so there is ample time
    // to arrive, and many frames in which a repeated report would show.
    runUntil(toC + 1.0);
    EXPECT_EQ(linesWith(log, "on \"Walker\": field \"waypoints\""), 1u);
    EXPECT_EQ(m.indices(), (std::vector<int>{0, 2}));
    expectAt(at(), waypoint("C"));
}

TEST_F(PathMoverTest, LosingTheWholePathLeavesItStanding) {
    ProbeMover& m = load("Walk", "Walker");
    run(1.0);
    LogCapture log;
    world.find("Route")->destroy();
    world.step(frame); // the path goes at the end of this frame
    // Taken after the extra step, since the mover may still walk during the frame in which the
    // path is destroyed. A was passed at the start, so only B and C remain to be reported.
    const glm::vec3 held = at();
    run(2.0);
    expectAt(at(), held);
    EXPECT_EQ(linesWith(log, "on \"Walker\": field \"waypoints\""), 2u) << "B and C, once each";
    EXPECT_FALSE(m.isWalking());
    EXPECT_TRUE(playing("idle"));
}

TEST_F(PathMoverTest, TimeScaleZeroFreezesItAndSlowMotionSlowsIt) {
    ProbeMover& m = load("Walk", "Walker");
    run(1.0);
    world.time().timeScale = 0.0f;
    run(2.0);
    expectAt(at(), {2.2f, 0, 0});
    world.time().timeScale = 0.5f;
    // One second of steps at half scale is 0.5 s of game time, so 1.1 units are added to 2.2. The
    // game clock and the distance stay in step, which is why toB still holds below.
    run(1.0);
    expectAt(at(), {3.3f, 0, 0});

    world.time().timeScale = 1.0f;
    runUntil(toB + 0.5);
    ASSERT_TRUE(m.isWaiting());
    world.time().timeScale = 0.0f;
    run(5.0);
    EXPECT_TRUE(m.isWaiting()) << "the wait runs on the game clock";
    world.time().timeScale = 1.0f;
    runUntil(toB + 1.5 + 0.5);
    EXPECT_FALSE(m.isWaiting());
}

TEST_F(PathMoverTest, FacesItsWayByHeadingOnly) {
    ProbeMover& m = load("Walk", "Walker");
    run(1.0);
    EXPECT_NEAR(headingDegrees(object->transform()), 90.0f, 0.01f);
    runUntil(toB + 1.5 + 0.5);
    EXPECT_NEAR(headingDegrees(object->transform()), 0.0f, 0.01f);

    // The third arrival is the new path's first waypoint, so the list reads A, B, Foot as 0, 1, 0.
    m.SetPath(world.find("Hill")->getComponent<WaypointPath>());
    while (m.arrivals.size() < 3) world.step(frame);
    ASSERT_EQ(m.indices(), (std::vector<int>{0, 1, 0}));
    run(1.0);
    // 0.8 is the vertical share of the slope. The slack covers the part of the arrival frame
    // already walked uphill, up to about 0.03 units.
    EXPECT_NEAR(at().y, 2.2f * 0.8f, 0.05f) << "climbing toward the top";
    expectAt(object->transform().forward(), {1, 0, 0});
    expectAt(object->transform().up(), {0, 1, 0});
}

TEST_F(PathMoverTest, TurnSpeedLimitsHowFastItTurns) {
    ProbeMover& m = load("Walk", "Walker");
    m.turnSpeed = 90.0f;
    runUntil(toB);
    EXPECT_NEAR(headingDegrees(object->transform()), 90.0f, 0.01f);
    runUntil(toB + 1.5 + 0.5);
    // The turn from 90 toward 0 begins when the wait ends: 0.5 s at 90 degrees/s leaves 45. The
    // slack of 1.5 degrees is one frame's turn.
    EXPECT_NEAR(headingDegrees(object->transform()), 45.0f, 1.5f);
}

TEST_F(PathMoverTest, ANewPathAssignedAtRunTimeStartsFromItsFirstWaypoint) {
    ProbeMover& m = load("Walk", "Walker");
    run(1.0);
    // Sets the field directly, without SetPath(). The mover has to notice the change on its next
    // frame, refill waypoints and start counting from 0 again.
    m.path = world.find("Hill")->getComponent<WaypointPath>();
    run(1.0 / 60.0);
    EXPECT_EQ(m.currentPoint, 0);
    ASSERT_EQ(m.waypoints.size(), 2u);
    EXPECT_EQ(m.waypoints[0].get(), world.find("Foot"));
    run(20.0);
    EXPECT_EQ(m.indices(), (std::vector<int>{0, 0, 1}));
    expectAt(at(), waypoint("Top"));
    EXPECT_EQ(m.currentPoint, 2);
}

struct BadSpeed {
    // Becomes part of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    float speed;
};

class PathMoverBadSpeedTest : public PathMoverTest, public ::testing::WithParamInterface<BadSpeed> {};

TEST_P(PathMoverBadSpeedTest, IsReportedOnceAndStands) {
    ProbeMover& m = load("Walk", "Walker");
    run(0.5);
    const glm::vec3 held = at();
    LogCapture log;
    m.speed = GetParam().speed;
    run(1.0);
    // Also catches a bad value leaking into the position, because a difference that is NaN or
    // infinite fails EXPECT_NEAR.
    expectAt(at(), held);
    EXPECT_EQ(linesWith(log, "on \"Walker\": field \"speed\""), 1u);
    EXPECT_TRUE(playing("idle"));

    m.speed = 2.2f;
    run(0.5);
    expectAt(at(), held + glm::vec3(1.1f, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(PathMover, PathMoverBadSpeedTest,
                         ::testing::Values(BadSpeed{"Infinite", std::numeric_limits<float>::infinity()},
                                           BadSpeed{"NotANumber", std::numeric_limits<float>::quiet_NaN()},
                                           BadSpeed{"Negative", -3.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PathMoverTest, BadContentIsReportedOnceNamingObjectAndField) {
    // Opened before the scene loads, so reports made during loading count too. The 360 frames that
    // follow would expose a report repeated every frame.
    LogCapture log;
    scenes->loadNow("BadContent");
    run(6.0);
    const std::pair<const char*, const char*> reports[] = {
        {"NoPathSoldier", "path"},         {"EmptyPathSoldier", "path"},  {"NoAnimationSoldier", "walkClip"},
        {"WrongClipSoldier", "walkClip"},  {"BadFadeSoldier", "clipFade"}, {"BadTurnSoldier", "turnSpeed"},
        {"Pause", "seconds"},
    };
    for (const auto& [name, field] : reports)
        EXPECT_EQ(linesWith(log, "on \"" + std::string(name) + "\": field \"" + field + "\""), 1u) << name << " " << field;

    expectAt(world.find("NoPathSoldier")->transform().position(), {1, 0, 0});
    expectAt(world.find("EmptyPathSoldier")->transform().position(), {2, 0, 0});
    // A bad clip, fade or turn speed does not hold up travel: these four still reach the end of
    // their path.
    for (const char* walker : {"NoAnimationSoldier", "WrongClipSoldier", "BadFadeSoldier", "BadTurnSoldier"})
        expectAt(world.find(walker)->transform().position(), {0, 0, 4});
}

} // namespace
} // namespace vellorin
