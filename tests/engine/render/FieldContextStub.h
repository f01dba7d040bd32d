// A stand-in for the scene loader's field context: keeps the first failure, resolves no references.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/FieldCodec.h"
#include "engine/base/World.h"

namespace vellorin::test_support {

class FieldContextStub : public FieldContext {
public:
    std::string failure;
    World w;
    void fail(std::string message) override {
        if (failure.empty()) failure = std::move(message);
    }
    GameObject* resolveObject(const nlohmann::json&) override { return nullptr; }
    Component* resolveComponent(const nlohmann::json&, bool (*)(Component*), std::string_view) override { return nullptr; }
    bool hasTemplate(std::string_view) override { return false; }
    World& world() override { return w; }
};

} // namespace vellorin::test_support
