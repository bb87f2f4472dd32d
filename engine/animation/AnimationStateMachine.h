#pragma once
#include "engine/animation/AnimationClip.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationController;

struct AnimationCondition {
    enum class Kind { Trigger, Bool, Integer, FloatAbove, FloatBelow };
    Kind kind = Kind::Trigger;
    std::string parameter;
    float value = 0;  // the bool (0/1) or integer to equal, or the float bound
};

struct AnimationTransition {
    std::string from;  // a state, or "*" for any state
    std::string to;
    std::vector<AnimationCondition> when;  // all must hold; triggers among them are consumed
    float fade = -1;                       // cross-fade seconds; below 0: the machine's default
    int fromState = -1, toState = -1;      // indices of `from` (-1 for any) and `to`
    bool hasTrigger = false;
};

struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none: the resting pose
    float speed = 1;
    std::string then;  // entered when the clip has played to its end (a clip-less state at once)
    int thenState = -1;
};

// The states of one kind of animation controller, engine::Load<AnimationStateMachine>(name), as
// data in assets/animations/states/NAME.json, read once a run:
//   {"start": "Idle", "fade": 0.1, "unscaledTime": false,
//    "states": [{"name": "Idle", "clip": "CharacterIdle"},
//               {"name": "Hit", "clip": "CharacterHitRight", "then": "Idle"}],
//    "transitions": [{"from": "*", "to": "Hit", "when": [{"trigger": "Hit right"}]},
//                    {"from": "Idle", "to": "Walk", "when": [{"bool": "Moving", "is": true}]}]}
// Conditions: {"trigger": T}, {"bool": B, "is": true|false}, {"int": I, "is": N},
// {"float": F, "above": X} or {"float": F, "below": X}. With "unscaledTime" the machine runs on
// real time, so it still moves while the game is paused.
class AnimationStateMachine {
public:
    std::string name;
    std::string start;
    float fade = 0.1f;
    bool unscaledTime = false;
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::vector<std::vector<int>> transitionsFrom;  // per state: the transitions that may leave it, in order

    // The machine in `text`, or the reason naming `source` and the bad member. Clips are
    // loaded by name as the states name them; a clip that cannot be loaded fails the machine.
    static Result<std::shared_ptr<AnimationStateMachine>> Parse(std::string_view text, const std::string& source);

    int Find(const std::string& state) const;  // -1 when there is none
    // The first transition out of `state` whose conditions hold for `controller`, or nullptr. A
    // transition from any state into the current one needs a trigger (it restarts the state).
    const AnimationTransition* Choose(int state, const AnimationController& controller) const;
};

template <>
struct AssetFile<AnimationStateMachine> {
    static constexpr const char* kind = "animation states";
    static constexpr bool forTheRun = true;
    static Result<std::shared_ptr<AnimationStateMachine>> Read(const std::string& name);
};

}  // namespace engine
