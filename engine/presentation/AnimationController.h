#pragma once
#include "engine/core/Component.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a behaviour told an animation controller, in order.
struct AnimationEvent {
    enum class Kind { Trigger, ResetTrigger, Bool, Integer, Float };
    Kind kind;
    std::string name;
    float value = 0;  // the bool (0/1), integer or float set; 1 for a trigger, 0 for a reset
};

struct AnimationPlayback;  // kept by the animation system (engine/animation)

// The animation state machine of an entity, as data: named triggers and bool, integer and
// float parameters, plus playback speed. It records every call so tests and the renderer can
// read what the game asked for. `states` names its states and clips
// (assets/animations/states/NAME.json); the animation system plays them every frame and
// consumes a pending trigger when a transition takes it. A trigger stays pending until then,
// or until ResetTrigger clears it.
class AnimationController : public Component {
public:
    float speed = 1;
    std::string states;  // empty: the controller only records

    // The state playing now and how long it has played (seconds of its own clock); empty
    // before the first frame and for a controller without states.
    const std::string& currentState() const { return _currentState; }
    float stateTime() const { return _stateTime; }
    void SetCurrentState(const std::string& name, float time) { _currentState = name, _stateTime = time; }
    std::shared_ptr<AnimationPlayback> playback;

    void Fields(FieldVisitor& f) override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerPending(const std::string& name) const;
    // Takes a pending trigger (the renderer's state machine does this when it plays it).
    bool ConsumeTrigger(const std::string& name);

    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name) const;    // false when never set
    int GetInteger(const std::string& name) const;  // 0 when never set
    float GetFloat(const std::string& name) const;  // 0 when never set

    // Counts the changes to triggers and parameters: while it stands still, the transitions
    // that the state machine may take cannot have changed either.
    uint64_t changes() const { return _changes; }

    const std::vector<AnimationEvent>& history() const { return _history; }
    // How many times the trigger was set since the history was last cleared.
    int TriggerCount(const std::string& name) const;
    void ClearHistory() { _history.clear(); }

private:
    template <class Map, class V>
    void Set(Map& values, const std::string& name, V value);
    std::map<std::string, bool> _pendingTriggers;
    std::map<std::string, bool> _bools;
    std::map<std::string, int> _ints;
    std::map<std::string, float> _floats;
    std::vector<AnimationEvent> _history;
    std::string _currentState;
    float _stateTime = 0;
    uint64_t _changes = 0;
};

}  // namespace engine
