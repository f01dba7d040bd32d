// Sampling of clip tracks between, before and after their keys.
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/base/Transform.h"

namespace vellorin {
namespace {

// Degrees of the turn from one rotation to the other (atan2 keeps small angles precise).
float turnBetween(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the conjugate is the inverse, so d is the turn that leads from b to a.
    // The length of its vector part is the sine of half the angle and w the cosine. Taking w
    // without its sign makes q and -q, which are the same rotation, give the same answer between 0
    // and 180 degrees.
    const glm::quat d = a * glm::conjugate(b);
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

TEST(AnimationClip, VectorKeysInterpolateLinearlyAndHoldOutsideTheirSpan) {
    AnimationClip clip;
    clip.addVectorKeys("A", TrackProperty::Position, {{2.0f, {4, 0, 0}}, {1.0f, {0, 2, 0}}, {3.0f, {4, 0, 8}}});
    const TransformTrack& t = clip.tracks[0];
    EXPECT_EQ(t.times, (std::vector<float>{1.0f, 2.0f, 3.0f})) << "keys are sorted";
    EXPECT_EQ(t.sampleVector(0.0f), glm::vec3(0, 2, 0));
    // Halfway between (0, 2, 0) and (4, 0, 0). The next sample lies three quarters of the way from
    // z = 0 to z = 8, which is 6.
    EXPECT_EQ(t.sampleVector(1.5f), glm::vec3(2, 1, 0));
    EXPECT_EQ(t.sampleVector(2.75f), glm::vec3(4, 0, 6));
    EXPECT_EQ(t.sampleVector(9.0f), glm::vec3(4, 0, 8));
    EXPECT_EQ(clip.fitLength().length, 3.0f);
}

TEST(AnimationClip, RotationKeysTurnTheShorterWayAtAnEvenRate) {
    AnimationClip clip;
    // The keys are 20 degrees apart by way of zero, so a quarter of the time turns 5 degrees, from
    // 10 to 5.
    clip.addVectorKeys("A", TrackProperty::Rotation, {{0.0f, {0, 10, 0}}, {1.0f, {0, 350, 0}}});
    const TransformTrack& t = clip.tracks[0];
    EXPECT_NEAR(turnBetween(t.sampleRotation(0.5f), quatFromEuler({0, 0, 0})), 0.0f, 1e-3f);
    EXPECT_NEAR(turnBetween(t.sampleRotation(0.25f), quatFromEuler({0, 5, 0})), 0.0f, 1e-3f);
}

TEST(AnimationClip, EulerAngleKeysCanSpinAFullTurn) {
    AnimationClip clip;
    // These angles are blended as plain numbers. As rotations 0 and 360 are the same, and the
    // rotor would stand still.
    clip.addVectorKeys("Rotor", TrackProperty::EulerAngles, {{0.0f, {0, 0, 0}}, {1.0f, {0, 360, 0}}});
    const TransformTrack& t = clip.tracks[0];
    EXPECT_NEAR(turnBetween(t.sampleRotation(0.5f), quatFromEuler({0, 180, 0})), 0.0f, 1e-3f);
    EXPECT_NEAR(turnBetween(t.sampleRotation(0.75f), quatFromEuler({0, 270, 0})), 0.0f, 1e-3f);
}

TEST(AnimationClip, EventsKeepTimeOrderWhateverOrderTheyAreAdded) {
    AnimationClip clip;
    // B and C share a time, so they must stay in the order in which they were added.
    clip.addEvent(0.5f, "B").addEvent(0.1f, "A").addEvent(0.5f, "C");
    ASSERT_EQ(clip.events.size(), 3u);
    EXPECT_EQ(clip.events[0].message, "A");
    EXPECT_EQ(clip.events[1].message, "B");
    EXPECT_EQ(clip.events[2].message, "C");
}

} // namespace
} // namespace vellorin
