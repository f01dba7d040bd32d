// Agents walking a real baked mesh: paths around obstacles, stopping, unreachable goals, the game clock and
// the enabled switch.
#include <algorithm>
#include <vector>

#include "NavFixture.h"
#include "engine/base/Log.h"

namespace vellorin::navtest {
namespace {

// Every walk is tried in the crowd and walking alone along the planned path.
class NavMeshAgentTest : public NavFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The mode is set before the agent gets a destination or a frame, so the whole walk runs in
    // one mode.
    NavMeshAgent& walker(const glm::vec3& at, const std::string& name = "Agent") {
        NavMeshAgent& a = agent(at, name);
        a.avoidOthers = GetParam();
        return a;
    }
};

std::string modeName(bool avoidOthers) { return avoidOthers ? "InTheCrowd" : "Alone"; }

using CrowdTest = NavFixture;

TEST_P(NavMeshAgentTest, WalksAroundAnObstacleAndHaltsWithinItsStoppingDistance) {
    ground();
    obstacle({0.0f, 0.0f, 0.0f}, {20.0f, 2.0f, 1.0f}); // a wall across the straight line
    NavMeshAgent& a = walker({0.0f, 0.0f, -8.0f});
    a.speed = 4.0f;
    a.stoppingDistance = 1.5f;
    const glm::vec3 goal{0.0f, 0.0f, 8.0f};
    // Baked by hand to check the bake itself; other tests go straight to SetDestination and get
    // their mesh without this call.
    ASSERT_TRUE(nav().bake());
    ASSERT_TRUE(a.SetDestination(goal));

    // 1 is the dot product of two equal unit vectors, the best facing there is, so the minimum can
    // only fall from here.
    float travelled = 0.0f, worstFacing = 1.0f;
    glm::vec3 last = a.transform().position();
    run(30.0f, [&] {
        const glm::vec3 p = a.transform().position();
        EXPECT_TRUE(finite(p));
        // The wall is 20 by 1 m around the origin, so its inside is |x| < 10 and |z| < 0.5. This
        // tests the agent's centre, not its rim.
        EXPECT_FALSE(std::abs(p.x) < 10.0f && std::abs(p.z) < 0.5f) << "inside the wall at " << p.x << ", " << p.z;
        travelled += glm::distance(p, last);
        last = p;
        const glm::vec3 v = a.velocity();
        // Facing is judged above half the walking speed of 4. Near a standstill the direction
        // means little, and normalizing a zero velocity would give NaN.
        if (glm::length(glm::vec2(v.x, v.z)) > 2.0f)
            worstFacing = std::min(worstFacing, glm::dot(a.transform().forward(), glm::normalize(glm::vec3(v.x, 0, v.z))));
        return true;
    });
    const float left = flatDistance(a.transform().position(), goal);
    EXPECT_LE(left, 1.5f) << "it halts within its stopping distance, as arrival tests count it";
    EXPECT_GE(left, 1.0f) << "it should halt at its stopping distance, not walk on to the point";
    // The straight line is 16 m, so the limit is 22.4 m. Round a wall end at x = 10 the way is at
    // least 2 * sqrt(100 + 64), about 25.6 m, less the 1.5 m it may stop short: still 24.1 m.
    EXPECT_GT(travelled, 16.0f * 1.4f) << "the way round the wall is far longer than the straight line";
    EXPECT_LT(glm::length(a.velocity()), 0.01f);
    EXPECT_NEAR(a.remainingDistance(), left, 0.3f);
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(worstFacing, 0.8f) << "a walking agent faces where it goes";
}

TEST_P(NavMeshAgentTest, StopHoldsTheAgentAndResumeCarriesOn) {
    ground();
    NavMeshAgent& a = walker({0.0f, 0.0f, -15.0f});
    a.speed = 3.0f;
    const glm::vec3 goal{0.0f, 0.0f, 15.0f};
    ASSERT_TRUE(a.SetDestination(goal));
    run(1.0f);
    a.Stop();
    run(1.0f); // braking
    // Taken after the second of braking, so the check is that the agent holds its place, not that
    // it stops dead.
    const glm::vec3 held = a.transform().position();
    run(1.0f);
    EXPECT_LT(glm::distance(a.transform().position(), held), 1e-3f);
    EXPECT_LT(glm::length(a.velocity()), 1e-3f);
    EXPECT_TRUE(a.isStopped);
    EXPECT_TRUE(a.hasPath()) << "stopping keeps the path";
    a.Resume();
    run(1.0f);
    EXPECT_GT(a.transform().position().z, held.z + 1.0f);
    // The whole 30 m takes 10 s at 3 m/s, so 15 s more leaves time for speeding up again.
    run(15.0f);
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);
}

// One layout with a goal no agent can stand on, and the distance from that goal at which the walk
// should end.
struct Unreachable {
    const char* name;
    std::vector<std::pair<glm::vec3, glm::vec3>> obstacles; // footprint centre, size
    glm::vec3 destination;
    float nearestReachable; // horizontal distance from the destination to the closest ground an agent can stand on
    float tolerance;
    // GoogleTest finds this by argument lookup and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const Unreachable& c, std::ostream* os) { *os << c.name; }
};

class UnreachableDestination : public NavFixture, public ::testing::WithParamInterface<std::tuple<Unreachable, bool>> {};

TEST_P(UnreachableDestination, EndsAtTheNearestReachablePoint) {
    const Unreachable& c = std::get<0>(GetParam());
    ground();
    for (const auto& [at, size] : c.obstacles) obstacle(at, size);
    NavMeshAgent& a = agent({0.0f, 0.0f, -12.0f});
    a.avoidOthers = std::get<1>(GetParam());
    a.speed = 5.0f;
    ASSERT_TRUE(a.SetDestination(c.destination));
    run(30.0f, [&] {
        EXPECT_TRUE(finite(a.transform().position()));
        EXPECT_TRUE(finite(a.velocity()));
        return true;
    });
    // Worked from the 0.6 m margin. Pen: the near wall's outer face is at z = 6, so the agent
    // stops at 5.4, 4.6 from z = 10. Ground edge: 20 - 0.6 = 19.4, which is 15.6 from z = 35.
    // Obstacle: half its 4 m side plus 0.6 is 2.6.
    EXPECT_NEAR(flatDistance(a.transform().position(), c.destination), c.nearestReachable, c.tolerance);
    // Flat distance cannot tell the ground from the top of the 2 m obstacle, so the height is
    // checked on its own.
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f);
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathPartial);
    // The single number is spread over a vector just to reuse finite().
    EXPECT_TRUE(finite(glm::vec3(a.remainingDistance())));
}

// Walls are 1 m thick; the mesh keeps 0.6 m (the agent radius rounded up to whole cells) from every edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableDestination,
    ::testing::Combine(::testing::Values(
        Unreachable{"InsideAClosedPen",
                    {{{0, 0, 6.5f}, {8, 2, 1}}, {{0, 0, 13.5f}, {8, 2, 1}}, {{-3.5f, 0, 10}, {1, 2, 6}}, {{3.5f, 0, 10}, {1, 2, 6}}},
                    {0, 0, 10},
                    4.6f,
                    0.6f},
        Unreachable{"BeyondTheEdgeOfTheGround", {}, {0, 0, 35}, 15.6f, 0.4f},
        Unreachable{"OnTopOfAnObstacle", {{{0, 0, 6}, {4, 2, 4}}}, {0, 2, 6}, 2.6f, 0.5f}), ::testing::Bool()),
    [](const auto& c) { return std::string(std::get<0>(c.param).name) + modeName(std::get<1>(c.param)); });

TEST_P(NavMeshAgentTest, ATimeScaleOfZeroFreezesAgents) {
    ground();
    NavMeshAgent& a = walker({0.0f, 0.0f, -15.0f});
    ASSERT_TRUE(a.SetDestination({0.0f, 0.0f, 15.0f}));
    run(1.0f);
    world.time().timeScale = 0.0f;
    const glm::vec3 frozen = a.transform().position();
    run(2.0f);
    // Compared exactly: with no game time passing, not even a small correction may reach the
    // object.
    EXPECT_EQ(a.transform().position(), frozen);
    world.time().timeScale = 1.0f;
    run(0.5f);
    EXPECT_GT(a.transform().position().z, frozen.z + 0.5f);
}

TEST_P(NavMeshAgentTest, ADisabledAgentLeavesItsObjectAloneAndTakesNoDestination) {
    ground();
    NavMeshAgent& a = walker({0.0f, 0.0f, -15.0f});
    ASSERT_TRUE(a.SetDestination({0.0f, 0.0f, 15.0f}));
    run(1.0f);
    a.setEnabled(false);
    const glm::vec3 parked = a.transform().position();
    run(2.0f);
    EXPECT_EQ(a.transform().position(), parked);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    // Capture starts here, so the message found must come from the refused call below.
    LogCapture capture;
    EXPECT_FALSE(a.SetDestination({5.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(capture.contains("disabled agent"));

    // Moved while disabled, it comes back where its object now is.
    a.transform().setPosition({8.0f, 0.0f, 0.0f});
    a.setEnabled(true);
    ASSERT_TRUE(a.SetDestination({8.0f, 0.0f, 10.0f}));
    run(0.5f);
    // The agent was parked near the line x = 0, about 8 m or more from here, so starting again
    // from its old place would fail this.
    EXPECT_LT(flatDistance(a.transform().position(), {8.0f, 0.0f, 0.0f}), 2.0f);
    run(10.0f);
    EXPECT_LT(flatDistance(a.transform().position(), {8.0f, 0.0f, 10.0f}), 0.1f);
}

TEST_P(NavMeshAgentTest, AnAgentOffTheMeshIsPutOnItsNearestPoint) {
    ground();
    NavMeshAgent& a = walker({30.0f, 3.0f, 2.0f}); // beside the ground and above it
    ASSERT_TRUE(a.SetDestination({0.0f, 0.0f, 2.0f}));
    world.step(frame);
    const glm::vec3 p = a.transform().position();
    // The ground ends at x = 20 and the mesh 0.6 m before it, hence 19.4. Height drops from 3 to
    // the ground and z stays at 2, all within the first frame.
    EXPECT_NEAR(p.x, 19.4f, 0.4f);
    EXPECT_NEAR(p.y, 0.0f, 0.25f);
    EXPECT_NEAR(p.z, 2.0f, 0.4f);
    run(10.0f);
    EXPECT_LT(flatDistance(a.transform().position(), {0.0f, 0.0f, 2.0f}), 0.1f);
}

TEST_P(NavMeshAgentTest, MovingTheObjectDragsTheAgentAlongAndWarpJumpsAtOnce) {
    ground();
    NavMeshAgent& a = walker({-10.0f, 0.0f, -10.0f});
    const glm::vec3 goal{10.0f, 0.0f, 10.0f};
    ASSERT_TRUE(a.SetDestination(goal));
    run(1.0f);
    a.transform().setPosition({10.0f, 0.0f, -10.0f}); // carried off by something else
    run(0.5f);
    EXPECT_LT(flatDistance(a.transform().position(), {10.0f, 0.0f, -10.0f}), 3.0f);
    run(10.0f);
    // Being carried off does not cancel the walk: the goal set before the move is still reached,
    // from the new place.
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);

    EXPECT_TRUE(a.Warp({-5.0f, 4.0f, 5.0f}));
    // Checked without a step in between, so Warp itself has to move the object down from y = 4.
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f) << "warped onto the ground at once";
    EXPECT_FALSE(a.hasPath());
    run(1.0f);
    // The old goal was dropped with the path, so a second later the agent still stands where it
    // was put.
    EXPECT_LT(flatDistance(a.transform().position(), {-5.0f, 0.0f, 5.0f}), 0.05f);
}

TEST_P(NavMeshAgentTest, AnIdleAgentLeavesAScriptedMoverInCharge) {
    ground();
    NavMeshAgent& a = walker({0.0f, 0.0f, 0.0f});
    // No destination is set yet, so the mesh is baked by hand; without one there would be nothing
    // for the agent to pull the object back to.
    ASSERT_TRUE(nav().bake());
    glm::vec3 climb{0.0f, 0.0f, 0.0f};
    run(2.0f, [&] {
        climb += glm::vec3(0.5f, 1.0f, 0.0f) * frame; // up a ladder the mesh knows nothing of
        a.transform().setPosition(climb);
        return true;
    });
    // run() calls the mover after each step, so one more step is needed to see whether the agent
    // overrides the last position.
    world.step(frame);
    EXPECT_EQ(a.transform().position(), climb);
    // With a goal the agent takes over, and has to bring the object down from about 2 m onto the
    // ground.
    ASSERT_TRUE(a.SetDestination({5.0f, 0.0f, 5.0f}));
    run(5.0f);
    EXPECT_LT(flatDistance(a.transform().position(), {5.0f, 0.0f, 5.0f}), 0.1f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f);
}

TEST_P(NavMeshAgentTest, ADestinationSentEveryFrameIsFollowedAsItMoves) {
    ground();
    NavMeshAgent& dog = walker({-5.0f, 0.0f, -15.0f});
    dog.speed = 4.0f;
    dog.stoppingDistance = 1.0f;
    glm::vec3 handler{0.0f, 0.0f, -15.0f};
    run(12.0f, [&] {
        // The handler covers 2 * 12 = 24 m, from z = -15 to about 9, so it stays on the ground
        // slab. The dog is twice as fast and can catch up.
        handler.z += 2.0f * frame;
        EXPECT_TRUE(dog.SetDestination(handler));
        return true;
    });
    EXPECT_LT(flatDistance(dog.transform().position(), handler), 1.6f);
    // Together with the limit above, this brackets the stopping distance of 1: the dog keeps up
    // but does not run into its handler.
    EXPECT_GT(flatDistance(dog.transform().position(), handler), 0.5f);
}

TEST_F(CrowdTest, AgentsKeepApartAndTheCrowdGrowsWithThem) {
    ground(60.0f);
    std::vector<NavMeshAgent*> agents;
    // Four rows of twenty: i = 45 is column 5 and row 2, at x = -12.5 and z = -24.
    for (int i = 0; i < 80; ++i)
        agents.push_back(&agent({-25.0f + 2.5f * static_cast<float>(i % 20), 0.0f, -20.0f - 2.0f * static_cast<float>(i / 20)}));
    for (auto* a : agents) {
        const glm::vec3 start = a->transform().position();
        // Mirrored in z, the front row from -20 stops at 20 while the last one from -26 goes on to
        // 26, so the rear rows have to pass through the agents ahead.
        ASSERT_TRUE(a->SetDestination({start.x, 0.0f, -start.z}));
    }
    run(20.0f);
    for (auto* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_GT(a->transform().position().z, 15.0f);
    }
    float closest = 1e9f;
    // Starting j after i takes each pair once and never compares an agent with itself, which would
    // give 0.
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            closest = std::min(closest, flatDistance(agents[i]->transform().position(), agents[j]->transform().position()));
    // Two agents of radius 0.5 touch at 1.0 m between centres; 0.7 tolerates a light squeeze but
    // not one standing in another.
    EXPECT_GT(closest, 0.7f) << "two agents of radius 0.5 overlap";
}

// `spoil` is a plain function pointer, so the lambdas in the list may not capture anything.
struct BadField {
    const char* field;
    void (*spoil)(NavMeshAgent&);
    friend void PrintTo(const BadField& c, std::ostream* os) { *os << c.field; }
};

class BadAgentField : public NavFixture, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadAgentField, IsReportedOnceAndReplacedSoTheAgentStillWalks) {
    ground();
    NavMeshAgent& a = agent({0.0f, 0.0f, -10.0f}, "Scout");
    GetParam().spoil(a);
    // Set up before SetDestination, so a report made there and one made during the walk are
    // counted together and must come to one over 15 s of frames.
    LogCapture capture;
    ASSERT_TRUE(a.SetDestination({0.0f, 0.0f, 10.0f}));
    run(15.0f);
    const std::string expected = std::string("NavMeshAgent on 'Scout': ") + GetParam().field;
    EXPECT_EQ(std::count_if(capture.lines().begin(), capture.lines().end(),
                            [&](const std::string& l) { return l.find(expected) != std::string::npos; }),
              1);
    EXPECT_TRUE(finite(a.transform().position()));
    EXPECT_LT(flatDistance(a.transform().position(), {0.0f, 0.0f, 10.0f}), 0.6f);
}

// The values are bad in different ways: not a number, negative, zero and infinite. A simple "less
// than zero" test would let NaN and infinity through.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAgentField,
    ::testing::Values(BadField{"speed", [](NavMeshAgent& a) { a.speed = std::nanf(""); }},
                      BadField{"acceleration", [](NavMeshAgent& a) { a.acceleration = -3.0f; }},
                      BadField{"radius", [](NavMeshAgent& a) { a.radius = 0.0f; }},
                      BadField{"stoppingDistance", [](NavMeshAgent& a) { a.stoppingDistance = INFINITY; }},
                      BadField{"angularSpeed", [](NavMeshAgent& a) { a.angularSpeed = -1.0f; }}),
    [](const auto& c) { return std::string(c.param.field); });

TEST_P(NavMeshAgentTest, ANonFiniteDestinationIsRefused) {
    ground();
    NavMeshAgent& a = walker({0.0f, 0.0f, 0.0f}, "Scout");
    LogCapture capture;
    EXPECT_FALSE(a.SetDestination({std::nanf(""), 0.0f, 0.0f}));
    // The height alone is infinite here, so each coordinate has to be checked, not just the flat
    // position.
    EXPECT_FALSE(a.Warp({0.0f, INFINITY, 0.0f}));
    EXPECT_TRUE(capture.contains("NavMeshAgent on 'Scout'"));
    // Frames are run after the refusals to show that nothing of the bad values was kept and
    // applied later.
    run(0.5f);
    EXPECT_TRUE(finite(a.transform().position()));
}

INSTANTIATE_TEST_SUITE_P(Modes, NavMeshAgentTest, ::testing::Bool(), [](const auto& c) { return modeName(c.param); });

} // namespace
} // namespace vellorin::navtest
