// The store's turntable: a slow spin, a fast one for 0.4 s after the last page turn, "rotaterInt" back to 0
// afterwards, and no leftover end cutting a later fast spin short.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/PrefKeys.h"
#include "store/StoreFixture.h"

namespace vellorin::testing {
namespace {

class StoreTurntable : public StoreWorld {
protected:
    StoreTurntable() : table(world.createObject("Turntable").addComponent<rotater>()) { step(); }

    // Degrees the turntable turned during one frame.
    float turnOfOneFrame() {
        const glm::quat before = table.transform().rotation();
        step();
        return glm::degrees(glm::angle(table.transform().rotation() * glm::inverse(before)));
    }
    // As the store does on an arrow press.
    void browse() {
        prefs.setInt(prefkeys::RotaterInt, 1);
        if (rotater::instance) rotater::instance->browsed();
    }

    static constexpr float slow = 15.0f * storeFrame;
    static constexpr float fast = 60.0f * 15.0f * storeFrame;
    rotater& table;
};

TEST_F(StoreTurntable, TurnsSlowlyAboutItsOwnUpAxisAndBecomesTheSharedInstance) {
    EXPECT_EQ(rotater::instance.get(), &table);
    EXPECT_NEAR(turnOfOneFrame(), slow, 1e-3f);
    const glm::vec3 up = table.transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "only the yaw changes";
}

TEST_F(StoreTurntable, SpinsFastForFourTenthsOfASecondAfterAPageTurn) {
    browse();
    EXPECT_NEAR(turnOfOneFrame(), fast, 1e-2f);
    run(0.3f);
    EXPECT_NEAR(turnOfOneFrame(), fast, 1e-2f);
    run(0.1f);
    EXPECT_EQ(prefs.getInt(prefkeys::RotaterInt), 0);
    EXPECT_NEAR(turnOfOneFrame(), slow, 1e-3f);
}

TEST_F(StoreTurntable, RepeatedPageTurnsKeepItFastUntilFourTenthsAfterTheLast) {
    browse();
    run(0.3f);
    browse();
    run(0.3f);
    EXPECT_NEAR(turnOfOneFrame(), fast, 1e-2f) << "0.6 s after the first turn, 0.3 s after the last";
    run(0.15f);
    EXPECT_NEAR(turnOfOneFrame(), slow, 1e-3f);
}

TEST_F(StoreTurntable, AnEarlierFastSpinLeavesNothingBehindToCutTheNextOneShort) {
    prefs.setInt(prefkeys::RotaterInt, 1); // set without telling the turntable, as any writer might
    run(0.5f);
    ASSERT_EQ(prefs.getInt(prefkeys::RotaterInt), 0);
    prefs.setInt(prefkeys::RotaterInt, 1);
    run(0.2f);
    EXPECT_NEAR(turnOfOneFrame(), fast, 1e-2f);
    EXPECT_EQ(prefs.getInt(prefkeys::RotaterInt), 1);
}

TEST_F(StoreTurntable, TheStoreArrowsSetItSpinningFast) {
    table.gameObject().destroy();
    open();
    ASSERT_TRUE(rotater::instance);
    EXPECT_EQ(rotater::instance->gameObject().name(), "StoreModels");
    play("at 0 tap \"NextButton\"");
    EXPECT_EQ(prefs.getInt(prefkeys::RotaterInt), 1);
    run(0.5f);
    EXPECT_EQ(prefs.getInt(prefkeys::RotaterInt), 0);
}

} // namespace
} // namespace vellorin::testing
