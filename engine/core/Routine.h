#pragma once
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
struct RoutineState;

// What a routine waits for. Every wait lasts at least until the next frame.
struct Wait {
    enum class Kind { Seconds, RealSeconds, NextFrame, Until, Routine };
    Kind kind = Kind::NextFrame;
    double duration = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineState> routine;
};

inline Wait WaitForSeconds(float seconds) { return {Wait::Kind::Seconds, seconds, {}, {}}; }
inline Wait WaitForSecondsRealtime(float seconds) { return {Wait::Kind::RealSeconds, seconds, {}, {}}; }
inline Wait NextFrame() { return {}; }
inline Wait WaitUntil(std::function<bool()> predicate) { return {Wait::Kind::Until, 0, std::move(predicate), {}}; }

// A timed routine: a C++20 coroutine owned by a behaviour. Write `Routine Foo()` and start it
// with StartRoutine(Foo()); it takes its arguments by value, since it outlives the call.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(Wait wait);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    std::coroutine_handle<promise_type> _handle;
};

// One running routine, shared between its behaviour, the scheduler and handles.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<Routine::promise_type> coroutine;
    Behaviour* owner = nullptr;
    Wait wait;
    double resumeAt = 0;                 // for timed waits
    long long waitFrame = 0;             // frame in which the wait began
    std::weak_ptr<RoutineState> waiter;  // a routine awaiting this one
    bool running = false;
    bool finished = false;

    ~RoutineState();
    void Destroy();  // frees the coroutine unless it is executing now
};

// A handle to stop a routine; empty when nothing was started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : _state(std::move(s)) {}
    bool Running() const {
        auto s = _state.lock();
        return s && !s->finished;
    }
    std::shared_ptr<RoutineState> Lock() const { return _state.lock(); }
    explicit operator bool() const { return Running(); }
    // `co_await StartRoutine(Other())` waits until the other routine ends.
    operator Wait() const { return {Wait::Kind::Routine, 0, {}, _state.lock()}; }

private:
    std::weak_ptr<RoutineState> _state;
};

}  // namespace engine
