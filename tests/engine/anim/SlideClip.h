// What the clip player's and the state machine's tests share: a whole frame exact in binary, so times add up
// without rounding, and a clip that slides one part along x.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace vellorin::testing {

inline constexpr float clipFrame = 0.125f;

inline std::shared_ptr<AnimationClip> slideClip(std::string name, const std::string& part, float from, float to,
                                                float length, WrapMode wrap) {
    auto clip = std::make_shared<AnimationClip>(AnimationClip{.name = std::move(name), .length = length, .wrapMode = wrap});
    clip->addVectorKeys(part, TrackProperty::Position, {{0.0f, {from, 0, 0}}, {length, {to, 0, 0}}});
    return clip;
}

} // namespace vellorin::testing
