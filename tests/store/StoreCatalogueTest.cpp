// A store built in code rather than from the scene: the arrow rule on a one-item tab, catalogue lists shorter
// than their tab reported by field, and a store missing its scene objects surviving every operation.
#include <gtest/gtest.h>

#include "store/StoreFixture.h"

namespace vellorin::testing {
namespace {

class StoreCatalogue : public StoreWorld {
protected:
    StoreCatalogue()
        : left(world.createObject("Left")), right(world.createObject("Right")),
          bare(world.createObject("BareStore").addComponent<StoreController>()) {
        bare.leftMoveBtn = &left;
        bare.rightMoveBtn = &right;
    }

    GameObject& left;
    GameObject& right;
    StoreController& bare;
};

TEST_F(StoreCatalogue, AOneItemTabShowsTheRightArrowAtItsItemAndPagingDoesNothing) {
    bare.gunsTexture = {nullptr};
    bare.priceOfGunItems = {0};
    bare.gunsNames = {"Only"};
    step();
    EXPECT_FALSE(left.activeSelf());
    EXPECT_TRUE(right.activeSelf());
    bare.NextGun();
    run(0.6f);
    EXPECT_EQ(bare.gunCounter, 0);
    EXPECT_TRUE(right.activeSelf());
}

TEST_F(StoreCatalogue, ListsShorterThanTheirTabAreReportedByFieldAndShowDefaults) {
    bare.armourTexture = {nullptr, nullptr};
    bare.priceOfArmourItems = {100};
    bare.armourNames = {"First", "Second"};
    bare.armourDetailText = {"one", "two"};
    step();
    EXPECT_TRUE(log.contains("StoreController on \"BareStore\": priceOfArmourItems has 1 entries, armourTexture has 2"));
    EXPECT_FALSE(log.contains("armourNames has"));
    bare.ArmourClicked();
    bare.NextGun();
    run(0.6f);
    EXPECT_EQ(bare.armourCounter, 1);
    EXPECT_EQ(bare.shownPrice(), 0) << "a missing price reads as 0";
}

TEST_F(StoreCatalogue, AStoreWithoutItsSceneObjectsSurvivesEveryOperation) {
    bare.gunsTexture = {nullptr, nullptr};
    bare.armourTexture = {nullptr, nullptr};
    bare.healthKitTexture = {nullptr};
    bare.bulletsTexture = {nullptr};
    prefs.setInt("TotalCash", 100000);
    world.dontDestroyOnLoad(bare.gameObject()); // the ways out load other scenes
    world.dontDestroyOnLoad(left);
    world.dontDestroyOnLoad(right);
    step();
    for (const OpInfo& op : bare.type().ops) {
        EXPECT_TRUE(bare.call(op.name)) << op.name;
        step();
    }
    run(1.0f);
    EXPECT_EQ(prefs.getString("Gun0Bought"), "True");
}

} // namespace
} // namespace vellorin::testing
