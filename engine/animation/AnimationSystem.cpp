#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace engine {

// One animated property of one entity, with the value it had before any clip touched it. A
// property that the playing states do not animate goes back to that value, so a panel that
// finished its effect, or a racket after a stroke, rests where the scene put it.
struct AnimatedBinding {
    AnimatedProperty property;
    Ref<Transform> transform;
    Ref<Graphic> graphic;
    Ref<CanvasGroup> group;
    Ref<Camera> camera;
    glm::vec4 rest{0};
    bool pose = false;  // a transform of a model, not of the interface
};

struct AnimationPlayback {
    std::shared_ptr<AnimationStateMachine> machine;
    std::string machineName;
    int state = -1;
    float elapsed = 0;
    int previous = -1;  // the state faded out of
    float previousElapsed = 0;
    float fade = 0, fadeElapsed = 0;
    std::vector<AnimatedBinding> bindings;
    std::map<std::pair<std::string, AnimatedProperty>, int> bindingOf;
    struct ClipBindings {
        std::vector<int> index;  // per track
        bool posesOnly = true;   // every track moves a model
    };
    std::map<const AnimationClip*, ClipBindings> clipBindings;  // of each clip played
    std::vector<ClipBindings*> stateBindings;                   // per state, once its clip has played
    int interfaceBindings = 0;                                  // bindings that are not model poses
    std::vector<glm::vec4> current, before;                     // per binding, this frame
    std::vector<char> inCurrent, inBefore;
    // What current and before were last sampled from; state -1: nothing to keep.
    struct Sampled {
        int state = -1;
        float time = 0;
        bool poses = false;
    };
    Sampled sampledCurrent, sampledBefore;
    // The state and the controller's change count when no transition held last: until either
    // moves, none can hold now, and the conditions need not be read again.
    int settledState = -1;
    uint64_t settledChanges = 0;
    int namedState = -1;  // the state whose name the controller was last given
    // Last frame left nothing to do but move the time: no transition could hold, no fade, no
    // state to follow at the clip's end, and nothing to sample or write. Until the parameters
    // change, the same holds, as it does for most spectators most of the time.
    bool quiet = false;
};

namespace {

glm::quat AsQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// A transform belongs to a model when a mesh hangs at or below it and nothing of the
// interface lies at or above it: the canvas's transforms place buttons the pointer hits.
bool HasMesh(const Transform& t) {
    if (t.entity().GetComponent<Renderer>()) return true;
    for (const Transform* c : t.children())
        if (HasMesh(*c)) return true;
    return false;
}

bool IsModelPart(const Transform& t) {
    for (const Transform* up = &t; up; up = up->parent())
        if (up->entity().GetComponent<Graphic>() || up->entity().GetComponent<CanvasGroup>()) return false;
    return HasMesh(t);
}
glm::vec4 AsVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

int Bind(AnimationPlayback& p, AnimationController& controller, const AnimationTrack& track) {
    auto key = std::make_pair(track.path, track.property);
    if (auto it = p.bindingOf.find(key); it != p.bindingOf.end()) return it->second;
    AnimatedBinding b{track.property, {}, {}, {}, {}, glm::vec4(0)};
    Transform* t = track.path == "." || track.path.empty() ? &controller.transform() : controller.transform().Find(track.path);
    if (t) {
        Entity& e = t->entity();
        switch (track.property) {
        case AnimatedProperty::Position: b.transform = t, b.rest = glm::vec4(t->localPosition(), 0); break;
        case AnimatedProperty::Rotation: b.transform = t, b.rest = AsVec4(t->localRotation()); break;
        case AnimatedProperty::Scale: b.transform = t, b.rest = glm::vec4(t->localScale(), 0); break;
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha:
            if (auto* g = e.GetComponent<Graphic>()) {
                b.graphic = g;
                b.rest = glm::vec4(g->color.r, g->color.g, g->color.b, g->color.a);
                if (track.property == AnimatedProperty::Alpha) b.rest = glm::vec4(g->color.a, 0, 0, 0);
            }
            break;
        case AnimatedProperty::CanvasAlpha:
        case AnimatedProperty::Interactable:
            if (auto* g = e.GetComponent<CanvasGroup>()) {
                b.group = g;
                b.rest.x = track.property == AnimatedProperty::CanvasAlpha ? g->alpha : (g->interactable ? 1.0f : 0.0f);
            }
            break;
        case AnimatedProperty::FieldOfView:
            if (auto* c = e.GetComponent<Camera>()) b.camera = c, b.rest.x = c->fieldOfView;
            break;
        }
        b.pose = b.transform && IsModelPart(*t);
    }
    if (!b.pose) ++p.interfaceBindings;
    p.bindings.push_back(b);
    p.current.push_back(glm::vec4(0));
    p.before.push_back(glm::vec4(0));
    p.inCurrent.push_back(0);
    p.inBefore.push_back(0);
    return p.bindingOf[key] = int(p.bindings.size()) - 1;
}

// The value a track's sample stands for, resolved against the resting value.
glm::vec4 Resolve(const AnimatedBinding& b, const glm::vec4& sample) {
    // A resting x of 2 with a position key of 0.5 gives 2.5, and a resting field of view of 60
    // with a key of 0.9 gives 54. The sampled rotation is multiplied on the right, so it turns
    // about the entity's already rested axes.
    switch (b.property) {
    case AnimatedProperty::Position: return b.rest + glm::vec4(glm::vec3(sample), 0);
    case AnimatedProperty::Rotation: return AsVec4(AsQuat(b.rest) * AsQuat(sample));
    case AnimatedProperty::Scale: return b.rest * glm::vec4(glm::vec3(sample), 0);
    case AnimatedProperty::FieldOfView: return b.rest * sample.x;
    default: return sample;
    }
}

// The bindings of a state's clip, bound the first time the clip plays. Looked up every frame,
// so each state keeps its own pointer rather than searching the clips.
AnimationPlayback::ClipBindings& BindingsOf(AnimationPlayback& p, AnimationController& controller, int state,
                                            const AnimationClip* clip) {
    if (p.stateBindings.size() != p.machine->states.size()) p.stateBindings.assign(p.machine->states.size(), nullptr);
    if (AnimationPlayback::ClipBindings* known = p.stateBindings[size_t(state)]) return *known;
    auto [it, fresh] = p.clipBindings.try_emplace(clip);
    AnimationPlayback::ClipBindings& bound = it->second;
    if (fresh)
        for (const auto& track : clip->tracks) {
            int i = Bind(p, controller, track);
            bound.index.push_back(i);
            bound.posesOnly = bound.posesOnly && p.bindings[size_t(i)].pose;
        }
    return *(p.stateBindings[size_t(state)] = &bound);
}

void SamplePose(AnimationPlayback& p, AnimationController& controller, int state, float elapsed, bool poses,
                std::vector<glm::vec4>& values, std::vector<char>& touched, AnimationPlayback::Sampled& last) {
    const AnimationClip* clip = state >= 0 ? p.machine->states[state].clip.get() : nullptr;
    AnimationPlayback::ClipBindings* bound = clip ? &BindingsOf(p, controller, state, clip) : nullptr;
    if (!bound || (!poses && bound->posesOnly)) {
        std::fill(touched.begin(), touched.end(), 0);
        last.state = -1;
        return;
    }
    float t = clip->LocalTime(elapsed);
    // A clip held at its end (or a state standing at one time) gives the values it gave last
    // frame: they are still in place, as the time is the same to the bit.
    if (last.state == state && last.poses == poses && std::memcmp(&last.time, &t, sizeof t) == 0) return;
    last = {state, t, poses};
    std::fill(touched.begin(), touched.end(), 0);
    for (size_t k = 0; k < clip->tracks.size(); ++k) {
        int i = bound->index[k];
        if (!poses && p.bindings[i].pose) continue;
        values[i] = Resolve(p.bindings[i], clip->tracks[k].Sample(t));
        touched[i] = 1;
    }
}

void Write(const AnimatedBinding& b, const glm::vec4& v) {
    switch (b.property) {
    case AnimatedProperty::Position:
        if (b.transform) b.transform->SetLocalPosition(glm::vec3(v));
        break;
    case AnimatedProperty::Rotation:
        if (b.transform) b.transform->SetLocalRotation(AsQuat(v));
        break;
    case AnimatedProperty::Scale:
        if (b.transform) b.transform->SetLocalScale(glm::vec3(v));
        break;
    case AnimatedProperty::Color:
        if (b.graphic) b.graphic->color = Color{v.x, v.y, v.z, v.w};
        break;
    case AnimatedProperty::Alpha:
        if (b.graphic) b.graphic->color.a = v.x;
        break;
    case AnimatedProperty::CanvasAlpha:
        if (b.group) b.group->alpha = v.x;
        break;
    case AnimatedProperty::Interactable:
        // A flag cannot be half set, so in a fade between 0 and 1 it flips at the midpoint.
        if (b.group) b.group->interactable = v.x >= 0.5f;
        break;
    case AnimatedProperty::FieldOfView:
        if (b.camera) b.camera->fieldOfView = v.x;
        break;
    }
}

glm::vec4 Blend(AnimatedProperty property, const glm::vec4& a, const glm::vec4& b, float w) {
    if (property == AnimatedProperty::Rotation) return AsVec4(Mathf::Slerp(AsQuat(a), AsQuat(b), w));
    return a + (b - a) * w;
}

// Names of a few letters, compared every frame for every controller: words compared at once
// cost less than the library's call for a general comparison.
bool SameName(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    auto same = [](const char* p, const char* q, auto word) {
        std::memcpy(&word, p, sizeof word);
        decltype(word) other;
        std::memcpy(&other, q, sizeof other);
        return word == other;
    };
    if (n >= 8) {
        // Overlapping words: the last one ends at the last letter.
        for (size_t i = 0; i + 8 < n; i += 8)
            if (!same(x + i, y + i, uint64_t())) return false;
        return same(x + n - 8, y + n - 8, uint64_t());
    }
    if (n >= 4) return same(x, y, uint32_t()) && same(x + n - 4, y + n - 4, uint32_t());
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return false;
    return true;
}

// With poses off, a playback that has never bound a property of the interface writes nothing,
// so a state whose clip is known to move models only need not be sampled at all.
bool NothingToSample(const AnimationPlayback& p, int state, bool poses) {
    if (poses || p.interfaceBindings != 0 || state < 0 || size_t(state) >= p.stateBindings.size()) return false;
    const AnimationPlayback::ClipBindings* bound = p.stateBindings[size_t(state)];
    return bound && bound->posesOnly;
}

// Only one outgoing state is remembered. Entering another state in the middle of a fade drops the
// older one, and the fade starts from the state just left.
void Enter(AnimationPlayback& p, int state, float fade) {
    if (p.state >= 0 && fade > 0) {
        p.previous = p.state;
        p.previousElapsed = p.elapsed;
        p.fade = fade;
        p.fadeElapsed = 0;
    } else {
        p.previous = -1;
    }
    p.state = state;
    p.elapsed = 0;
}

}  // namespace

void AnimationSystem::Report(const std::string& error) {
    // A broken machine fails again on each frame; the set lets each distinct message into the log
    // once.
    if (_reported.insert(error).second) Log::Error(error);
}

void AnimationSystem::Draw() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return;
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (AnimationController& c : runtime->ObjectsOfType<AnimationController>())
        if (c.enabled() && !c.states.empty()) Step(c, scaled, unscaled);
}

void AnimationSystem::Advance(AnimationController& controller, float dt) {
    if (dt < 0) Step(controller, Time::deltaTime(), Time::unscaledDeltaTime());
    else Step(controller, dt, dt);
}

void AnimationSystem::Step(AnimationController& controller, float scaled, float unscaled) {
    if (!controller.playback) controller.playback = std::make_shared<AnimationPlayback>();
    AnimationPlayback& p = *controller.playback;
    if (!p.machine || !SameName(p.machineName, controller.states)) {
        auto machine = Load<AnimationStateMachine>(controller.states);
        if (!machine) {
            Report(machine.error() + " (on " + controller.entity().Path() + ")");
            return;
        }
        p = AnimationPlayback{};
        p.machine = *machine;
        p.machineName = controller.states;
    }
    const AnimationStateMachine& m = *p.machine;
    const float dt = m.unscaledTime ? unscaled : scaled;
    float step = dt * controller.speed;
    if (p.quiet && !_poses && controller.changes() == p.settledChanges) {
        p.elapsed += step * m.states[p.state].speed;
        controller.SetCurrentState(controller.currentState(), p.elapsed);
        return;
    }
    p.quiet = false;

    if (p.state < 0) {
        p.state = m.Find(m.start);
    } else {
        p.elapsed += step * m.states[p.state].speed;
        if (p.previous >= 0) {
            p.previousElapsed += step * m.states[p.previous].speed;
            p.fadeElapsed += dt;
            if (p.fadeElapsed >= p.fade) p.previous = -1;
        }
    }
    // One transition per frame at most, so a chain of clip-less states cannot spin.
    const AnimationTransition* t = nullptr;
    if (p.state != p.settledState || controller.changes() != p.settledChanges) {
        t = m.Choose(p.state, controller);
        if (!t) p.settledState = p.state, p.settledChanges = controller.changes();
    }
    if (t) {
        for (const auto& c : t->when)
            if (c.kind == AnimationCondition::Kind::Trigger) controller.ConsumeTrigger(c.parameter);
        Enter(p, t->toState, t->fade >= 0 ? t->fade : m.fade);
    } else if (const AnimationState& s = m.states[p.state]; !s.then.empty()) {
        float length = s.clip ? s.clip->length : 0;
        if (p.elapsed >= length && !(s.clip && s.clip->loop)) Enter(p, s.thenState, m.fade);
    }
    // The name is copied only when the state changes; every frame moves the time.
    if (p.state != p.namedState) p.namedState = p.state, controller.SetCurrentState(m.states[p.state].name, p.elapsed);
    else controller.SetCurrentState(controller.currentState(), p.elapsed);

    if (!NothingToSample(p, p.state, _poses))
        SamplePose(p, controller, p.state, p.elapsed, _poses, p.current, p.inCurrent, p.sampledCurrent);
    if (p.previous >= 0 && !NothingToSample(p, p.previous, _poses))
        SamplePose(p, controller, p.previous, p.previousElapsed, _poses, p.before, p.inBefore, p.sampledBefore);
    if (!_poses && p.interfaceBindings == 0) {
        // A model's moves only: nothing to write.
        p.quiet = !t && p.previous < 0 && p.state == p.settledState && controller.changes() == p.settledChanges &&
                  p.state == p.namedState && m.states[p.state].then.empty();
        return;
    }
    float w = p.previous >= 0 && p.fade > 0 ? std::min(1.0f, p.fadeElapsed / p.fade) : 1.0f;
    for (size_t i = 0; i < p.bindings.size(); ++i) {
        const AnimatedBinding& b = p.bindings[i];
        if (!_poses && b.pose) continue;
        glm::vec4 now = p.inCurrent[i] ? p.current[i] : b.rest;
        if (p.previous >= 0) {
            glm::vec4 was = p.inBefore[i] ? p.before[i] : b.rest;
            now = Blend(b.property, was, now, w);
        }
        Write(b, now);
    }
}

}  // namespace engine
