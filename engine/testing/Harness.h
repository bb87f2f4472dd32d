#pragma once
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/PreferenceStore.h"
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

struct LogLine {
    std::string text;
    LogType type;
};

// A runtime for tests and tools: seeded generator, fixed frame step, scripted input, an
// in-memory preference store (unless given another) and a record of the log.
class Harness {
public:
    explicit Harness(uint64_t seed = 1, std::unique_ptr<PreferenceStore> store = nullptr);
    ~Harness();

    Runtime runtime;
    ScriptedInput input;
    float step = 1.0f / 60.0f;

    void Frame() { runtime.Frame(step); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `seconds` of real (unscaled) time have passed.
    void Step(float seconds);
    // Loads a scene of the build list at once; the error text, empty when it loaded.
    std::string Load(const std::string& scene) { return runtime.LoadSceneNow(scene); }

    // Adds a frame system that the harness owns (physics, HTTP).
    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        runtime.AddSystem(ref);
        _systems.push_back(std::move(s));
        return ref;
    }

    PreferenceStore& store();
    const std::vector<LogLine>& log() const { return _log; }
    bool LogContains(const std::string& text) const;
    int LogCount(const std::string& text) const;
    void ClearLog() { _log.clear(); }

private:
    InputSystem _inputSystem;
    AnimationSystem _animationSystem;
    std::vector<std::unique_ptr<FrameSystem>> _systems;
    std::vector<LogLine> _log;
    int _hook = 0;
};

} // namespace engine::testing
