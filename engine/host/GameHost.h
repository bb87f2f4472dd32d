#pragma once
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Context.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasInput.h"
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PhysicsWorld;
class HttpSystem;

// The one owner of the game loop: the runtime, its standard systems (input, animation,
// physics, HTTP), the frame systems a caller adds (a window's renderer and audio), the first
// scene and the step. The window, the simulator, the headless game and the tests' harness differ only in
// the clock, the input source, the covers and the systems they add. Every one of them has the
// same input path (InputSystem): the source, the covers, the scene's buttons, the game. Each
// host runs in a fresh context of its own (current from its making to its end), so nothing one
// run changes reaches the next.
class GameHost {
public:
    struct Options {
        InputSource* input = nullptr;  // scripted or real; none: the pointer stays up
        float fixedStep = 0;           // > 0: Frame() advances by this; 0: by the measured time
        bool physics = true;
        bool http = true;
        bool quitOnShutdown = true;  // Shutdown lets the game hear quit in one last frame
        bool poses = true;           // false: nothing draws, so the models' poses are not sampled
    };

    GameHost();
    explicit GameHost(Options options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Runtime& runtime() { return _runtime; }
    Context& context() { return _context.context(); }
    PhysicsWorld* physics() { return _physics.get(); }
    HttpSystem* http() { return _http.get(); }

    void SetInput(InputSource* source) { _input.SetSource(source); }
    // Something drawn over the game that takes the presses beginning on it (the window's ad
    // card and developer windows), asked before the covers added after it and before the
    // scene's buttons. The caller owns it; Shutdown lets go of it.
    void AddCover(InputCover& cover) { _input.AddCover(cover); }
    // A frame system the caller owns; it must outlive the host or be removed by Shutdown.
    void AddSystem(FrameSystem& system);
    // A frame system the host owns until Shutdown.
    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        AddSystem(ref);
        _owned.push_back(std::move(s));
        return ref;
    }

    // Asks for a scene of the build list (by build index or name); it is built at the start of
    // the next frame, and that frame reports a scene file that cannot be built. Fails at once
    // for a scene that is not in the build list.
    Result<void> LoadFirstScene(int buildIndex = 0);
    Result<void> LoadFirstScene(const std::string& name);

    // One frame with the host's clock: the fixed step, or the real time since the last frame.
    // Fails when a scene asked for could not be built at the start of this frame (the game
    // goes on in the scene it had).
    Result<void> Frame();
    // One frame of `dt` seconds. It starts by moving the clock (engine/core/Clock.h) on by `dt`
    // and running its timers due by then.
    Result<void> Frame(float dt);

    // Delivers quit in one last frame unless the game has heard it (or the options say not to),
    // destroys every entity while the systems exist, then removes the systems and drops the
    // clock's timers not yet due. Runs once; the destructor calls it.
    void Shutdown();
    bool shutDown() const { return _shutDown; }

private:
    Context::Scope _context;  // first: current before the rest is made, ended after it is gone
    Options _options;
    Runtime _runtime;
    InputSystem _input;
    CanvasInput _canvas;         // the scene's buttons, under every cover
    AnimationSystem _animation;  // in every run: states, triggers and the interface's effects play headless too
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<HttpSystem> _http;
    std::vector<FrameSystem*> _systems;  // every system added, in order
    std::vector<std::unique_ptr<FrameSystem>> _owned;
    std::chrono::steady_clock::time_point _lastFrame{};
    bool _measuring = false;
    bool _shutDown = false;
};

}  // namespace engine
