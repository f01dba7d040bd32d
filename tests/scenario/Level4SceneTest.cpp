// The fourth mission (content/scenes/Level4.json), the cadets' training ground, headless: its soldiers' points
// on the walkable surface, the two waves that come running as the camp thins out, and the cadets' slower fire.
#include "scenario/MissionWorld.h"
#include "scenario/MissionPoints.h"

#include <glm/geometric.hpp>

#include "enemies/FiringScript.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "enemies/SoldierActivation.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin::testing {
namespace {

class Level4SceneTest : public MissionWorld {
protected:
    Level4SceneTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}
    void begin() {
        prefs.setString("FirstTime", "False");
        start(0, "Level4");
        play("at 0 tap \"SkipButton\"\n");
        run(0.5f);
    }
};

TEST_F(Level4SceneTest, EveryPointASoldierHeadsForLiesOnTheWalkableSurface) {
    begin();
    const auto points = missionPoints(world);
    ASSERT_GT(points.size(), 10u);
    for (const MissionPoint& p : points) {
        ASSERT_NE(p.point, nullptr) << p.owner;
        const glm::vec3 at = p.point->transform().position();
        const SurfaceOffset s = offSurface(world, at);
        const std::string where = p.owner + " -> " + p.point->name() + " at (" + std::to_string(at.x) + ", " +
                                  std::to_string(at.y) + ", " + std::to_string(at.z) + "), surface at " +
                                  std::to_string(s.onMesh.y);
        EXPECT_GE(s.off.x, 0.0f) << where << ": no walkable surface near";
        EXPECT_LT(s.off.x, 0.3f) << where;
        EXPECT_LT(s.off.y, 0.05f) << where;
    }
}

} // namespace
} // namespace vellorin::testing
