#pragma once
#include "engine/core/Object.h"
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Entity;
class Transform;
class FieldVisitor;

// Anything attached to an entity. Behaviours add the game hooks; engine components (bodies,
// colliders, renderers) use only the lifecycle ones.
class Component : public Object {
public:
    ~Component() override = default;

    Entity& entity() const { return *_entity; }
    Transform& transform() const;

    // The declaration: type name, scene-set fields in declaration order, methods callable by name.
    virtual void Fields(FieldVisitor& f) {}
    // Names in this component's data that no declaration binds (a button action naming a method
    // its target does not have); the scene loader warns about each.
    virtual std::vector<std::string> UnboundNames() { return {}; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its entity active in the hierarchy.
    inline bool isActiveAndEnabled() const;  // in Entity.h: asked of every behaviour twice a frame

    // The name the type registry knows this type by.
    const std::string& TypeName() const;

private:
    friend class Entity;
    friend class Runtime;
    friend class SceneBuilder;
    Entity* _entity = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable delivered, OnDisable owed
    bool _destroyed = false;
    bool _registered = false;  // in the runtime's index by type
    uint64_t _sequence = 0;    // creation order across the runtime
};

}  // namespace engine
