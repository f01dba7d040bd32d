// The gun holder: one gun out at a time, the equipped gun taken out on the first run, commands forwarded to
// the gun that is out.
#include "RifleFixture.h"

#include "engine/base/Log.h"

namespace vellorin::testing {
namespace {

// Starts the fixture's level with a chosen equipped index, sends commands to the holder and reads
// back which guns are active. gunsOut() gives one flag per gun in list order, so comparing the
// whole list proves both that the wanted gun is out and that the others are away. The last test
// instead builds a small world of its own, to see the holder fill an empty list.
class GunHanddleTest : public RifleFixture {
protected:
    std::vector<bool> gunsOut() {
        std::vector<bool> out;
        for (const auto& g : handdle().guns) out.push_back(g->activeSelf());
        return out;
    }
};

class EquippedGunTest : public GunHanddleTest, public ::testing::WithParamInterface<int> {};

TEST_P(EquippedGunTest, TheEquippedGunIsOutAndStarted) {
    start("Level1", GetParam());
    std::vector<bool> expected(5, false);
    expected[static_cast<std::size_t>(GetParam())] = true;
    EXPECT_EQ(gunsOut(), expected);
    EXPECT_EQ(handdle().currentGun, GetParam());
    EXPECT_EQ(Gun::instance.get(), &gun());
}

INSTANTIATE_TEST_SUITE_P(Guns, EquippedGunTest, ::testing::Values(0, 1, 2, 3, 4));

TEST_F(GunHanddleTest, AnEquippedIndexOutOfRangeLeavesTheHolderAsItIs) {
    start("Level1", 9);
    EXPECT_EQ(gunsOut(), std::vector<bool>({true, false, false, false, false}));
    EXPECT_EQ(handdle().currentGun, 0);
}

TEST_F(GunHanddleTest, SwitchGunTakesOneOutAndPutsTheOthersAway) {
    start("Level1", 1);
    handdle().SwitchGun(4);
    EXPECT_EQ(gunsOut(), std::vector<bool>({false, false, false, false, true}));
    // The capture begins after the valid switch, so the message can only come from the refused
    // one. With five guns the indexes run from 0 to 4, making 5 the first one out of range, and
    // gun 4 has to stay current.
    LogCapture log;
    handdle().SwitchGun(5);
    EXPECT_EQ(handdle().currentGun, 4);
    EXPECT_TRUE(log.contains("SwitchGun(5) with 5 guns"));
}

TEST_F(GunHanddleTest, ShootAndZoomGoToTheGunThatIsOut) {
    start("Level1", 2);
    handdle().Zoom();
    EXPECT_TRUE(gun().Zooming);
    handdle().Shoot();
    step();
    // The two kinds are added up because this test does not fix the aim, and either kind proves
    // that the one shot was forwarded.
    EXPECT_EQ(count(ordinary) + count(cinematic), 1);
    EXPECT_TRUE(gun().boltCycling());
    handdle().Zoom();
    EXPECT_FALSE(gun().Zooming);
}

TEST_F(GunHanddleTest, OperationsAreReachableByName) {
    start("Level1", 0);
    GameObject& player = object("Player");
    EXPECT_EQ(player.sendMessage("SwitchGun", Value(3)), 1);
    EXPECT_EQ(handdle().currentGun, 3);
    player.sendMessage("Zoom");
    EXPECT_TRUE(handdle().current()->Zooming);
}

TEST_F(GunHanddleTest, AnEmptyListTakesTheGunsBelowTheHolder) {
    LogCapture quiet; // bare guns with no camera or saved data say so
    World bare;
    registerWeaponKitTypes(TypeRegistry::global());
    GameObject& player = bare.createObject("Player");
    // The player stays inactive while it is put together, so the holder first runs with its list
    // still empty and both guns already below it. Adding the guns after activation would test
    // something else.
    player.setActive(false);
    auto& holder = player.addComponent<GunHanddle>();
    for (const char* name : {"A", "B"}) {
        GameObject& g = bare.createObject(name);
        g.transform().setParent(&player.transform());
        g.addComponent<Gun>();
    }
    player.setActive(true);
    bare.step(frame);
    ASSERT_EQ(holder.guns.size(), 2u);
    EXPECT_EQ(holder.guns[0]->name(), "A");
    EXPECT_TRUE(holder.guns[0]->activeSelf());
    EXPECT_FALSE(holder.guns[1]->activeSelf());
}

} // namespace
} // namespace vellorin::testing
