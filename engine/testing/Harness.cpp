#include "engine/testing/Harness.h"
#include "engine/core/Random.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace engine::testing {

Harness::ScratchFolder::ScratchFolder() {
    // Tests never write into the player's own data folder, test processes that run side by side
    // never share one, and neither do two harnesses of one process.
    std::string name =
        (std::filesystem::temp_directory_path() / ("tennis-test-" + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(name.data())) throw std::runtime_error("Harness: no scratch data folder can be made at " + name);
    path = name;
}

Harness::ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

Harness::Harness(uint64_t seed, std::unique_ptr<PreferenceStore> store) {
    // The host has just made the context current: everything below is this run's alone.
    Application::Init(_scratch.path);
    Random::Seed(seed);
    PlayerPrefs::Use(store ? std::move(store) : std::make_unique<MemoryPreferenceStore>());
    const char* echo = std::getenv("TENNIS_TEST_LOG");
    Log::SetEchoToStderr(echo && *echo == '1');
    _hook = Log::AddHook([this](const std::string& text, const std::string&, LogType type) { _log.push_back({text, type}); });
}

Harness::~Harness() {
    host.Shutdown();
    Log::RemoveHook(_hook);
    Log::SetEchoToStderr(true);
    Log::SetFile("");  // the file is in the harness's folder, which goes with it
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

}  // namespace engine::testing
