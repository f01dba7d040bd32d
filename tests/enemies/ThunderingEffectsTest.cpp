// Thunder: the first 7 s in, then every `repeatAfter` seconds, at the scene's markers.
#include <string>
#include <vector>

#include "enemies/ThunderingEffects.h"
#include "engine/base/Log.h"
#include "tests/enemies/AmbientFixture.h"

namespace vellorin::ambient_test {
namespace {

// Builds a "Sky" object with a ThunderingEffects on it, lets the world run and counts the thunder
// clones that appear. The fields are set right after the component is added and before any frame,
// so the first thunder already uses them. Clones are found by their names and are still in the
// world when counted, so each count is the total so far.
class ThunderingEffectsTest : public AmbientWorld {
protected:
    ThunderingEffects& thunder(const std::vector<GameObject*>& markers, float repeat = 4.0f) {
        auto& t = world.createObject("Sky").addComponent<ThunderingEffects>();
        t.thunderPrefabSmall = TemplateRef{"ThunderSmall"};
        t.thunderPrefabBig = TemplateRef{"ThunderBig"};
        for (GameObject* m : markers) t.thunderPos.emplace_back(m);
        t.repeatAfter = repeat;
        return t;
    }
    GameObject& marker(const std::string& name, glm::vec3 at, float yaw) {
        GameObject& m = world.createObject(name);
        m.transform().setPosition(at);
        m.transform().setEulerAngles({0.0f, yaw, 0.0f});
        return m;
    }
    std::vector<GameObject*> clones() const {
        std::vector<GameObject*> found;
        for (const auto& o : world.objects())
            if (o->name() == "ThunderSmall(Clone)" || o->name() == "ThunderBig(Clone)") found.push_back(o.get());
        return found;
    }
};

// The checks fall at 6.9, 7.1, 10.9 and 11.2 s, on either side of the thunders at 7 and 7 + 4 = 11
// s.
TEST_F(ThunderingEffectsTest, FirstThunderAfterSevenSecondsThenEveryRepeat) {
    thunder({&marker("Cloud", {1, 20, 3}, 0.0f)});
    run(6.9f);
    EXPECT_TRUE(clones().empty());
    run(0.2f);
    EXPECT_EQ(clones().size(), 1u);
    run(3.8f);
    EXPECT_EQ(clones().size(), 1u);
    run(0.3f);
    EXPECT_EQ(clones().size(), 2u);
}

TEST_F(ThunderingEffectsTest, WithOneMarkerPlaceAndTurnComeFromIt) {
    GameObject& cloud = marker("Cloud", {1, 20, 3}, 70.0f);
    thunder({&cloud}, 1.0f);
    run(12.1f);
    // One thunder a second from the seventh: 7, 8, 9, 10, 11 and 12 s make six by 12.1 s.
    ASSERT_EQ(clones().size(), 6u);
    for (GameObject* c : clones()) {
        EXPECT_EQ(c->transform().position(), cloud.transform().position());
        EXPECT_NEAR(c->transform().eulerAngles().y, 70.0f, 1e-3f);
    }
}

// About 61 thunders, one each half second from 7 s to 37 s, are enough for both templates and
// mismatched pairs to turn up by chance.
TEST_F(ThunderingEffectsTest, PlaceAndTurnAreDrawnApartAndBothTemplatesAppear) {
    GameObject& west = marker("West", {-50, 20, 0}, 10.0f);
    GameObject& east = marker("East", {50, 20, 0}, 100.0f);
    thunder({&west, &east}, 0.5f);
    run(7.0f + 0.5f * 60.0f);
    int small = 0, big = 0, mixed = 0;
    for (GameObject* c : clones()) {
        (c->name() == "ThunderSmall(Clone)" ? small : big) += 1;
        const bool atWest = c->transform().position().x < 0.0f;
        const float yaw = c->transform().eulerAngles().y;
        EXPECT_TRUE(std::abs(yaw - 10.0f) < 1e-2f || std::abs(yaw - 100.0f) < 1e-2f) << yaw;
        // Counts clones whose place comes from one marker and whose turn comes from the other. A
        // single draw for both would leave this at zero.
        if (atWest != (std::abs(yaw - 10.0f) < 1e-2f)) ++mixed;
    }
    EXPECT_GT(small, 0);
    EXPECT_GT(big, 0);
    EXPECT_GT(mixed, 0) << "the turn is drawn apart from the place";
}

// The run passes 7, 11, 15 and 19 s, so a count of exactly one shows that the repeats stopped
// after the first failure.
TEST_F(ThunderingEffectsTest, NoMarkerLeftStopsTheThunderWithALineNamingTheObject) {
    GameObject& cloud = marker("Cloud", {0, 20, 0}, 0.0f);
    thunder({&cloud});
    cloud.destroy();
    LogCapture log;
    run(20.0f);
    EXPECT_TRUE(clones().empty());
    EXPECT_EQ(log.count("ThunderingEffects on \"Sky\": field \"thunderPos\" has no marker; the thunder stops"), 1u);
}

// The first thunder does not depend on the repeat and still comes at 7 s; only the later ones are
// dropped, with a line naming the field.
TEST_F(ThunderingEffectsTest, ARepeatOfZeroThundersOnceAndSaysSo) {
    thunder({&marker("Cloud", {0, 20, 0}, 0.0f)}, 0.0f);
    LogCapture log;
    run(9.0f);
    EXPECT_EQ(clones().size(), 1u);
    EXPECT_TRUE(log.contains("repeatAfter"));
}

} // namespace
} // namespace vellorin::ambient_test
