// The points a mission's soldiers walk, run and attack to, gathered from their behaviours, and where the
// navigation mesh puts them: a point a soldier heads for sits on the walkable surface itself, so that where he
// stops and where his behaviour looks for him agree.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "core/SpecificGameOverCondition.h"
#include "enemies/EnemypetrolAI.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "engine/base/World.h"
#include "engine/nav/NavMeshWorld.h"

namespace vellorin::testing {

struct MissionPoint {
    std::string owner; // the soldier whose behaviour names it
    const GameObject* point = nullptr;
};

// Every destination named by a soldier of the world, active or not (waves wait inactive).
inline std::vector<MissionPoint> missionPoints(World& world) {
    std::vector<MissionPoint> out;
    for (const auto& object : world.objects()) {
        if (!object->compareTag("EnemyRoot") || object->destroyPending()) continue;
        const std::string& who = object->name();
        if (const auto* ai = object->getComponent<EnemypetrolAI>()) {
            for (const auto& p : ai->AllDestinations) out.push_back({who, p.get()});
            if (ai->firePos) out.push_back({who, ai->firePos.get()});
        }
        if (const auto* attack = object->getComponent<MobileAttackEnemyAI>())
            for (const auto& p : attack->attackPoints) out.push_back({who, p.get()});
        if (object->getComponent<SpecificGameOverCondition>())
            out.push_back({who, world.find("SeePlayerPoint")});
    }
    return out;
}

// Where the walkable surface is under or over a point, and how far off it the point is: across the ground (x)
// and in height (y). Both negative when no surface is within 1 m.
struct SurfaceOffset {
    glm::vec3 onMesh{0.0f};
    glm::vec2 off{-1.0f, -1.0f};
};

inline SurfaceOffset offSurface(World& world, const glm::vec3& at) {
    SurfaceOffset s;
    if (!NavMeshWorld::of(world).samplePosition(at, 1.0f, s.onMesh)) return s;
    s.off = {std::hypot(s.onMesh.x - at.x, s.onMesh.z - at.z), std::abs(s.onMesh.y - at.y)};
    return s;
}

// At least `atLeast` points, each within a few centimetres of the walkable surface.
inline void expectPointsOnTheWalkableSurface(World& world, std::size_t atLeast) {
    const auto points = missionPoints(world);
    ASSERT_GT(points.size(), atLeast);
    for (const MissionPoint& p : points) {
        ASSERT_NE(p.point, nullptr) << p.owner;
        const glm::vec3 at = p.point->transform().position();
        const SurfaceOffset s = offSurface(world, at);
        const std::string where = p.owner + " -> " + p.point->name() + " at (" + std::to_string(at.x) + ", " +
                                  std::to_string(at.y) + ", " + std::to_string(at.z) + "), surface at " +
                                  std::to_string(s.onMesh.y);
        EXPECT_GE(s.off.x, 0.0f) << where << ": no walkable surface near";
        EXPECT_LT(s.off.x, 0.3f) << where;
        EXPECT_LT(s.off.y, 0.05f) << where;
    }
}

} // namespace vellorin::testing
