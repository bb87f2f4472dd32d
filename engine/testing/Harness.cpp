#include "engine/testing/Harness.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace engine::testing {

Harness::Harness(uint64_t seed, std::unique_ptr<PreferenceStore> store) {
    // Tests never write into the player's own data folder, and test processes that run side by
    // side never share one.
    if (!Application::hasDataPath()) {
        // Removed when the process ends, after the worker threads above the engine that may still
        // write there.
        static struct ScratchFolder {
            std::filesystem::path path = std::filesystem::temp_directory_path() / ("tennis-test-" + std::to_string(getpid()));
            ~ScratchFolder() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } scratch;
        Application::Init(scratch.path.string());
    }
    Random::Seed(seed);
    Input::Reset();
    PlayerPrefs::Use(store ? std::move(store) : std::make_unique<MemoryPreferenceStore>());
    const char* echo = std::getenv("TENNIS_TEST_LOG");
    Log::SetEchoToStderr(echo && *echo == '1');
    _hook = Log::AddHook([this](const std::string& text, const std::string&, LogType type) { _log.push_back({text, type}); });
}

Harness::~Harness() {
    host.Shutdown();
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

}  // namespace engine::testing
