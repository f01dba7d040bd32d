// Two passes: first every object and component is made and every id recorded, then fields are decoded, so a
// reference may name an object that appears later in the file. Problems are collected, not thrown one by one,
// so an author sees all of them at once.
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Transform.h"
#include "engine/base/TypeRegistry.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/TemplateLibrary.h"

namespace vellorin {

namespace {

using nlohmann::json;

// Ids of one file, or of one template instance inside it.
struct Scope {
    // These pointers own nothing: the staged list owns the objects, and the objects own their
    // components.
    std::unordered_map<std::string, GameObject*> objects;
    std::unordered_map<std::string, Component*> components;
    // Keyed by the id the instance has in the enclosing file. Each inner scope is held by pointer,
    // so its address stays the same when the map grows or the scope changes owner; pending fields
    // rely on that.
    std::unordered_map<std::string, std::unique_ptr<Scope>> instances;
};

// The field values of one component, waiting for the second pass. `fields` points into the JSON
// document, which must stay alive and unchanged until finish() has run. `scope` is where the ids
// in those values are looked up, which for an override is not the scope the component was made in.
struct PendingFields {
    Component* component;
    const json* fields;
    Scope* scope;
    std::string where;
};

// The keys a written-out object may have; a template instance is allowed "template" and
// "overrides" as well.
const std::vector<std::string> poseKeys = {"id", "name", "tag", "active", "position", "rotation", "scale",
                                           "dontDestroyOnLoad", "components", "children"};

std::string describeObject(const std::string& file, const std::string& name, const std::string& id) {
    return file + ": object \"" + name + "\"" + (id.empty() ? "" : " (id \"" + id + "\")");
}

// Holds the state of one load and is used once: build the roots or a template, then call finish().
// The build steps record a problem and carry on with what is left, so a result may be incomplete
// until finish() has confirmed that there were no problems.
class Builder {
public:
    Builder(World& world, TemplateLibrary& templates) : world_(world), templates_(templates) {}

    void buildRoots(const json& entries, const std::string& file) {
        if (!entries.is_array()) return problem(file + ": field \"objects\": expected a list of objects");
        for (const json& entry : entries) buildEntry(entry, file, root_, nullptr);
    }

    GameObject* buildTemplateRoot(const std::string& name) {
        // The empty file name marks a clone made from code. buildFromTemplate then returns before
        // it reads the entry, so nothing is left pointing to the temporary object passed here.
        return buildFromTemplate(name, json::object(), "", root_, nullptr);
    }

    StagedObjects finish() {
        // Runs even if the first pass found problems, so that the report covers both passes.
        // Decoding adds to the problems, so the check must come after it.
        for (auto& p : pending_) decodeFields(p);
        if (!problems_.empty()) throw ContentError(problems_);
        return std::move(staged_);
    }

    // Returns nothing, which lets the void methods here report and leave in one statement.
    void problem(std::string text) { problems_.push_back(std::move(text)); }

private:
    friend class Resolver;

    // Null means that the entry was refused and the problem already recorded; callers need not
    // report it again.
    GameObject* buildEntry(const json& entry, const std::string& file, Scope& scope, Transform* parent) {
        if (!entry.is_object()) {
            problem(file + ": an object entry must be a JSON object");
            return nullptr;
        }
        if (entry.contains("template")) {
            if (!entry["template"].is_string()) {
                problem(file + ": field \"template\": expected a template name");
                return nullptr;
            }
            return buildFromTemplate(entry["template"].get<std::string>(), entry, file, scope, parent);
        }
        return buildWrittenOut(entry, file, scope, parent);
    }

    GameObject* buildWrittenOut(const json& entry, const std::string& file, Scope& scope, Transform* parent) {
        // The object is made, and its parent set, before the rest, because the pose step asks for
        // the parent to decide whether it is a root.
        GameObject& object = makeObject(entry, "GameObject", parent);
        const std::string where = describeObject(file, object.name(), stringOr(entry, "id", ""));
        checkKeys(entry, poseKeys, where);
        // The object's id is taken before those of its components and children, so if one of them
        // repeats it, the inner one is reported as the duplicate.
        registerId(entry, object, scope, where);
        applyPose(object, entry, where);
        addComponents(object, entry, scope, where);
        addChildren(object, entry, file, scope, where);
        return &object;
    }

    GameObject* buildFromTemplate(const std::string& name, const json& entry, const std::string& file, Scope& scope,
                                  Transform* parent) {
        const std::string where = file.empty() ? "template \"" + name + "\"" : describeObject(file, name, stringOr(entry, "id", ""));
        // The stack holds the templates being expanded right now. If A contains B and B contains
        // A, the stack is A, B when A comes up again, and the recursion ends here. Using one
        // template twice side by side is fine, since it has been popped in between.
        if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
            problem(where + ": template \"" + name + "\" contains itself");
            return nullptr;
        }
        const json* document = templateDocument(name, where);
        if (!document) return nullptr;
        const std::string templateFile = templates_.fileOf(name).string();

        // Each instance gets its own scope, so two instances of one template can use the same ids
        // without clashing.
        auto owned = std::make_unique<Scope>();
        Scope& inner = *owned;
        templateStack_.push_back(name);
        // The template's root goes through buildEntry like any other entry, so it may itself be an
        // instance of another template.
        GameObject* root = buildEntry((*document)["root"], templateFile, inner, parent);
        templateStack_.pop_back();
        // Fields are decoded after the whole file is built, against this scope: it must outlive the pass.
        if (!root || file.empty()) {
            scopes_.push_back(std::move(owned));
            return root; // for a clone the caller names and places it
        }

        std::vector<std::string> keys = poseKeys;
        keys.insert(keys.end(), {"template", "overrides"});
        // From here on problems lie in the file that uses the template, so they are described with
        // that file, and with the instance's name if it has one.
        const std::string instanceWhere = describeObject(file, stringOr(entry, "name", root->name()), stringOr(entry, "id", ""));
        checkKeys(entry, keys, instanceWhere);
        // applyPose only checks the type of the name; setting it is left to the caller.
        if (entry.contains("name") && entry["name"].is_string()) root->setName(entry["name"].get<std::string>());
        // Comes after the template's own pose, so values given on the instance win and those left
        // out keep what the template set.
        applyPose(*root, entry, instanceWhere);
        // The template's fields are already queued, so the overriding fields are decoded after
        // them and replace them. The instance's own components are added later and cannot be the
        // target of an override.
        applyOverrides(inner, entry, scope, instanceWhere);
        // Components and children written on the instance belong to the enclosing file, so their
        // ids go into its scope and not into the template's.
        addComponents(*root, entry, scope, instanceWhere);
        addChildren(*root, entry, file, scope, instanceWhere);
        // Makes the root known outside under the instance's id. Inside the template's scope it
        // keeps the id the template gave it, if there is one.
        registerId(entry, *root, scope, instanceWhere);
        const std::string id = stringOr(entry, "id", "");
        // With an id, the scope can be reached by paths such as "squad/head". Without one, or if
        // the id is taken, it is still kept, because pending fields point to it.
        if (!id.empty() && !scope.instances.contains(id)) scope.instances[id] = std::move(owned);
        else scopes_.push_back(std::move(owned));
        return root;
    }

    const json* templateDocument(const std::string& name, const std::string& where) {
        if (!templates_.exists(name)) {
            problem(where + ": field \"template\": no template named \"" + name + "\"");
            return nullptr;
        }
        try {
            // The result, and later the pending fields, point into the document the library hands
            // out, so that document has to stay in place until finish().
            const json& document = templates_.document(name);
            if (!document.is_object() || !document.contains("root")) {
                problem(templates_.fileOf(name).string() + ": field \"root\": a template needs a root object");
                return nullptr;
            }
            // Only the presence of "root" has been checked; buildEntry checks that it is an
            // object.
            return &document;
        } catch (const ContentError& e) {
            // A template file that cannot be read becomes one more problem in the list, so the
            // rest of the scene is still examined.
            problem(e.what());
            return nullptr;
        }
    }

    GameObject& makeObject(const json& entry, const std::string& defaultName, Transform* parent) {
        auto owned = std::make_unique<GameObject>(world_, stringOr(entry, "name", defaultName));
        GameObject& object = *owned;
        // Only the ownership moves, so `object` and the pointers in scopes stay valid while the
        // list grows. Parents enter the list before their children.
        staged_.objects.push_back(std::move(owned));
        if (parent) object.transform().setParent(parent, false);
        return object;
    }

    // A missing id is allowed; such an object just cannot be referred to.
    void registerId(const json& entry, GameObject& object, Scope& scope, const std::string& where) {
        if (!entry.contains("id")) return;
        if (!entry["id"].is_string() || entry["id"].get<std::string>().empty())
            return problem(where + ": field \"id\": expected a non-empty text");
        const std::string id = entry["id"].get<std::string>();
        // The slash separates the steps of a reference in Resolver::walk, so an id that contains
        // one could not be reached.
        if (id.find('/') != std::string::npos) return problem(where + ": field \"id\": \"/\" is not allowed in an id");
        // Objects and components share one set of ids, since a component reference may name either
        // and would otherwise be ambiguous.
        if (scope.objects.contains(id) || scope.components.contains(id))
            return problem(where + ": field \"id\": duplicate id \"" + id + "\"");
        scope.objects[id] = &object;
    }

    // Shared by written-out objects, instances and overrides. It touches only what the entry
    // mentions, so it can be applied over an earlier pose.
    void applyPose(GameObject& object, const json& entry, const std::string& where) {
        if (entry.contains("tag")) {
            if (entry["tag"].is_string()) object.setTag(entry["tag"].get<std::string>());
            else problem(where + ": field \"tag\": expected a text");
        }
        if (entry.contains("name") && !entry["name"].is_string()) problem(where + ": field \"name\": expected a text");
        readBasic<bool>(entry, "active", where, [&](bool v) { object.setActive(v); });
        readBasic<glm::vec3>(entry, "position", where, [&](glm::vec3 v) { object.transform().setLocalPosition(v); });
        readBasic<glm::quat>(entry, "rotation", where, [&](glm::quat v) { object.transform().setLocalRotation(v); });
        readBasic<glm::vec3>(entry, "scale", where, [&](glm::vec3 v) { object.transform().setLocalScale(v); });
        readBasic<bool>(entry, "dontDestroyOnLoad", where, [&](bool v) {
            // False is the same as leaving the field out.
            if (!v) return;
            if (object.transform().parent()) problem(where + ": field \"dontDestroyOnLoad\": only a root object can survive scene loads");
            else staged_.persistent.push_back(&object);
        });
    }

    template <class T, class Apply>
    void readBasic(const json& entry, const char* key, const std::string& where, Apply apply);

    void addComponents(GameObject& object, const json& entry, Scope& scope, const std::string& where) {
        if (!entry.contains("components")) return;
        const json& list = entry["components"];
        if (!list.is_array()) return problem(where + ": field \"components\": expected a list of components");
        // Components are added in the order of the list, which decides which one is found first
        // when a reference or an override matches by kind.
        for (const json& spec : list) addComponent(object, spec, scope, where);
    }

    void addComponent(GameObject& object, const json& spec, Scope& scope, const std::string& where) {
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
            return problem(where + ": field \"components\": each component needs a \"type\"");
        const std::string typeName = spec["type"].get<std::string>();
        const std::string componentWhere = where + ": component \"" + typeName + "\"";
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        // Without a type nothing can be made, so the rest of this component's entry goes
        // unchecked; the components after it are still read.
        if (!type) return problem(componentWhere + ": unknown component type");
        checkKeys(spec, {"type", "id", "enabled", "fields"}, componentWhere);
        // The component starts with its defaults; its field values are set only in the second
        // pass.
        Component& component = object.addComponent(*type);
        if (spec.contains("id")) registerComponentId(spec["id"], component, scope, componentWhere);
        applyComponentSettings(component, spec, scope, componentWhere);
    }

    void registerComponentId(const json& id, Component& component, Scope& scope, const std::string& where) {
        if (!id.is_string() || id.get<std::string>().empty()) return problem(where + ": field \"id\": expected a non-empty text");
        const std::string text = id.get<std::string>();
        if (scope.objects.contains(text) || scope.components.contains(text))
            return problem(where + ": field \"id\": duplicate id \"" + text + "\"");
        scope.components[text] = &component;
    }

    void applyComponentSettings(Component& component, const json& spec, Scope& scope, const std::string& where) {
        // The switch needs no references, so it is set at once, while the fields wait until the
        // ids of the whole file are known.
        readBasic<bool>(spec, "enabled", where, [&](bool v) { component.setEnabled(v); });
        if (!spec.contains("fields")) return;
        if (!spec["fields"].is_object()) return problem(where + ": field \"fields\": expected an object of field values");
        // The order of this queue is the order of decoding: when a component is queued twice, the
        // later values are written over the earlier ones, field by field.
        pending_.push_back({&component, &spec["fields"], &scope, where});
    }

    void addChildren(GameObject& object, const json& entry, const std::string& file, Scope& scope, const std::string& where) {
        if (!entry.contains("children")) return;
        if (!entry["children"].is_array()) return problem(where + ": field \"children\": expected a list of objects");
        // Children use the same scope as their parent, so ids must be unique over the whole file
        // and not just among siblings.
        for (const json& child : entry["children"]) buildEntry(child, file, scope, &object.transform());
    }

    void applyOverrides(Scope& inner, const json& entry, Scope& outer, const std::string& where) {
        if (!entry.contains("overrides")) return;
        const json& overrides = entry["overrides"];
        if (!overrides.is_object()) return problem(where + ": field \"overrides\": expected an object keyed by ids");
        for (const auto& [id, change] : overrides.items()) {
            const std::string overrideWhere = where + ": override \"" + id + "\"";
            // The key is a plain id in the template's own scope. It is not split at slashes, so
            // objects of an instance nested inside the template cannot be overridden from here.
            auto found = inner.objects.find(id);
            if (found == inner.objects.end()) {
                problem(overrideWhere + ": the template has no object with that id");
                continue;
            }
            if (!change.is_object()) {
                problem(overrideWhere + ": expected an object");
                continue;
            }
            // Narrower than the keys of a full object: an override changes what the template made
            // and cannot give it an id, new children or survival across scene loads.
            checkKeys(change, {"name", "tag", "active", "position", "rotation", "scale", "components"}, overrideWhere);
            if (change.contains("name") && change["name"].is_string()) found->second->setName(change["name"].get<std::string>());
            applyPose(*found->second, change, overrideWhere);
            overrideComponents(*found->second, change, inner, outer, overrideWhere);
        }
    }

    void overrideComponents(GameObject& object, const json& change, Scope& inner, Scope& outer, const std::string& where) {
        if (!change.contains("components")) return;
        // On an override this is an object keyed by component, not a list, because it changes
        // existing components and never adds one.
        if (!change["components"].is_object())
            return problem(where + ": field \"components\": expected an object keyed by component type or id");
        for (const auto& [key, spec] : change["components"].items()) {
            const std::string componentWhere = where + ": component \"" + key + "\"";
            Component* target = componentOf(object, key, inner);
            if (!target) {
                problem(componentWhere + ": the object has no such component");
                continue;
            }
            if (!spec.is_object()) {
                problem(componentWhere + ": expected an object");
                continue;
            }
            checkKeys(spec, {"enabled", "fields"}, componentWhere);
            // Values written in the scene refer to the scene's ids.
            applyComponentSettings(*target, spec, outer, componentWhere);
        }
    }

    static Component* componentOf(GameObject& object, const std::string& key, Scope& scope) {
        // An id comes first, but only if that component sits on this object. Otherwise the key is
        // taken as a type name and the first match is used, so the second of two components of one
        // type can be reached only by its id.
        if (auto it = scope.components.find(key); it != scope.components.end() && &it->second->gameObject() == &object)
            return it->second;
        for (const auto& c : object.components())
            if (c->type().name == key) return c.get();
        return nullptr;
    }

    // Reports every unknown key and stops nothing, so a misspelt field does not hide other
    // problems. The entry must already be known to be an object.
    void checkKeys(const json& entry, const std::vector<std::string>& allowed, const std::string& where) {
        for (const auto& [key, value] : entry.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                problem(where + ": unknown field \"" + key + "\"");
    }

    // A value of the wrong type gives the fallback without a message; reporting it is left to
    // registerId for ids and to applyPose for names.
    static std::string stringOr(const json& entry, const char* key, const std::string& fallback) {
        if (entry.is_object() && entry.contains(key) && entry[key].is_string()) return entry[key].get<std::string>();
        return fallback;
    }

    void decodeFields(PendingFields& p);

    World& world_;
    TemplateLibrary& templates_;
    // Pending fields hold its address, so the builder must not be moved or copied between the two
    // passes.
    Scope root_;
    std::vector<std::unique_ptr<Scope>> scopes_; // template scopes no id leads to
    // Names of the templates now being expanded, outermost first; empty again once a build is
    // done.
    std::vector<std::string> templateStack_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> problems_;
    // Owns everything built so far. If finish() throws, the objects are destroyed together with
    // the builder.
    StagedObjects staged_;
};

// Reads a pose or switch value through the same codecs as component fields.
class BasicContext : public FieldContext {
public:
    BasicContext(Builder& builder, World& world, std::string where) : builder_(builder), world_(world), where_(std::move(where)) {}
    // Goes into the builder's list with the place in front, so a bad pose value does not end the
    // load.
    void fail(std::string message) override { builder_.problem(where_ + ": " + message); }
    // Pose and switch values hold no references, so nothing is looked up here or in the next two
    // methods.
    GameObject* resolveObject(const json&) override { return nullptr; }
    Component* resolveComponent(const json&, bool (*)(Component*), std::string_view) override { return nullptr; }
    bool hasTemplate(std::string_view) override { return false; }
    World& world() override { return world_; }

private:
    Builder& builder_;
    World& world_;
    std::string where_;
};

// Defined outside the class because it needs BasicContext, which itself calls into the finished
// Builder.
template <class T, class Apply>
void Builder::readBasic(const json& entry, const char* key, const std::string& where, Apply apply) {
    if (!entry.contains(key)) return;
    BasicContext ctx(*this, world_, where + ": field \"" + key + "\"");
    T value{};
    // The setter runs only after a successful decode, so a bad value leaves the object as it was;
    // the codec has the context to report through.
    if (FieldCodec<T>::decode(entry[key], value, ctx)) apply(value);
}

// Resolves the references of one component's fields against the ids of its file.
class Resolver : public FieldContext {
public:
    // Made for one field at a time, so that a message can name it. It keeps references to the
    // builder and the pending entry and must not outlive either.
    Resolver(Builder& builder, PendingFields& pending, std::string field)
        : builder_(builder), pending_(pending), field_(std::move(field)) {}

    void fail(std::string message) override {
        builder_.problem(pending_.where + ": field \"" + field_ + "\": " + message);
    }

    GameObject* resolveObject(const json& value) override {
        // The comma reports the problem first and then returns null.
        if (!value.is_string()) return fail("expected an object id"), nullptr;
        auto [scope, id] = walk(value.get<std::string>());
        // The scope is null if a step of the path names no instance; that gives the same message
        // as an unknown id.
        if (scope)
            if (auto it = scope->objects.find(id); it != scope->objects.end()) return it->second;
        return fail("no object with id \"" + value.get<std::string>() + "\""), nullptr;
    }

    // Looks for a component with that id first, then for an object, from which it takes the first
    // component that `accepts` agrees to. So a field can name the object "door" and get its
    // matching component without that component having an id.
    Component* resolveComponent(const json& value, bool (*accepts)(Component*), std::string_view typeName) override {
        if (!value.is_string()) return fail(std::string("expected the id of a ") + std::string(typeName)), nullptr;
        const std::string text = value.get<std::string>();
        auto [scope, id] = walk(text);
        if (scope) {
            if (auto it = scope->components.find(id); it != scope->components.end()) {
                if (accepts(it->second)) return it->second;
                // A component id of the wrong kind is an error at once; the search does not go on
                // to objects, as an id is never both.
                return fail("component \"" + text + "\" is a " + it->second->type().name + ", not the kind this field takes"), nullptr;
            }
            if (auto it = scope->objects.find(id); it != scope->objects.end()) {
                for (const auto& c : it->second->components())
                    if (accepts(c.get())) return c.get();
                return fail("object \"" + text + "\" has no component of the kind this field takes"), nullptr;
            }
        }
        return fail("no object or component with id \"" + text + "\""), nullptr;
    }

    bool hasTemplate(std::string_view name) override { return builder_.templates_.exists(name); }
    World& world() override { return builder_.world_; }

private:
    // "squad/head" steps into the instance "squad" and names "head" there.
    std::pair<Scope*, std::string> walk(const std::string& path) {
        // Starts in the scope the values were written for. For "squad/head" the loop finds the
        // slash at 5, enters the instance "squad" and continues at 6; no slash follows, so "head"
        // is the id to look up there. A path without a slash stays in the starting scope.
        Scope* scope = pending_.scope;
        std::size_t start = 0;
        for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
            auto it = scope->instances.find(path.substr(start, slash - start));
            // A null scope tells the caller that this step names no instance; an object that is
            // not an instance cannot be stepped into either.
            if (it == scope->instances.end()) return {nullptr, ""};
            scope = it->second.get();
        }
        return {scope, path.substr(start)};
    }

    Builder& builder_;
    PendingFields& pending_;
    std::string field_;
};

void Builder::decodeFields(PendingFields& p) {
    const TypeInfo& type = p.component->type();
    for (const auto& [name, value] : p.fields->items()) {
        const FieldInfo* field = type.field(name);
        // The field names can be checked only here, against the component's registered type; one
        // unknown name does not keep the other fields from being decoded.
        if (!field) {
            problem(p.where + ": unknown field \"" + name + "\"");
            continue;
        }
        Resolver resolver(*this, p, name);
        // The outcome is not tested, because failures reported through the resolver are added to
        // the builder's problems, which finish() checks.
        field->decode(*p.component, value, resolver);
    }
}

} // namespace

StagedObjects SceneLoader::buildScene(const json& document, const std::string& file) {
    Builder builder(world_, templates_);
    // Without an object there is nothing to go through, so this is thrown at once instead of being
    // collected.
    if (!document.is_object()) throw ContentError(file + ": a scene file must be a JSON object");
    for (const auto& [key, value] : document.items())
        if (key != "scene" && key != "objects") builder.problem(file + ": unknown field \"" + key + "\"");
    if (!document.contains("objects")) throw ContentError(file + ": field \"objects\": missing");
    builder.buildRoots(document["objects"], file);
    // The document is still alive here, as the pending fields need; the second pass ends before
    // the caller gets its objects.
    return builder.finish();
}

StagedObjects SceneLoader::buildTemplate(const std::string& templateName) {
    Builder builder(world_, templates_);
    // The returned root needs no check: each path that gives null has recorded a problem, and
    // finish() then throws.
    builder.buildTemplateRoot(templateName);
    return builder.finish();
}

} // namespace vellorin
