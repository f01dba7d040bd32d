// What every headless scenario fixture shares: stepping the world at the game's fixed 1/60 s frame, stepping
// until something holds, and finding objects by name (active ones, as the game's look-ups do, or any).
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/base/GameObject.h"
#include "engine/base/World.h"

namespace vellorin::testing {

inline constexpr float frame = 1.0f / 60.0f;

inline int framesIn(float seconds) { return static_cast<int>(std::lround(seconds / frame)); }

inline void runFor(World& world, float seconds) {
    for (int frames = framesIn(seconds); frames > 0; --frames) world.step(frame);
}

// Steps until `done` holds, at most `seconds`; the seconds it took, or a negative number.
template <class Done>
float stepUntil(World& world, Done done, float seconds) {
    for (int i = 1; i <= framesIn(seconds); ++i) {
        world.step(frame);
        if (done()) return static_cast<float>(i) * frame;
    }
    return -1.0f;
}

inline GameObject& activeObject(World& world, const std::string& name) {
    GameObject* found = world.find(name);
    if (!found) throw std::runtime_error("no active object \"" + name + "\"");
    return *found;
}

// Switched-off objects too; null when there is none of that name.
inline GameObject* findAny(World& world, const std::string& name) {
    for (const auto& o : world.objects())
        if (o->name() == name) return o.get();
    return nullptr;
}

inline GameObject& anyObject(World& world, const std::string& name) {
    if (GameObject* found = findAny(world, name)) return *found;
    throw std::runtime_error("no object \"" + name + "\"");
}

} // namespace vellorin::testing
