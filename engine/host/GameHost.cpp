/*
 * Puts the systems together, turns elapsed time into frames and takes everything down in reverse
 * order. Input is added first, then animation, physics and HTTP, and a caller's systems follow.
 * `LoadFirstScene` checks the build list and passes the request on; a scene that fails to build
 * shows up in the result of `Frame`, which reads the runtime's last load error.
 */
#include "engine/host/GameHost.h"
#include "engine/core/Clock.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include <algorithm>

namespace engine {

GameHost::GameHost() : GameHost(Options{}) {}

GameHost::GameHost(Options options) : _options(options), _input(options.input) {
    _input.SetCanvas(&_canvas);
    AddSystem(_input);
    _animation.SetPoses(_options.poses);
    AddSystem(_animation);
    if (_options.physics) AddSystem(*(_physics = std::make_unique<PhysicsWorld>()));
    if (_options.http) AddSystem(*(_http = std::make_unique<HttpSystem>()));
}

GameHost::~GameHost() { Shutdown(); }

// Adding a system twice lists it once, so `Shutdown` removes it once.
void GameHost::AddSystem(FrameSystem& system) {
    if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end()) _systems.push_back(&system);
    _runtime.AddSystem(system);
}

Result<void> GameHost::LoadFirstScene(int buildIndex) {
    const auto& list = _runtime.buildList();
    if (buildIndex < 0 || buildIndex >= int(list.size()))
        return Failure{"the build list has no scene with build index " + std::to_string(buildIndex) + " (it lists " +
                       std::to_string(list.size()) + ")"};
    return LoadFirstScene(list[size_t(buildIndex)]);
}

Result<void> GameHost::LoadFirstScene(const std::string& name) {
    const auto& list = _runtime.buildList();
    if (std::find(list.begin(), list.end(), name) == list.end())
        return Failure{"the scene '" + name + "' is not in the build list"};
    return _runtime.LoadScene(name);
}

Result<void> GameHost::Frame() {
    if (_options.fixedStep > 0) return Frame(_options.fixedStep);
    auto now = std::chrono::steady_clock::now();
    // The first measured frame has no earlier time to subtract and advances by 0.
    float dt = _measuring ? std::chrono::duration<float>(now - _lastFrame).count() : 0.0f;
    if (!_measuring) Clock::Current().FollowWallClock();
    _measuring = true;
    _lastFrame = now;
    return Frame(dt);
}

Result<void> GameHost::Frame(float dt) {
    Clock::Current().Advance(dt);  // the timers due by this frame's start, before its input
    _runtime.Frame(dt);
    if (!_runtime.lastLoadError().empty()) return Failure{_runtime.lastLoadError()};
    return {};
}

void GameHost::Shutdown() {
    if (_shutDown) return;
    // Set before the teardown, so a call made during it, or the destructor's later one, returns at
    // once.
    _shutDown = true;
    if (_options.quitOnShutdown && !_runtime.quitDelivered()) {
        _runtime.Quit();
        // Runs on the runtime directly with 0 seconds, so the clock is not advanced for this
        // frame.
        _runtime.Frame(0);
    }
    _runtime.Shutdown();
    _input.ClearCovers();
    // Last added goes first; the plain pointers are dropped before `_owned` destroys the systems
    // the host owns.
    for (auto it = _systems.rbegin(); it != _systems.rend(); ++it) _runtime.RemoveSystem(**it);
    _systems.clear();
    _owned.clear();
    Clock::Current().Clear();
}

}  // namespace engine
