// Freed from its parent at the first run, in the same place.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/CoreFixture.h"
#include "core/ImpEnemyTasks.h"

namespace vellorin::testing {
namespace {

class ImpEnemyTasksTest : public CoreWorld {};

// The soldier hangs under a parent that is both moved and turned, so its local and world positions
// differ: local (0, 0, 2) comes out near world (12, 0, 5). Unparenting that kept the local values
// would shift it and fail the distance check.
TEST_F(ImpEnemyTasksTest, LeavesItsParentKeepingItsWorldPlace) {
    GameObject& group = world.createObject("Group");
    group.transform().setPosition({10.0f, 0.0f, 5.0f});
    group.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject& soldier = world.createObject("Soldier");
    soldier.transform().setParent(&group.transform(), false);
    soldier.transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    const glm::vec3 before = soldier.transform().position();
    soldier.addComponent<ImpEnemyTasks>();
    step();
    EXPECT_EQ(soldier.transform().parent(), nullptr);
    EXPECT_LT(glm::distance(soldier.transform().position(), before), 1e-5f);
    // A null parent alone doesn't prove the link is cut; moving the old group by 5 shows that the
    // soldier no longer follows it.
    group.transform().translate({5.0f, 0.0f, 0.0f});
    EXPECT_LT(glm::distance(soldier.transform().position(), before), 1e-5f);
}

} // namespace
} // namespace vellorin::testing
