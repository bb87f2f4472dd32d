/*
 * Stores the triggers and parameters game code sets for an animation state machine and logs those
 * calls. Setters write the value and append to the history; the change count tells the state
 * machine whether its transitions need another look. Triggers wait in a map until they are
 * consumed or reset, and clearing the history leaves them pending.
 */
#include "engine/presentation/AnimationController.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

void AnimationController::Fields(FieldVisitor& f) {
    f.Type("AnimationController");
    f("speed", speed);
    f("states", states);
}

void AnimationController::SetTrigger(const std::string& name) {
    // Setting a pending trigger again leaves one to consume, but counts as a change and adds a
    // second history entry.
    ++_changes;
    _pendingTriggers[name] = true;
    _history.push_back({AnimationEvent::Kind::Trigger, name, 1});
}

void AnimationController::ResetTrigger(const std::string& name) {
    ++_changes;
    _pendingTriggers.erase(name);
    _history.push_back({AnimationEvent::Kind::ResetTrigger, name, 0});
}

bool AnimationController::IsTriggerPending(const std::string& name) const { return _pendingTriggers.count(name) != 0; }

bool AnimationController::ConsumeTrigger(const std::string& name) {
    // erase returns how many keys it removed, so taking a trigger that is not pending changes
    // nothing.
    if (_pendingTriggers.erase(name) == 0) return false;
    ++_changes;
    return true;
}

// A parameter set to the value it holds changes no transition: the history hears it, the
// change count does not.
template <class Map, class V>
void AnimationController::Set(Map& values, const std::string& name, V value) {
    // A first set counts as a change even when the value is 0 or false, the same as an unset name
    // reads.
    auto [it, fresh] = values.try_emplace(name, value);
    if (!fresh && it->second == value) return;
    it->second = value;
    ++_changes;
}

void AnimationController::SetBool(const std::string& name, bool value) {
    Set(_bools, name, value);
    _history.push_back({AnimationEvent::Kind::Bool, name, value ? 1.0f : 0.0f});
}

void AnimationController::SetInteger(const std::string& name, int value) {
    Set(_ints, name, value);
    // The history holds floats, so an integer beyond 2^24 may be rounded there; _ints keeps it
    // exact.
    _history.push_back({AnimationEvent::Kind::Integer, name, float(value)});
}

void AnimationController::SetFloat(const std::string& name, float value) {
    Set(_floats, name, value);
    _history.push_back({AnimationEvent::Kind::Float, name, value});
}

bool AnimationController::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

int AnimationController::GetInteger(const std::string& name) const {
    auto it = _ints.find(name);
    return it == _ints.end() ? 0 : it->second;
}

float AnimationController::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

int AnimationController::TriggerCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : _history)
        if (e.kind == AnimationEvent::Kind::Trigger && e.name == name) ++n;
    return n;
}

}  // namespace engine
