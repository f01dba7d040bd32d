// The blood overlay: the tank's lethal hit, the dog's lethal attack, repeated hits armour first, repeated hits
// that end the mission at every mission's hit strength, and the overlay's opacity and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "core/CoreFixture.h"
#include "core/OnscreenBlood.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace vellorin::testing {
namespace {

class OnscreenBloodTest : public CoreWorld {
protected:
    OnscreenBloodTest() {
        prefs.setInt(prefkeys::ArmourEquipped, 10);
        health = &world.createObject("HealthBar");
        armour = &world.createObject("ArmourBar");
        armourText = &world.createObject("ArmourText").addComponent<Text>();
        enemy = &world.createObject("Soldier");
        enemy->setTag("EnemyRoot");
    }

    // An overlay on an inactive object, wired to the meters; activate it to start it.
    OnscreenBlood& overlay(const std::string& name) {
        GameObject& o = world.createObject(name);
        o.setActive(false);
        auto& blood = o.addComponent<OnscreenBlood>();
        blood.healthBarWidth = health;
        blood.ArmourBarWidth = armour;
        blood.armourHealthText = armourText;
        blood.fadeOutTexture = TextureRef{"fx/blood"};
        return blood;
    }

    const DrawCommand* bloodDrawn() {
        const DrawList& list = UiSystem::of(world).guiDrawList();
        auto it = std::find_if(list.begin(), list.end(), [](const DrawCommand& c) { return c.texture == "fx/blood"; });
        return it == list.end() ? nullptr : &*it;
    }

    GameObject* health;
    GameObject* armour;
    Text* armourText;
    GameObject* enemy;
};

TEST_F(OnscreenBloodTest, TankHitEmptiesBothMetersWhenCalledByName) {
    OnscreenBlood& tank = overlay("OnScreenBloodEffectTank");
    tank.gameObject().setActive(true);
    step();
    // The rocket switches the overlay on and calls it by name.
    tank.setEnabled(true);
    ASSERT_TRUE(tank.call("tankHit"));
    EXPECT_FLOAT_EQ(meterScale(health), 0.0f);
    EXPECT_FLOAT_EQ(meterScale(armour), 0.0f);
}

TEST_F(OnscreenBloodTest, AttackingDogEmptiesHealthAtOnceAndTheOverlayGoesWithTheDog) {
    prefs.setInt(prefkeys::ArmourEquipped, 4);
    GameObject& dog = world.createObject("Dog");
    OnscreenBlood& attack = overlay("DogAttack");
    attack.isDogAttacking = true;
    attack.dog = &dog;
    Ref<GameObject> overlayObject(&attack.gameObject());
    overlayObject->setActive(true);
    step();
    step();
    EXPECT_FLOAT_EQ(meterScale(health), 0.0f);
    EXPECT_EQ(OnscreenBlood::hitsRemaining, 0);
    EXPECT_EQ(armourText->text, "0");
    EXPECT_FLOAT_EQ(meterScale(armour), 1.0f) << "the dog bites through the armour";

    dog.destroy();
    step();
    step();
    EXPECT_FALSE(overlayObject);
}

TEST_F(OnscreenBloodTest, RepeatedHitsTakeArmourFirstAndShowThePictureOnlyFromTheFirstHealthHit) {
    prefs.setInt(prefkeys::ArmourEquipped, 0); // absorbs 3 hits of 0.333
    OnscreenBlood& blood = overlay("RepeatedHits");
    blood.isShowMeAgainNagain = true;
    blood.repeatAfterTime = 1.0f;
    blood.gameObject().setActive(true);
    step();
    EXPECT_EQ(OnscreenBlood::instance.get(), &blood);
    EXPECT_EQ(OnscreenBlood::hitsRemaining, 2);

    // Hits at 0.5, 1.5 and 2.5 s take the armour to 0.001; the low bar then hands over to health 3 s later.
    run(2.6f);
    EXPECT_NEAR(meterScale(armour), 0.001f, 1e-4f);
    EXPECT_FLOAT_EQ(meterScale(health), 1.0f);
    EXPECT_EQ(armourText->text, "0");
    EXPECT_EQ(bloodDrawn(), nullptr);

    run(3.0f);
    EXPECT_FALSE(blood.armourEquipped);
    EXPECT_LT(meterScale(health), 1.0f);
    step();
    EXPECT_NE(bloodDrawn(), nullptr);
}

TEST_F(OnscreenBloodTest, NoHitWhileNoEnemyIsLeft) {
    enemy->destroy();
    OnscreenBlood& blood = overlay("RepeatedHits");
    blood.isShowMeAgainNagain = true;
    blood.repeatAfterTime = 1.0f;
    blood.gameObject().setActive(true);
    run(4.0f);
    EXPECT_FLOAT_EQ(meterScale(health), 1.0f);
}

TEST_F(OnscreenBloodTest, FlashStartsOpaqueCappedAtEightTenthsThenFadesAndTurnsRound) {
    OnscreenBlood& blood = overlay("OnScreenBloodEffect");
    blood.isFadeIn = true;
    blood.fadeSpeed = 0.3f;
    blood.fadeAfterTime = 1.0f;
    blood.gameObject().setActive(true);
    EXPECT_EQ(blood.fadeDir, -1);
    EXPECT_FLOAT_EQ(blood.alpha, 1.0f);
    step();
    const DrawCommand* drawn = bloodDrawn();
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->color.a, 0.8f);
    EXPECT_FLOAT_EQ(drawn->rect.width, static_cast<float>(world.screen().width));
    EXPECT_FLOAT_EQ(drawn->rect.height, static_cast<float>(world.screen().height));

    run(0.5f);
    EXPECT_NEAR(blood.alpha, 0.8f - 0.3f * 0.5f, 0.02f);
    run(0.6f); // past fadeAfterTime: the fade turns round
    EXPECT_EQ(blood.fadeDir, 1);
}

TEST_F(OnscreenBloodTest, SetActiveFalseOverlaySwitchesItselfOffTwoSecondsAfterTheFade) {
    OnscreenBlood& blood = overlay("Flash");
    blood.isFadeOut = true;
    blood.isSetActiveFalse = true;
    blood.fadeAfterTime = 0.5f;
    GameObject& o = blood.gameObject();
    o.setActive(true);
    EXPECT_EQ(blood.fadeDir, 1);
    run(2.4f);
    EXPECT_TRUE(o.activeSelf());
    run(0.2f);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(blood.fadeDir, -1);
}

struct HitStrengthRow {
    friend std::ostream& operator<<(std::ostream& os, const HitStrengthRow& r) { return os << r.perHit; }
    float perHit;
    int hitsToDefeat; // from full health, without armour
};

class OnscreenBloodStrengthTest : public OnscreenBloodTest, public ::testing::WithParamInterface<HitStrengthRow> {
protected:
    // Health as the mission controller reads it: percent, truncated toward zero.
    int healthPercent() { return static_cast<int>(meterScale(health) * 100.0f); }
};

// Each hit of the repeated-hit overlay lands until the bar is empty, whatever the rounding of the repeated
// subtraction leaves on it: a tenth a hit must end the mission at the tenth hit, not leave the player at 9 %.
TEST_P(OnscreenBloodStrengthTest, RepeatedHitsFromFullHealthEndTheMissionAtTheLastHit) {
    OnscreenBlood& blood = overlay("HealthDecreaser");
    blood.isShowMeAgainNagain = true;
    blood.repeatAfterTime = 1.0f;
    blood.HealthSubtractFactor = GetParam().perHit;
    blood.gameObject().setActive(true);
    step();
    // Hits land at 0.5, 1.5, 2.5 ... s.
    run(static_cast<float>(GetParam().hitsToDefeat - 1));
    EXPECT_GT(healthPercent(), 0) << "one hit before the last";
    run(1.0f);
    EXPECT_EQ(healthPercent(), 0) << "after " << GetParam().hitsToDefeat << " hits of " << GetParam().perHit;
}

INSTANTIATE_TEST_SUITE_P(Missions, OnscreenBloodStrengthTest,
                         ::testing::Values(HitStrengthRow{0.166f, 6}, HitStrengthRow{0.125f, 8},
                                           HitStrengthRow{0.1f, 10}));

} // namespace
} // namespace vellorin::testing
