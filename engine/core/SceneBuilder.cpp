/*
 * Turns scene and template JSON into entities in two passes. BuildEntity makes the tree and its
 * components and queues each component with its data; FillFields then reads the fields, when every
 * entity a reference may name exists. Both throw BuildError, which the public entry points turn
 * into a Failure. Nothing here calls Runtime::Activate, so a caller receives a tree that has yet
 * to be woken.
 */
#include "engine/core/SceneBuilder.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldError.h"
#include "engine/core/JsonFieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// An error with its place in the data; caught once at the top and turned into one message.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Where(const std::string& file, const Entity* e) {
    return file + ": entity '" + (e ? e->Path() : std::string("?")) + "'";
}

// Starts from the current values, so on a template instance whatever a Visit leaves alone is
// written back as the template had it. All three are read before any is set, and a FieldError is
// rethrown as BuildError because the entry points catch only that.
void ReadTransform(const nlohmann::json& data, Entity& e, const std::string& file) {
    JsonFieldReader r(data, true);
    glm::vec3 p = e.transform().localPosition(), s = e.transform().localScale();
    glm::quat q = e.transform().localRotation();
    try {
        r.Visit("position", p);
        r.Visit("rotation", q);
        r.Visit("scale", s);
    } catch (const FieldError& err) {
        throw BuildError(Where(file, &e) + ": " + err.what());
    }
    e.transform().SetLocalPosition(p);
    e.transform().SetLocalRotation(q);
    e.transform().SetLocalScale(s);
}

}  // namespace

// One component waiting for its fields. `data` points into the parsed JSON, which must therefore
// outlive the FillFields pass; `component` stays valid while entities are added because each
// component is held by its own unique_ptr.
struct SceneBuilder::Pending {
    Component* component;
    const nlohmann::json* data;
    Entity* contextRoot;  // the template root that paths are relative to; nullptr for the scene
    std::string file;
};

Entity& SceneBuilder::BuildEntity(const nlohmann::json& data, Scene& scene, Transform* parent, Entity* context,
                                  bool selfIsContext, const std::string& file, std::vector<Pending>& pending, int depth) {
    // Only a template inside a template raises the depth; children pass it on unchanged. A
    // template that includes itself goes 0, 1, 2 and so on, and stops here at 33.
    if (depth > 32) throw BuildError(file + ": templates nest too deeply (a template includes itself?)");
    if (!data.is_object()) throw BuildError(file + ": an entity must be a JSON object, found " + data.dump());

    Entity* e = nullptr;
    bool instance = data.contains("template");
    if (instance) {
        const auto& t = data["template"];
        if (!t.is_string()) throw BuildError(file + ": \"template\" must be a name, found " + t.dump());
        auto found = _runtime.TemplateData(t.get<std::string>());
        if (!found) throw BuildError(file + ": " + found.error());
        const nlohmann::json* templ = found.value();
        // The template's own references are relative to its root; this entry's overrides are not.
        e = &BuildEntity(*templ, scene, parent, nullptr, true, Assets::TemplatePath(t.get<std::string>()), pending, depth + 1);
    } else {
        e = &scene.Add(std::make_unique<Entity>("Entity"));
        // Linked in both directions before the name and components are read, so the entity already
        // has its place in the tree when its own children are built below it.
        if (parent) {
            e->transform()._parent = parent;
            parent->_children.push_back(&e->transform());
        }
        // From here down, paths in this template start at its root. An instance entry skips this
        // and keeps the caller's context, for its overrides and its extra children alike.
        if (selfIsContext) context = e;
    }

    if (auto n = data.find("name"); n != data.end()) {
        if (!n->is_string()) throw BuildError(Where(file, e) + ": \"name\" must be text");
        e->name = n->get<std::string>();
    }
    if (auto tag = data.find("tag"); tag != data.end()) {
        if (!tag->is_string()) throw BuildError(Where(file, e) + ": \"tag\" must be text");
        e->tag = tag->get<std::string>();
    }
    if (auto a = data.find("active"); a != data.end()) {
        if (!a->is_boolean()) throw BuildError(Where(file, e) + ": \"active\" must be true or false");
        e->_activeSelf = a->get<bool>();
    }
    ReadTransform(data, *e, file);

    if (auto comps = data.find("components"); comps != data.end()) {
        if (!comps->is_array()) throw BuildError(Where(file, e) + ": \"components\" must be an array");
        for (const auto& c : *comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw BuildError(Where(file, e) + ": a component needs a \"type\" name");
            std::string typeName = c["type"].get<std::string>();
            Component* target = nullptr;
            // A plain entity skips the search, so listing a type twice gives it two components. On
            // an instance the second entry finds the same first component again and overrides it
            // once more.
            if (instance) {
                // On a template instance, a listed type overrides the fields of the first
                // component of that type, or adds one.
                for (auto& existing : e->components())
                    if (existing->TypeName() == typeName) {
                        target = existing.get();
                        break;
                    }
            }
            if (!target) {
                auto made = TypeRegistry::Instance().Create(typeName);
                if (!made) throw BuildError(Where(file, e) + ": unknown component type '" + typeName + "'");
                made->_entity = e;
                e->_components.push_back(std::move(made));
                target = e->_components.back().get();
            }
            if (auto en = c.find("enabled"); en != c.end()) {
                if (!en->is_boolean()) throw BuildError(Where(file, e) + ": " + typeName + ": \"enabled\" must be true or false");
                target->_enabled = en->get<bool>();
            }
            // Queued for overrides too: the template's own entry went in during the recursive call
            // above, so this one comes later and its values win.
            pending.push_back({target, &c, context, file});
        }
    }
    if (auto kids = data.find("children"); kids != data.end()) {
        if (!kids->is_array()) throw BuildError(Where(file, e) + ": \"children\" must be an array");
        for (const auto& k : *kids) BuildEntity(k, scene, &e->transform(), context, false, file, pending, depth);
    }
    return *e;
}

// Works through the queue in order, which is what lets an instance's overrides replace the
// template's values. Bad field data throws, while a member no field asked for only logs a warning.
void SceneBuilder::FillFields(std::vector<Pending>& pending, Scene& scene) {
    for (Pending& p : pending) {
        Entity* context = p.contextRoot;
        // Accepts a path, or an object such as {"entity": "Court/Net", "index": 1}, where a
        // missing or non-integer index counts as 0. Other shapes and paths that lead nowhere give
        // nullptr.
        auto resolve = [&](const nlohmann::json& value, RefField& field) -> Object* {
            std::string path;
            int index = 0;
            if (value.is_string()) path = value.get<std::string>();
            else if (value.is_object() && value.contains("entity") && value["entity"].is_string()) {
                path = value["entity"].get<std::string>();
                if (value.contains("index") && value["index"].is_number_integer()) index = value["index"].get<int>();
            } else return nullptr;
            Entity* target = nullptr;
            if (context) {
                // An empty path or "." means the template root itself. With a context there is no
                // fallback to the scene, so a template's own references cannot reach outside its
                // tree.
                if (path.empty() || path == ".") target = context;
                else if (Transform* t = context->transform().Find(path)) target = &t->entity();
            } else {
                target = scene.Find(path);
                if (!target) target = _runtime.FindEntity(path);  // entities kept across loads
            }
            return target ? field.resolve(*target, index) : nullptr;
        };
        JsonFieldReader reader(*p.data, true, resolve);
        try {
            p.component->Fields(reader);
        } catch (const FieldError& err) {
            throw BuildError(Where(p.file, &p.component->entity()) + ": " + p.component->TypeName() + ": " + err.what());
        }
        // "type" and "enabled" were already used by BuildEntity, so they are not reported.
        for (const std::string& unknown : reader.UnvisitedMembers())
            if (unknown != "type" && unknown != "enabled")
                Log::Warning(Where(p.file, &p.component->entity()) + ": " + p.component->TypeName() + " has no field '" +
                             unknown + "'");
    }
    // Once every reference is set, so a name is checked against the component it points at.
    for (Pending& p : pending)
        for (const std::string& name : p.component->UnboundNames())
            Log::Warning(Where(p.file, &p.component->entity()) + ": " + p.component->TypeName() + ": " + name);
}

Result<std::unique_ptr<Scene>> SceneBuilder::BuildScene(const std::string& name, int buildIndex) {
    std::string file = Assets::ScenePath(name);
    auto data = _runtime.SceneData(file);
    if (!data) return Failure{data.error()};
    return BuildScene(**data, name, buildIndex, file);
}

// The scene is owned locally until the end, so a failure discards everything built so far.
Result<std::unique_ptr<Scene>> SceneBuilder::BuildScene(const nlohmann::json& data, const std::string& name, int buildIndex,
                                                        const std::string& file) {
    auto scene = std::make_unique<Scene>(name, buildIndex);
    try {
        // On a value that is not an object, find gives end() instead of throwing, so the type can
        // be checked afterwards.
        auto entities = data.find("entities");
        if (!data.is_object() || entities == data.end() || !entities->is_array())
            throw BuildError(file + ": a scene is an object with an \"entities\" array");
        std::vector<Pending> pending;
        for (const auto& e : *entities) BuildEntity(e, *scene, nullptr, nullptr, false, file, pending, 0);
        FillFields(pending, *scene);
    } catch (const BuildError& e) {
        return Failure{e.what()};
    }
    return scene;
}

// Entities move over from the front one at a time, which keeps their creation order behind those
// `scene` already holds.
Result<Entity*> SceneBuilder::BuildTemplate(const std::string& name, Scene& scene) {
    auto found = _runtime.TemplateData(name);
    if (!found) return Failure{found.error()};
    const nlohmann::json* data = found.value();
    // Built into a scratch scene first so a failure leaves `scene` untouched.
    Scene scratch(scene.name(), scene.buildIndex());
    Entity* root = nullptr;
    try {
        std::vector<Pending> pending;
        root = &BuildEntity(*data, scratch, nullptr, nullptr, true, Assets::TemplatePath(name), pending, 0);
        FillFields(pending, scratch);
    } catch (const BuildError& e) {
        return Failure{e.what()};
    }
    while (!scratch.entities().empty()) scene.Add(scratch.Remove(*scratch.entities().front()));
    // The move changed the owner and not the address, so `root` is still valid.
    return root;
}

}  // namespace engine
