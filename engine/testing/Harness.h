#pragma once
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/GameHost.h"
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

// The game host for tests and tools: a fresh context (nothing an earlier harness set is seen),
// seeded generator, fixed frame step, scripted input, an in-memory preference store (unless
// given another), a data folder of its own and a record of the log. Physics and HTTP join only
// when a test adds them. A test ends without a last frame: what it declared after the harness
// is gone by then.
class Harness {
    // Made before the host and removed after it, when the workers of its run are done.
    struct ScratchFolder {
        ScratchFolder();
        ~ScratchFolder();
        std::string path;
    } _scratch;

public:
    explicit Harness(uint64_t seed = 1, std::unique_ptr<PreferenceStore> store = nullptr);
    ~Harness();

    ScriptedInput input;
    GameHost host{{.input = &input, .physics = false, .http = false, .quitOnShutdown = false}};
    Runtime& runtime = host.runtime();
    float step = 1.0f / 60.0f;

    // A scene that fails to load is in the log, where the tests look for it.
    void Frame() { (void)host.Frame(step); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `seconds` of real (unscaled) time have passed.
    void Step(float seconds);
    // Loads a scene at once.
    Result<void> Load(const std::string& scene) { return runtime.LoadSceneNow(scene); }

    // Adds a frame system that the harness owns (physics, HTTP).
    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        return host.AddSystem<S>(std::forward<Args>(args)...);
    }

    PreferenceStore& store();
    // The data folder of this harness's run, removed with it.
    const std::string& dataFolder() const { return _scratch.path; }
    const std::vector<LogLine>& log() const { return _log; }
    bool LogContains(const std::string& text) const;
    int LogCount(const std::string& text) const;
    void ClearLog() { _log.clear(); }

private:
    std::vector<LogLine> _log;
    int _hook = 0;
};

}  // namespace engine::testing
