// The drawing components as scene files see them: registered by name, with their fields read through
// the registry, including the enum and mesh-name fields and the errors for bad values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/base/FieldContextStub.h"

namespace vellorin {
namespace {

using Context = test_support::FieldContextStub;

// Reads values the way a scene loader would, through type and field names, and leaves the
// component in reach for a typed check.
class RenderTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerRenderTypes(TypeRegistry::global());
        registerRenderTypes(TypeRegistry::global()); // a second call changes nothing
    }
    // Reads one scene value into a field of a fresh component of the named type.
    bool read(const char* type, const char* field, const char* json, Context& ctx) {
        const TypeInfo* info = TypeRegistry::global().find(type);
        // The comma makes the return value false after the failure has been recorded, so a
        // misspelt name in a test reports itself.
        if (!info) return ADD_FAILURE() << type << " is not registered", false;
        const FieldInfo* f = info->field(field);
        if (!f) return ADD_FAILURE() << type << " has no field " << field, false;
        GameObject& o = ctx.world().createObject("Thing");
        // Points at the component of the latest read only. It lives in the context's world, so it
        // must not be used after that context is gone.
        component = &o.addComponent(*info);
        return f->decode(*component, nlohmann::json::parse(json), ctx);
    }
    Component* component = nullptr;
};

TEST_F(RenderTypesTest, EveryDrawingComponentIsRegisteredByName) {
    for (const char* name : {"Camera", "MeshFilter", "MeshRenderer", "Terrain", "Light", "RenderSettings", "NightVision",
                             "MotionBlur", "ParticleBurst"}) {
        const TypeInfo* info = TypeRegistry::global().find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_FALSE(info->fields.empty()) << name;
    }
    // Methods are found by name as well as fields.
    EXPECT_NE(TypeRegistry::global().find("Camera")->op("Render"), nullptr);
}

TEST_F(RenderTypesTest, ClearFlagsAndMeshesAreReadByName) {
    Context ctx;
    // The raw string holds JSON text, so the inner quotes belong to the value.
    ASSERT_TRUE(read("Camera", "clearFlags", R"("depth")", ctx)) << ctx.failure();
    EXPECT_EQ(static_cast<Camera*>(component)->clearFlags, CameraClearFlags::Depth);
    ASSERT_TRUE(read("MeshFilter", "mesh", R"("primitive:capsule")", ctx)) << ctx.failure();
    EXPECT_EQ(static_cast<MeshFilter*>(component)->mesh->name, "primitive:capsule");
    // JSON null is a valid mesh value meaning no mesh, not an error.
    ASSERT_TRUE(read("MeshFilter", "mesh", "null", ctx));
    EXPECT_EQ(static_cast<MeshFilter*>(component)->mesh, nullptr);
}

TEST_F(RenderTypesTest, BadValuesSayWhatWasExpected) {
    struct Case {
        const char* type;
        const char* field;
        const char* json;
        const char* failure;
    };
    // Each message is matched as a part of the real one. The mesh row stops after the first known
    // name, so adding meshes does not break it.
    const Case cases[] = {
        {"Camera", "clearFlags", R"("sky")", "expected \"skybox\", \"color\" or \"depth\""},
        {"MeshFilter", "mesh", R"("primitive:teapot")", "no mesh named \"primitive:teapot\" (known: primitive:box, "},
        {"MeshFilter", "mesh", "3", "expected a mesh name"},
        {"Terrain", "heights", R"([0.1, "high"])", "expected a number"},
        {"NightVision", "tint", "[1, 1]", "expected [x, y, z, w]"},
    };
    for (const Case& c : cases) {
        // A new context per row keeps the failure of one row from satisfying the next.
        Context ctx;
        EXPECT_FALSE(read(c.type, c.field, c.json, ctx)) << c.type << "." << c.field;
        EXPECT_NE(ctx.failure().find(c.failure), std::string::npos) << ctx.failure();
    }
}

} // namespace
} // namespace vellorin
