// Test helpers for the physics suites: a probe component that writes down every physics and pointer event
// it hears, and a fixture with a world, the physics types and a few builders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "WorldSteps.h"

namespace vellorin::testing {


// Turns engine callbacks into short strings that tests compare as whole lists, so a missing,
// repeated or misordered event shows up as a mismatch. The fixture registers the types, owns one
// world per test and builds objects at a position, and its run method advances that world by whole
// frames while the probes collect. Builders hand back references into the world, so fields such as
// isTrigger or mass can be changed before the first step.
class PhysicsProbe : public Component {
public:
    static void describe(Describe<PhysicsProbe>&) {}

    std::vector<std::string> heard;   // "collision:Wall", "trigger:Bullet", "down", ...
    std::vector<Collision> collisions; // copies of what OnCollisionEnter received
    // Also written to a journal that outlives the probe, as "<object>/<entry>", when one is given.
    static inline std::vector<std::string>* journal = nullptr;

    void note(std::string entry) {
        // The journal takes its copy first, because the entry is moved from on the next line.
        if (journal) journal->push_back(gameObject().name() + "/" + entry);
        heard.push_back(std::move(entry));
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        // The copy is stored before the note, so a test that finds a collision entry can index the
        // matching Collision. A collision without an object is noted as "?".
        note("collision:" + (c.gameObject ? c.gameObject->name() : std::string("?")));
    }
    // Names the collider's own object, not that of its body, unlike the collision entry.
    void OnTriggerEnter(Collider& other) override { note("trigger:" + other.gameObject().name()); }
    void OnMouseDown() override { note("down"); }
    void OnMouseUp() override { note("up"); }
    void OnMouseUpAsButton() override { note("button"); }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerPhysicsTypes(TypeRegistry::global());
        TypeRegistry::global().add<PhysicsProbe>("PhysicsProbe");
    }
    // Tests point the journal at a local vector that is already gone here, while the world and its
    // probes are destroyed later.
    void TearDown() override { PhysicsProbe::journal = nullptr; }

    PhysicsWorld& physics() { return PhysicsWorld::of(world); }

    GameObject& object(const std::string& name, const glm::vec3& position) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider& box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
        auto& b = object(name, position).addComponent<BoxCollider>();
        b.size = size;
        return b;
    }
    Rigidbody& ball(const std::string& name, const glm::vec3& position, float radius) {
        GameObject& o = object(name, position);
        o.addComponent<SphereCollider>().radius = radius;
        return o.addComponent<Rigidbody>();
    }
    void run(float seconds) {
        // Rounds to the nearest frame; a plain cast would turn a quotient of 29.999 into 29.
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i) world.step(frame);
    }

    World world;
};

inline ::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    // A NaN in either vector makes this comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

} // namespace vellorin::testing
