/*
 * Reads an event's calls from content, writes them back, and carries them out when the event
 * fires. Decoding checks what can be known at load; run finds the target and its operations again
 * at firing time, when objects may have gone or be known only by name. Invoke goes through the
 * content calls first and the code listeners after them. A call that finds no target or no
 * receiver is logged and skipped, and the ones after it still get their turn.
 */
#include "engine/ui/UiEvent.h"

#include <nlohmann/json.hpp>

#include "engine/base/Component.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

void report(const GameObject& source, std::string_view eventName, const UiCall& call, const std::string& problem) {
    Log::error("\"" + source.name() + "\" " + std::string(eventName) + " call \"" + call.operation + "\": " + problem);
}

// A live target wins over the name. If the target has gone, a name given beside it is tried
// instead.
GameObject* targetOf(const UiCall& call, World& world) {
    if (call.target) return call.target.get();
    if (!call.targetName.empty()) return world.find(call.targetName);
    return nullptr;
}

void run(const UiCall& call, GameObject& source, std::string_view eventName, const Value& value) {
    GameObject* target = targetOf(call, source.world());
    if (!target) {
        report(source, eventName, call,
               call.targetName.empty() ? "its target object is gone" : "no object named \"" + call.targetName + "\"");
        return;
    }
    const Value& argument = std::holds_alternative<std::monostate>(call.argument) ? value : call.argument;
    // Receivers may switch objects and components around; hold handles to them, not the list.
    std::vector<Ref<Component>> receivers;
    // A component name must equal the type's own name exactly, and even then the component counts
    // only if its type has the operation.
    for (const auto& c : target->components())
        if ((call.component.empty() || c->type().name == call.component) && c->type().op(call.operation))
            receivers.emplace_back(c.get());
    if (receivers.empty()) {
        const std::string who = call.component.empty() ? "no component" : "no " + call.component;
        report(source, eventName, call, "\"" + target->name() + "\" has " + who + " with that operation");
        return;
    }
    if (!call.component.empty()) receivers.resize(1); // a named component type means its first one
    // Each handle is tested just before its call, because an earlier receiver may have destroyed a
    // later one.
    for (auto& receiver : receivers)
        if (receiver) receiver->call(call.operation, argument);
}

// The integer test must come before the general number test, which integers pass too: 3 stays an
// int and 3.5 becomes a float.
bool decodeArgument(const nlohmann::json& j, Value& out, FieldContext& ctx) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int>();
    else if (j.is_number())
        out = j.get<float>();
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return ctx.fail("argument: expected a number, a string or true/false"), false;
    return true;
}

// A missing key succeeds and leaves out untouched; only a value of the wrong type fails. Callers
// must check for themselves that a required string is there.
bool decodeString(const nlohmann::json& call, const char* key, std::string& out, FieldContext& ctx) {
    if (!call.contains(key)) return true;
    if (!call[key].is_string()) return ctx.fail(std::string(key) + ": expected a string"), false;
    out = call[key].get<std::string>();
    return true;
}

bool decodeCall(const nlohmann::json& j, UiCall& call, FieldContext& ctx) {
    if (!j.is_object()) return ctx.fail("each call must be an object with an operation"), false;
    if (!decodeString(j, "operation", call.operation, ctx) || !decodeString(j, "component", call.component, ctx) ||
        !decodeString(j, "targetName", call.targetName, ctx))
        return false;
    // Catches both a missing operation and an empty one, since decodeString lets either through.
    if (call.operation.empty()) return ctx.fail("a call needs an \"operation\""), false;
    if (j.contains("target")) {
        GameObject* target = ctx.resolveObject(j["target"]);
        if (!target) return false;
        call.target = Ref<GameObject>(target);
    } else if (call.targetName.empty()) {
        return ctx.fail("call \"" + call.operation + "\" needs a \"target\" or a \"targetName\""), false;
    }
    // With a component named, a misspelt type or operation is caught at load. Without one, the
    // operation is first looked for when the event fires.
    if (!call.component.empty()) {
        const TypeInfo* type = TypeRegistry::global().find(call.component);
        if (!type)
            return ctx.fail("call \"" + call.operation + "\": no component type \"" + call.component + "\""), false;
        if (!type->op(call.operation))
            return ctx.fail(call.component + " has no operation \"" + call.operation + "\""), false;
    }
    return !j.contains("argument") || decodeArgument(j["argument"], call.argument, ctx);
}

void encodeArgument(const Value& v, nlohmann::json& out) {
    if (auto b = std::get_if<bool>(&v))
        out = *b;
    else if (auto i = std::get_if<int>(&v))
        out = *i;
    else if (auto f = std::get_if<float>(&v))
        out = *f;
    else if (auto s = std::get_if<std::string>(&v))
        out = *s;
}

} // namespace

void UiEvent::AddListener(std::function<void()> listener) {
    // Wrapped to ignore the value, so that both kinds of listener fit in one list and run in the
    // order they were added.
    listeners_.push_back([l = std::move(listener)](const Value&) { l(); });
}

void UiEvent::AddListener(std::function<void(float)> listener) {
    listeners_.push_back([l = std::move(listener)](const Value& v) {
        // The listener receives 0 if valueAs leaves f unset.
        float f = 0.0f;
        valueAs(v, f);
        l(f);
    });
}

void UiEvent::Invoke(GameObject& source, std::string_view eventName, const Value& value) const {
    const auto pending = calls; // a call may rebind this very event
    // Copied for the same reason: a listener that calls RemoveAllListeners would otherwise destroy
    // the function that is running and the list being walked.
    const auto listeners = listeners_;
    Ref<GameObject> alive(&source);
    for (const UiCall& call : pending) {
        // A call may destroy the source, and run needs its world for lookups and its name for
        // reports.
        if (!alive) return;
        run(call, source, eventName, value);
    }
    for (const auto& listener : listeners) listener(value);
}

const char* FieldCodec<UiEvent>::typeName() { return "a list of calls"; }

bool FieldCodec<UiEvent>::decode(const nlohmann::json& value, UiEvent& out, FieldContext& ctx) {
    if (!value.is_array()) return ctx.fail("expected a list of calls"), false;
    // Collected apart and moved in at the end, so one bad call leaves the event's earlier calls in
    // place. Listeners added in code are not touched by decoding.
    std::vector<UiCall> calls;
    for (const auto& j : value) {
        UiCall call;
        if (!decodeCall(j, call, ctx)) return false;
        calls.push_back(std::move(call));
    }
    out.calls = std::move(calls);
    return true;
}

// Only the content calls are written, as listeners are functions with no form in JSON.
void FieldCodec<UiEvent>::encode(const UiEvent& in, nlohmann::json& out) {
    out = nlohmann::json::array();
    for (const UiCall& call : in.calls) {
        nlohmann::json j = {{"operation", call.operation}};
        if (call.target) j["target"] = call.target->name();
        if (!call.targetName.empty()) j["targetName"] = call.targetName;
        if (!call.component.empty()) j["component"] = call.component;
        // Tested first because j["argument"] would create a null entry, which decodeArgument
        // refuses.
        if (!std::holds_alternative<std::monostate>(call.argument)) encodeArgument(call.argument, j["argument"]);
        out.push_back(std::move(j));
    }
}

} // namespace vellorin
