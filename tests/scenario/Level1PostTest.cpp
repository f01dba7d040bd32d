// The real first mission's post (content/scenes/Level1.json) once the first shot is heard: every soldier gets
// to where he fires from and fires, and each one with a health decreaser switches it on, so all six can hurt
// the player. Before the shot the patroller walks his round and stops at his points.
#include "scenario/MissionWorld.h"

#include <map>

#include "enemies/EnemypetrolAI.h"
#include "enemies/FiringScript.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin::testing {
namespace {


struct Seen {
    bool fired = false;        // his gun made a bullet
    bool armed = false;        // his health decreaser came on
    bool atFirePos = false;    // a mobile soldier stood within his arrival radius of his firing position
    bool hasDecreaser = false;
    bool mobile = false;
};

class Level1PostTest : public MissionWorld {
protected:
    Level1PostTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    // A returning player with the strongest armour, past the briefing.
    void begin() {
        startReturning(4);
        skipBriefing();
    }
    // A shot into the sky: it alerts the post and hits nobody.
    void shootIntoTheSky() {
        const glm::vec3 eye = object("FPSCamera").transform().position();
        aimAt(eye + glm::vec3(0.0f, 20.0f, 40.0f));
        tapFire();
    }

    static float acrossGround(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    void look(std::map<std::string, Seen>& seen) {
        for (GameObject* soldier : world.findAllWithTag("EnemyRoot")) {
            const auto* ai = soldier->getComponent<EnemypetrolAI>();
            const auto* gun = soldier->getComponent<FiringScript>();
            if (!ai || !gun) continue;
            Seen& s = seen[soldier->name()];
            s.fired = s.fired || bool(gun->bulletCloneMade);
            s.hasDecreaser = bool(ai->healthDecreaserGO);
            s.armed = s.armed || (ai->healthDecreaserGO && ai->healthDecreaserGO->activeSelf());
            s.mobile = !ai->isStaticEnemy;
            if (s.mobile && ai->firePos)
                s.atFirePos = s.atFirePos || acrossGround(soldier->transform().position(),
                                                          ai->firePos->transform().position()) <= ai->patrolPointDist;
        }
    }
    static bool allDone(const std::map<std::string, Seen>& seen) {
        if (seen.size() != static_cast<std::size_t>(level1Soldiers)) return false;
        for (const auto& [name, s] : seen)
            if (!s.fired || (s.hasDecreaser && !s.armed) || (s.mobile && !s.atFirePos)) return false;
        return true;
    }
};

TEST_F(Level1PostTest, BeforeTheShotThePatrollerReachesHisPointsAndWaitsThere) {
    begin();
    GameObject& patroller = object("Patroller");
    auto& ai = *patroller.getComponent<EnemypetrolAI>();
    ASSERT_EQ(ai.AllDestinations.size(), 2u);
    int arrivals = 0;
    bool wasWalking = ai.getInDestSelection;
    for (int i = 0; i < framesIn(30.0f); ++i) {
        step();
        if (wasWalking && !ai.getInDestSelection) {
            ++arrivals;
            EXPECT_TRUE(patroller.getComponent<NavMeshAgent>()->isStopped);
            EXPECT_LE(acrossGround(patroller.transform().position(), ai.currentDest->transform().position()),
                      ai.patrolPointDist + 1e-3f);
        }
        wasWalking = ai.getInDestSelection;
    }
    EXPECT_FALSE(FPSInputController::firstFire);
    EXPECT_GE(arrivals, 2) << "he walks between his points and stops at each";
}

TEST_F(Level1PostTest, OnceAlertedAllSixSoldiersFireAndEveryDecreaserComesOn) {
    begin();
    shootIntoTheSky();
    ASSERT_TRUE(FPSInputController::firstFire);
    ASSERT_EQ(world.countWithTag("EnemyRoot"), level1Soldiers) << "the shot hit nobody";

    std::map<std::string, Seen> seen;
    const float took = runUntil([&] {
        look(seen);
        return allDone(seen) || GameController::isGameOver;
    }, 30.0f);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(level1Soldiers));
    for (const auto& [name, s] : seen) {
        EXPECT_TRUE(s.fired) << name << " fires once alert";
        if (s.hasDecreaser) {
            EXPECT_TRUE(s.armed) << name << " switches his health decreaser on";
        }
        if (s.mobile) {
            EXPECT_TRUE(s.atFirePos) << name << " reaches his firing position";
        }
    }
    EXPECT_TRUE(seen["SitStandEnemy"].hasDecreaser);
    EXPECT_TRUE(seen["SitStandEnemy"].mobile);
    EXPECT_TRUE(seen["Patroller"].mobile);
    EXPECT_GT(took, 0.0f);
    EXPECT_FALSE(GameController::isGameOver) << "all of it before the post killed the player";
}

} // namespace
} // namespace vellorin::testing
