/*
 * Loads animation state machines from JSON and picks the transition a controller should take.
 * Parse reads the states first, then resolves the names that refer to them into indices, and
 * finally builds a list of candidate transitions for each state. Choose walks the list of the
 * current state and tests each transition's conditions against the controller's parameters. It
 * only reports its choice; switching states is up to the caller. Any bad member or unloadable clip
 * fails the whole machine, so a parsed one holds no unresolved state names.
 */
#include "engine/animation/AnimationStateMachine.h"
#include "engine/core/Assets.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Printable.h"
#include "engine/presentation/AnimationController.h"
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Tests one condition against the controller's current parameters. The controller is const here,
// so a pending trigger is only looked at, not cleared.
bool Holds(const AnimationCondition& c, const AnimationController& a) {
    using Kind = AnimationCondition::Kind;
    switch (c.kind) {
    case Kind::Trigger: return a.IsTriggerPending(c.parameter);
    // ReadCondition stores true as 1 and false as 0 in the shared float field.
    case Kind::Bool: return a.GetBool(c.parameter) == (c.value != 0);
    case Kind::Integer: return a.GetInteger(c.parameter) == int(c.value);
    // Both float comparisons are strict: a parameter exactly at the threshold is neither above nor
    // below it.
    case Kind::FloatAbove: return a.GetFloat(c.parameter) > c.value;
    case Kind::FloatBelow: return a.GetFloat(c.parameter) < c.value;
    }
    return false;
}

// One condition object; empty text when it is well formed, else what is wrong.
std::string ReadCondition(const nlohmann::json& j, AnimationCondition& c) {
    using Kind = AnimationCondition::Kind;
    if (!j.is_object()) return "is not an object";
    // The kinds are tried in the order trigger, bool, int, float, so an object naming several
    // counts as the first of these and the others are ignored.
    auto text = [&](const char* key) { return j.contains(key) && j[key].is_string(); };
    if (text("trigger")) {
        c.kind = Kind::Trigger;
        c.parameter = j["trigger"].get<std::string>();
    } else if (text("bool")) {
        if (!j.contains("is") || !j["is"].is_boolean()) return "needs \"is\": true or false";
        c.kind = Kind::Bool;
        c.parameter = j["bool"].get<std::string>();
        c.value = j["is"].get<bool>() ? 1.0f : 0.0f;
    } else if (text("int")) {
        if (!j.contains("is") || !j["is"].is_number_integer()) return "needs \"is\": a whole number";
        c.kind = Kind::Integer;
        c.parameter = j["int"].get<std::string>();
        c.value = float(j["is"].get<int>());
    } else if (text("float")) {
        c.parameter = j["float"].get<std::string>();
        // One condition holds one bound, and "above" wins if both are given. A range takes two
        // entries in the "when" list, one above 0.2 and one below 0.8 for example.
        if (j.contains("above") && j["above"].is_number()) {
            c.kind = Kind::FloatAbove;
            c.value = j["above"].get<float>();
        } else if (j.contains("below") && j["below"].is_number()) {
            c.kind = Kind::FloatBelow;
            c.value = j["below"].get<float>();
        } else {
            return "needs \"above\" or \"below\": a number";
        }
    } else {
        return "names no trigger, bool, int or float";
    }
    return {};
}

}  // namespace

// Returns the index of the state, or -1 when the name is unknown. Parse also calls it on the
// half-filled list to detect repeated names.
int AnimationStateMachine::Find(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

// Returns the first transition in file order whose conditions all hold, so order in the file is
// priority. The pointer refers into the transitions list and is valid only while the machine lives
// and that list is unchanged.
const AnimationTransition* AnimationStateMachine::Choose(int state, const AnimationController& controller) const {
    if (state < 0 || state >= int(transitionsFrom.size())) return nullptr;
    for (int i : transitionsFrom[state]) {
        const AnimationTransition& t = transitions[i];
        // A "*" transition also applies in the state it leads to. Without this skip, a bool that
        // stays true would choose the same state again on every call. One with a trigger may
        // re-enter its state, and so may a transition that names that state in "from".
        if (t.fromState < 0 && t.toState == state && !t.hasTrigger) continue;
        // An empty condition list leaves this true, so such a transition is always taken when
        // reached and hides those after it.
        bool all = true;
        for (const auto& c : t.when) all = all && Holds(c, controller);
        if (all) return &t;
    }
    return nullptr;
}

Result<std::shared_ptr<AnimationStateMachine>> AnimationStateMachine::Parse(std::string_view text, const std::string& source) {
    // Names in the message come from the file: a control character in one must not break the line.
    auto fail = [&](const std::string& what) { return Failure{source + ": " + Printable(what)}; };
    auto parsed = OutsideJson::Parse(text, source);
    if (!parsed) return parsed.failure();
    nlohmann::json& j = *parsed;
    if (!j.is_object()) return fail("not a JSON object");
    auto m = std::make_shared<AnimationStateMachine>();
    if (j.contains("fade")) {
        // Written as a negated >= so that NaN would be refused along with negative values.
        if (!j["fade"].is_number() || !(j["fade"].get<float>() >= 0)) return fail("fade is not a number of seconds");
        m->fade = j["fade"].get<float>();
    }
    if (j.contains("unscaledTime")) {
        if (!j["unscaledTime"].is_boolean()) return fail("unscaledTime is not true or false");
        m->unscaledTime = j["unscaledTime"].get<bool>();
    }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) return fail("no states list");
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const auto& js = j["states"][i];
        std::string where = "states[" + std::to_string(i) + "]";
        if (!js.is_object() || !js.contains("name") || !js["name"].is_string()) return fail(where + " has no name");
        AnimationState s;
        s.name = js["name"].get<std::string>();
        // Names must be unique because every later reference is resolved by name, and Find would
        // only ever reach the first of two.
        if (m->Find(s.name) >= 0) return fail(where + " repeats the state '" + s.name + "'");
        if (js.contains("clip")) {
            if (!js["clip"].is_string()) return fail(where + ".clip is not text");
            // A state may leave out its clip, but a clip that is named must load, and its error is
            // passed on with the state's position.
            auto clip = Load<AnimationClip>(js["clip"].get<std::string>());
            if (!clip) return fail(where + ": " + clip.error());
            s.clip = *clip;
        }
        if (js.contains("speed")) {
            // Only the finite check limits speed; zero and negative values are accepted.
            if (!js["speed"].is_number() || !std::isfinite(js["speed"].get<float>()))
                return fail(where + ".speed is not a number");
            s.speed = js["speed"].get<float>();
        }
        if (js.contains("then")) {
            if (!js["then"].is_string()) return fail(where + ".then is not text");
            s.then = js["then"].get<std::string>();
        }
        m->states.push_back(std::move(s));
    }
    // Resolved in a second pass because "then" may name a state further down the list. An empty
    // "then" counts as none.
    for (auto& s : m->states) {
        if (s.then.empty()) continue;
        s.thenState = m->Find(s.then);
        if (s.thenState < 0) return fail("state '" + s.name + "' goes on to an unknown state '" + s.then + "'");
    }
    // The first state listed is the start unless the file names another.
    m->start = m->states.front().name;
    if (j.contains("start")) {
        if (!j["start"].is_string() || m->Find(j["start"].get<std::string>()) < 0) return fail("start is not one of the states");
        m->start = j["start"].get<std::string>();
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) return fail("transitions is not a list");
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            const auto& jt = j["transitions"][i];
            std::string where = "transitions[" + std::to_string(i) + "]";
            if (!jt.is_object()) return fail(where + " is not an object");
            AnimationTransition t;
            if (!jt.contains("from") || !jt["from"].is_string()) return fail(where + ".from is not text");
            if (!jt.contains("to") || !jt["to"].is_string()) return fail(where + ".to is not text");
            t.from = jt["from"].get<std::string>();
            t.to = jt["to"].get<std::string>();
            // "*" stands for any state and is the one "from" value that need not match a state
            // name.
            if (t.from != "*" && m->Find(t.from) < 0) return fail(where + " starts from an unknown state '" + t.from + "'");
            if (m->Find(t.to) < 0) return fail(where + " leads to an unknown state '" + t.to + "'");
            if (jt.contains("fade")) {
                if (!jt["fade"].is_number() || !(jt["fade"].get<float>() >= 0))
                    return fail(where + ".fade is not a number of seconds");
                t.fade = jt["fade"].get<float>();
            }
            // The list itself is required, but it may be empty, which makes the transition
            // unconditional.
            if (!jt.contains("when") || !jt["when"].is_array()) return fail(where + ".when is not a list of conditions");
            for (size_t k = 0; k < jt["when"].size(); ++k) {
                AnimationCondition c;
                std::string problem = ReadCondition(jt["when"][k], c);
                if (!problem.empty()) return fail(where + ".when[" + std::to_string(k) + "] " + problem);
                // Remembered for Choose, which lets a "*" transition re-enter its own state only
                // when a trigger is among its conditions.
                t.hasTrigger = t.hasTrigger || c.kind == AnimationCondition::Kind::Trigger;
                t.when.push_back(std::move(c));
            }
            // -1 marks "any state" here. It cannot be confused with a failed lookup, since unknown
            // names were refused above.
            t.fromState = t.from == "*" ? -1 : m->Find(t.from);
            t.toState = m->Find(t.to);
            m->transitions.push_back(std::move(t));
        }
    }
    // Gives each state its own transitions and the "*" ones, still in file order. With states
    // idle, run, hit and transitions idle to run, * to hit, run to idle, the lists are [0, 1] for
    // idle, [1, 2] for run and [1] for hit. Indices into the list are stored, so reordering the
    // states or transitions afterwards would break them.
    m->transitionsFrom.resize(m->states.size());
    for (size_t s = 0; s < m->states.size(); ++s)
        for (size_t i = 0; i < m->transitions.size(); ++i)
            if (m->transitions[i].fromState < 0 || m->transitions[i].fromState == int(s)) m->transitionsFrom[s].push_back(int(i));
    return m;
}

// Parsing also loads the clips the states name, so a successful read returns a machine with its
// clips in place.
Result<std::shared_ptr<AnimationStateMachine>> AssetFile<AnimationStateMachine>::Read(const std::string& name) {
    const std::string path = Assets::Path("animations/states/" + name + ".json");
    auto text = OutsideFile::Read(path, kMaxAssetBytes);
    if (!text) return text.failure();
    return AnimationStateMachine::Parse(*text, path);
}

}  // namespace engine
