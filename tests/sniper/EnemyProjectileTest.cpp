// The enemy bullet and the tank rocket on the "Prison" and "Tank" fixtures: contact effects, the message to
// the prisoner, the rocket's lethal hit on the player through the tank overlay, and its fixed life span.
#include "HitsGameFixture.h"
#include "core/OnscreenBlood.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin::hits_test {
namespace {

// Hears the prisoner's "ApplyDamage" with its argument, into a list that outlives the prisoner.
class DamageProbe : public Component {
public:
    // Registers the method under the message's name, so that a message sent by name can reach the
    // probe.
    static void describe(Describe<DamageProbe>& d) { d.op<&DamageProbe::ApplyDamage>("ApplyDamage"); }
    // Has to be set before the first message arrives, since ApplyDamage writes through it
    // unchecked.
    std::vector<float>* heard = nullptr;
    void ApplyDamage(float amount) { heard->push_back(amount); }
};

class EnemyProjectileTest : public HitsGameFixture {
protected:
    void SetUp() override {
        HitsGameFixture::SetUp();
        TypeRegistry::global().add<DamageProbe>("DamageProbe");
    }
    // A projectile cloned at `from` and sent off at `velocity`.
    GameObject& launch(const char* templateName, const glm::vec3& from, const glm::vec3& velocity) {
        // The clone starts unrotated, so any turn seen later is the projectile's own; the velocity
        // then goes to its rigidbody and physics carries it from there.
        GameObject* clone = spawnTemplate(world, TemplateRef{templateName}, from, glm::quat(1, 0, 0, 0));
        EXPECT_NE(clone, nullptr);
        clone->getComponent<Rigidbody>()->setVelocity(velocity);
        return *clone;
    }
};

struct ContactCase {
    const char* wall;
    // Where the wall stands along x; the bullet is launched at the same x and flies straight along
    // z into it.
    float x;
    const char* effect; // null: none
};

class EnemyBulletContact : public EnemyProjectileTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(EnemyBulletContact, LeavesTheSurfacesEffectAtTheContactPointAndEndsTheBullet) {
    const ContactCase c = GetParam();
    load("Prison"); // walls 0.5 thick with their faces toward the bullet at z = -0.25
    // The reference goes empty when the bullet is destroyed, which is the signal awaited below.
    // From z = -3 to the face at -0.25 is 2.75 units, about 0.14 s at 20 units per second.
    const Ref<GameObject> bullet(&launch("EnemyBullet", {c.x, 1, -3}, {0, 0, 20}));
    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 60));
    // Both effects are counted in each case, so a wall that leaves the right one along with the
    // wrong one fails too. The null test comes first because a std::string must not be built from
    // a null pointer.
    EXPECT_EQ(count("ConcreteChips(Clone)"), c.effect && std::string(c.effect) == "ConcreteChips(Clone)" ? 1 : 0);
    EXPECT_EQ(count("RedRockDust(Clone)"), c.effect && std::string(c.effect) == "RedRockDust(Clone)" ? 1 : 0);
    if (!c.effect) return;
    const Transform& effect = object(c.effect).transform();
    EXPECT_TRUE(near(effect.position(), {c.x, 1, -0.25f}, 0.06f)) << "on the wall's face";
    EXPECT_TRUE(near(effect.forward(), {0, 0, 1}, 1e-6f)) << "no rotation";
}

INSTANTIATE_TEST_SUITE_P(EnemyProjectile, EnemyBulletContact,
                         ::testing::Values(ContactCase{"Wall", 10, "ConcreteChips(Clone)"},
                                           ContactCase{"Rock", 20, "RedRockDust(Clone)"},
                                           ContactCase{"Fence", 30, nullptr}),
                         [](const auto& test) { return std::string(test.param.wall); });

TEST_F(EnemyProjectileTest, AnEnemyBulletTurnsToThePlayerWhenItFirstRuns) {
    load("Prison"); // the player stands at (0, 1, -10)
    // Launched at rest, so the position stays a known start for the direction: (0, 1, -10) minus
    // (5, 3, 5) is (-5, -2, -15).
    GameObject& bullet = launch("EnemyBullet", {5, 3, 5}, {0, 0, 0});
    world.step(frame);
    EXPECT_TRUE(near(bullet.transform().forward(), glm::normalize(glm::vec3(-5, -2, -15)), 1e-5f));
}

TEST_F(EnemyProjectileTest, AnEnemyBulletSendsItsDamageToThePrisonerWhoseReceiverIgnoresTheValue) {
    load("Prison"); // the prisoner carries a Hit_Body, which takes the message without an argument
    std::vector<float> heard;
    // The probe sits on the prisoner beside its own receiver and hears the same message, which
    // shows the value that the other one drops.
    object("Prisoner").addComponent<DamageProbe>().heard = &heard;
    const Ref<GameObject> bullet(&launch("EnemyBullet", {-10, 1, 5}, {0, 0, 20}));
    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 60));
    // Comparing the whole list checks the amount and also that the bullet sent its message just
    // once.
    EXPECT_EQ(heard, (std::vector<float>{10.0f}));
    EXPECT_EQ(log.count("InSide body hit of : Prisoner"), 1u);
    run(0.05f);
    EXPECT_EQ(count("SoldierDead(Clone)"), 1) << "its one body hit killed it";
    EXPECT_FALSE(world.find("Prisoner"));
}

class TankRocketTest : public EnemyProjectileTest {
protected:
    void SetUp() override {
        EnemyProjectileTest::SetUp();
        load("Tank"); // the player at (0, 1, 0), a concrete wall at x = 10
        // Added and then switched off here, so that finding it enabled later shows that the rocket
        // did it.
        overlay = &object("OnScreenBloodEffectTank").addComponent<OnscreenBlood>();
        overlay->setEnabled(false);
        // Plain new objects stand in for the two bars. A meter's level is the x scale of its bar,
        // and a new object's scale of 1 reads as full.
        overlay->healthBarWidth = Ref<GameObject>(&world.createObject("HealthBar"));
        overlay->ArmourBarWidth = Ref<GameObject>(&world.createObject("ArmourBar"));
    }
    // Both meters emptied: the tank overlay's lethal hit.
    bool metersEmptied() const {
        return overlay->healthBarWidth->transform().localScale().x == 0.0f &&
               overlay->ArmourBarWidth->transform().localScale().x == 0.0f;
    }
    // Not the opposite of metersEmptied: a partly drained meter makes both false, so this also
    // rules out lesser damage.
    bool metersFull() const {
        return overlay->healthBarWidth->transform().localScale().x == 1.0f &&
               overlay->ArmourBarWidth->transform().localScale().x == 1.0f;
    }
    OnscreenBlood* overlay = nullptr;
};

TEST_F(TankRocketTest, ARocketOnThePlayerShowsTheTankOverlayAndEmptiesBothMeters) {
    // Flies 5 units toward the player at 20 units per second, so contact comes after about a
    // quarter of a second, well inside the 60 frames.
    const Ref<GameObject> rocket(&launch("Rocket", {0, 1, 5}, {0, 0, -20}));
    ASSERT_TRUE(stepUntil([&] { return metersEmptied(); }, 60));
    EXPECT_TRUE(overlay->enabled());
    EXPECT_EQ(log.count("Player"), 1u) << "the touched object's name";
    EXPECT_TRUE(log.contains("i have hit player"));
    EXPECT_TRUE(near(object("Explosion(Clone)").transform().position(), {0, 1, 0.2f}, 0.06f));
    // The two runs bracket the delayed removal: still there 0.25 s after the hit, gone by 0.35 s.
    run(0.25f);
    EXPECT_TRUE(rocket);
    run(0.1f);
    EXPECT_FALSE(rocket) << "gone 0.3 s after the hit";
}

TEST_F(TankRocketTest, ARocketThatTouchesAnythingElseGoesOnlyWithItsFiveSecondTimer) {
    const Ref<GameObject> rocket(&launch("Rocket", {10, 1, 5}, {0, 0, -20}));
    // The explosion marks the moment of contact, as the rocket itself lives on after touching the
    // wall.
    ASSERT_TRUE(stepUntil([&] { return count("Explosion(Clone)") > 0; }, 60));
    EXPECT_EQ(log.count("Wall"), 1u);
    EXPECT_TRUE(metersFull());
    EXPECT_FALSE(overlay->enabled());
    // The flight has used roughly a quarter of a second, so this reaches about 4.95 s of the
    // rocket's life and the next run about 5.15 s, on either side of the five seconds.
    run(4.7f);
    EXPECT_TRUE(rocket);
    run(0.2f);
    EXPECT_FALSE(rocket);
}

TEST_F(TankRocketTest, ARocketWithinAUnitOfThePlayerSaysSoEveryFrameAndDoesNothingElse) {
    // At rest 0.8 units from the player: within the distance that logs the line, yet without the
    // contact that would empty the meters.
    GameObject& rocket = launch("Rocket", {0, 1, 0.8f}, {0, 0, 0});
    world.step(frame);
    // Drops what the first frame logged, so the ten frames below must give exactly ten lines.
    log.clear();
    for (int i = 0; i < 10; ++i) world.step(frame);
    EXPECT_EQ(log.count("i have hit player"), 10u);
    EXPECT_TRUE(metersFull());
    // At 1.2 units the rocket is out of range, so another frame must leave the count at ten.
    rocket.transform().setPosition({0, 1, 1.2f});
    world.step(frame);
    EXPECT_EQ(log.count("i have hit player"), 10u);
}

} // namespace
} // namespace vellorin::hits_test
