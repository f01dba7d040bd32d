// A stand-in for the scene loader's field context: records every failure as the loader would report it,
// resolves object ids from a table of its own and knows no components or templates.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/FieldCodec.h"
#include "engine/base/World.h"

namespace vellorin::test_support {

class FieldContextStub : public FieldContext {
public:
    // With a world of its own, for values that need none of a test's objects.
    FieldContextStub() : owned_(std::make_unique<World>()), world_(*owned_) {}
    explicit FieldContextStub(World& world) : world_(world) {}

    std::vector<std::string> failures;
    std::map<std::string, GameObject*> ids;

    // The first failure, or empty.
    std::string failure() const { return failures.empty() ? "" : failures.front(); }

    void fail(std::string message) override { failures.push_back(std::move(message)); }
    GameObject* resolveObject(const nlohmann::json& value) override {
        if (value.is_string())
            if (const auto found = ids.find(value.get<std::string>()); found != ids.end()) return found->second;
        fail("no object with id " + value.dump());
        return nullptr;
    }
    Component* resolveComponent(const nlohmann::json&, bool (*)(Component*), std::string_view) override {
        return nullptr;
    }
    bool hasTemplate(std::string_view) override { return false; }
    World& world() override { return world_; }

private:
    std::unique_ptr<World> owned_;
    World& world_;
};

} // namespace vellorin::test_support
