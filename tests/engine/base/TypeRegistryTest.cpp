// The type registry: one name belongs to one type, however the type arrives (the explicit list or first use).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

// One field and one operation are enough for the tests to check the size of the description and to
// bind through it.
class Lamp : public Component {
public:
    static void describe(Describe<Lamp>& d) { d.field<&Lamp::brightness>("brightness").op<&Lamp::Dim>("Dim"); }
    float brightness = 1.0f;
    void Dim(float by) { brightness -= by; }
};

// Has nothing to describe; it is the second type that competes for Lamp's name.
class Siren : public Component {
public:
    static void describe(Describe<Siren>&) {}
};

namespace north {
// Differs from south::Twin by namespace alone, so the two collide once the namespace is dropped
// from the name.
class Twin : public Component {
public:
    static void describe(Describe<Twin>&) {}
};
} // namespace north

namespace south {
class Twin : public Component {
public:
    static void describe(Describe<Twin>&) {}
};
} // namespace south

// Gives the what() text of a std::logic_error thrown by the callable, or an empty string if it
// returns normally. An exception of another kind is not caught here and goes on to the test
// framework.
std::string failureOf(auto&& registration) {
    try {
        registration();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST(TypeRegistryTest, AddingATypeAgainUnderItsOwnNameKeepsTheFirstDescription) {
    TypeRegistry registry;
    const TypeInfo& first = registry.add<Lamp>("Lamp");
    // Compares addresses: the second add must hand back the stored TypeInfo itself, not an equal
    // copy.
    EXPECT_EQ(&registry.add<Lamp>("Lamp"), &first);
    EXPECT_EQ(registry.find("Lamp"), &first);
    // One, not two: adding the type again must not append its members a second time.
    EXPECT_EQ(first.fields.size(), 1u);
    EXPECT_EQ(first.ops.size(), 1u);
}

TEST(TypeRegistryTest, ANameHeldByAnotherTypeIsRefusedAndTheHolderKeepsIt) {
    TypeRegistry registry;
    const TypeInfo& lamp = registry.add<Lamp>("Lamp");
    EXPECT_EQ(failureOf([&] { registry.add<Siren>("Lamp"); }), "component type name \"Lamp\" is taken by another type");
    EXPECT_EQ(registry.find("Lamp"), &lamp);
    // The refused type must not be left half registered, so the look-up by C++ type has to miss as
    // well.
    EXPECT_EQ(registry.find(typeid(Siren)), nullptr);
}

TEST(TypeRegistryTest, ATypeCannotTakeASecondName) {
    TypeRegistry registry;
    registry.add<Lamp>("Lamp");
    EXPECT_EQ(failureOf([&] { registry.add<Lamp>("Torch"); }), "component type \"Lamp\" registered again as \"Torch\"");
    EXPECT_EQ(registry.find("Torch"), nullptr);
}

TEST(TypeRegistryTest, TypesAddedOnFirstUseCannotShareTheirPlainName) {
    World world;
    GameObject& object = world.createObject("Twins");
    object.addComponent<north::Twin>();
    EXPECT_EQ(failureOf([&] { object.addComponent<south::Twin>(); }),
              "component type name \"Twin\" is taken by another type");
    // The throw must leave the object as it was, holding north::Twin alone.
    EXPECT_EQ(object.components().size(), 1u);
}

TEST(TypeRegistryTest, BindingsReadWriteAndCallThroughTheDescription) {
    TypeRegistry registry;
    const TypeInfo& type = registry.add<Lamp>("Lamp");
    Lamp lamp;
    EXPECT_EQ(type.field("brightness")->encoded(lamp), 1.0f);
    EXPECT_TRUE(type.op("Dim")->call(lamp, 0.25f));
    // 1.0 - 0.25 is exact in binary floating point, so a plain equality check is enough.
    EXPECT_EQ(type.field("brightness")->encoded(lamp), 0.75f);
    // A string cannot become Dim's float parameter; the binding answers false instead of throwing.
    EXPECT_FALSE(type.op("Dim")->call(lamp, std::string("much")));
    EXPECT_NE(dynamic_cast<Lamp*>(type.create().get()), nullptr);
}

} // namespace
} // namespace vellorin
