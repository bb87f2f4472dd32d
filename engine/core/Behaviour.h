#pragma once
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include <string_view>
#include <vector>

namespace engine {

class Collider;
struct Collision;

// A script attached to an entity. Hooks run in the frame's order (engine/README.md); routines
// started here stop when the entity is deactivated or destroyed.
class Behaviour : public Component {
public:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGui() {}

    // Calls the method the declaration binds to `method` (`f.Method` in Fields), as delayed
    // calls and button actions do. False when nothing is bound to that name.
    bool CallMethod(std::string_view method);
    bool HasMethod(std::string_view method);

    // Runs the routine at once up to its first wait. An inactive entity starts nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls CallMethod(method) after `delay` seconds of game time.
    void Invoke(std::string method, float delay);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    bool started() const { return _started; }

private:
    friend class Runtime;
    friend class Entity;
    bool _started = false;
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

}  // namespace engine
