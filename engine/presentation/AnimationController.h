#pragma once
#include "engine/core/Component.h"
#include <map>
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

// The animation state machine of an entity, as data: named triggers and bool, integer and
// float parameters, plus playback speed. It records every call so tests and the renderer can
// read what the game asked for. A trigger stays pending until the state machine that plays it
// consumes it, or ResetTrigger clears it.
class AnimationController : public Component {
public:
    float speed = 1;

    void Fields(FieldVisitor& f) override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerPending(const std::string& name) const;
    // Takes a pending trigger (the renderer's state machine does this when it plays it).
    bool ConsumeTrigger(const std::string& name);

    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name) const;      // false when never set
    int GetInteger(const std::string& name) const;    // 0 when never set
    float GetFloat(const std::string& name) const;    // 0 when never set

    const std::vector<AnimationEvent>& history() const { return _history; }
    // How many times the trigger was set since the history was last cleared.
    int TriggerCount(const std::string& name) const;
    void ClearHistory() { _history.clear(); }

private:
    std::map<std::string, bool> _pendingTriggers;
    std::map<std::string, bool> _bools;
    std::map<std::string, int> _ints;
    std::map<std::string, float> _floats;
    std::vector<AnimationEvent> _history;
};

} // namespace engine
