// A UI event (a button's click, a slider's value change) and what it calls: operations by name on components
// of other objects, bound in content, plus listeners added in code.
//
// In a scene file an event is a list of calls:
//
//     "onClick": [{"target": "gameController", "component": "GameController", "operation": "PauseToggle"}]
//     "onValueChanged": [{"targetName": "ImpFunctions", "operation": "sliderMoved"}]
//
// "target" is an object of the same file; "targetName" is looked up by name when the event fires (for objects
// that live in another scene, such as the ad manager). Without "component" every component of the target
// that has the operation is called. "argument" (a number, string or true/false) is passed as given; without
// it the event's own value is passed (the slider's new value; nothing for a click).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FieldCodec.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace vellorin {

class GameObject;

struct UiCall {
    Ref<GameObject> target;
    std::string targetName;
    std::string component;
    std::string operation;
    Value argument;
};

class UiEvent {
public:
    std::vector<UiCall> calls;

    void AddListener(std::function<void()> listener);
    void AddListener(std::function<void(float)> listener);
    void RemoveAllListeners() { listeners_.clear(); }

    // `source` is the element whose event it is, named in reports of calls that cannot be made.
    void Invoke(GameObject& source, std::string_view eventName, const Value& value = {}) const;

private:
    std::vector<std::function<void(const Value&)>> listeners_;
};

template <>
struct FieldCodec<UiEvent> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, UiEvent& out, FieldContext& ctx);
    static void encode(const UiEvent& in, nlohmann::json& out);
};

} // namespace vellorin
