/*
 * Delivers the hooks owed when a component is switched on or off, using the flags it shares with
 * Entity to keep OnEnable and OnDisable paired.
 */
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Transform& Component::transform() const { return _entity->transform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_entity || !_entity->live() || _destroyed || !_entity->activeInHierarchy()) return;
    if (enabled) {
        if (!_awoken) {
            _awoken = true;
            Awake();
        }
        // Awake may itself call SetEnabled, so the flags are read again here.
        if (_enabled && !_enabledCalled) {
            _enabledCalled = true;
            OnEnable();
        }
    } else if (_enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

const std::string& Component::TypeName() const { return TypeRegistry::Instance().NameOf(typeid(*this)); }

}  // namespace engine
