#include "engine/testing/Harness.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include <cstdlib>

namespace engine::testing {

Harness::Harness(uint64_t seed, std::unique_ptr<PreferenceStore> store) : _inputSystem(&input) {
    Random::Seed(seed);
    Input::Reset();
    PlayerPrefs::Use(store ? std::move(store) : std::make_unique<MemoryPreferenceStore>());
    runtime.AddSystem(_inputSystem);
    const char* echo = std::getenv("TENNIS_TEST_LOG");
    Log::SetEchoToStderr(echo && *echo == '1');
    _hook = Log::AddHook([this](const std::string& text, const std::string&, LogType type) { _log.push_back({text, type}); });
}

Harness::~Harness() {
    runtime.Shutdown();
    for (auto& s : _systems) runtime.RemoveSystem(*s);
    Log::RemoveHook(_hook);
    Log::SetEchoToStderr(true);
}

void Harness::Step(float seconds) {
    int frames = int(seconds / step + 0.5f);
    Frames(frames < 1 ? 1 : frames);
}

PreferenceStore& Harness::store() { return PlayerPrefs::Store(); }

bool Harness::LogContains(const std::string& text) const { return LogCount(text) > 0; }

int Harness::LogCount(const std::string& text) const {
    int n = 0;
    for (auto& l : _log)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace engine::testing
