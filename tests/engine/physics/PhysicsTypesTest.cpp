// The physics types as scenes see them: registered by name, fields settable from JSON values, including
// a triangle mesh given as arrays.
#include <nlohmann/json.hpp>

#include "PhysicsProbe.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/base/FieldContextStub.h"

namespace vellorin::testing {
namespace {

using test_support::FieldContextStub;

// Drives components through the type registry in place of direct member access: a type is looked
// up by name, created on an object, and its fields are decoded from JSON. One test compares the
// registered field lists, the other activates what was decoded and measures it with rays. Objects
// stay inactive until a test activates them, so decoding is over before a collider takes part in
// queries.
class PhysicsTypesTest : public PhysicsFixture {
protected:
    // Builds a component the way a scene does: made by name, fields set before the object is active.
    Component& fromScene(const std::string& objectName, const std::string& typeName, const nlohmann::json& fields) {
        // A new object per call, even for a name already used, so two calls never put components
        // on the same object.
        GameObject& o = world.createObject(objectName);
        o.setActive(false);
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        EXPECT_NE(type, nullptr) << typeName;
        Component& c = o.addComponent(*type);
        FieldContextStub context(world);
        for (const auto& [name, value] : fields.items()) {
            const FieldInfo* field = type->field(name);
            // EXPECT and not ASSERT, since the fatal macros need a function that returns void; an
            // unknown field is then skipped.
            EXPECT_NE(field, nullptr) << typeName << "." << name;
            if (field) {
                EXPECT_TRUE(field->decode(c, value, context)) << typeName << "." << name;
            }
        }
        EXPECT_TRUE(context.failures.empty());
        return c;
    }
};

TEST_F(PhysicsTypesTest, EveryTypeIsRegisteredWithItsSceneFields) {
    // Compared as whole lists, so the order of registration counts as well as the names, and a
    // field added to a type has to be added here.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
        {"BoxCollider", {"isTrigger", "walkable", "center", "size"}},
        {"SphereCollider", {"isTrigger", "walkable", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "walkable", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "walkable", "vertices", "indices"}},
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic"}}};
    for (const auto& [typeName, fields] : expected) {
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        ASSERT_NE(type, nullptr) << typeName;
        std::vector<std::string> names;
        for (const FieldInfo& f : type->fields) names.push_back(f.name);
        EXPECT_EQ(names, fields) << typeName;
    }
}

TEST_F(PhysicsTypesTest, SceneValuesShapeTheColliders) {
    Component& mesh = fromScene("Roof", "MeshCollider",
                                {{"vertices", {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}}, {"indices", {0, 2, 1, 0, 3, 2}}});
    mesh.gameObject().transform().setPosition({0, 3, 0});
    Component& box = fromScene("Crate", "BoxCollider", {{"center", {0, 1, 0}}, {"size", {1, 2, 1}}, {"isTrigger", false}});
    box.gameObject().transform().setPosition({5, 0, 0});
    // Lands on a second object named Crate that stays inactive, so it leaves the box below static;
    // just its decoded field is checked.
    Component& body = fromScene("Crate", "Rigidbody", {{"isKinematic", true}, {"mass", 3.5}});
    EXPECT_TRUE(dynamic_cast<Rigidbody&>(body).isKinematic);
    mesh.gameObject().setActive(true);
    box.gameObject().setActive(true);

    // x = z = 1 lies on the diagonal that the two triangles share, so a gap along the seam would
    // show as a miss. The roof is at y = 3, hence a distance of 7.
    const auto roof = physics().raycast({{1, 10, 1}, {0, -1, 0}});
    ASSERT_TRUE(roof);
    EXPECT_EQ(roof->collider.get(), &mesh);
    EXPECT_NEAR(roof->distance, 7.0f, 1e-3f);
    const auto crate = physics().raycast({{5, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(crate);
    // The box reaches from y = 0 to 2 because its centre is raised by 1, so the ray from 10
    // travels 8.
    EXPECT_NEAR(crate->distance, 8.0f, 1e-3f);
}

} // namespace
} // namespace vellorin::testing
