/*
 * Connects coroutines to the scheduler: a co_await records its wait in the RoutineState, and the
 * scheduler later resumes the coroutine from there. A coroutine frame has one owner at a time, the
 * Routine until Release and then whoever took the handle, and that owner destroys it.
 */
#include "engine/core/Routine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Exception("Routine stopped by an exception");
    }
    if (state) state->finished = true;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Wait wait) {
    if (!state) return {true};  // not started through StartRoutine: nothing to wait with
    if (wait.kind == Wait::Kind::Routine) {
        if (!wait.routine || wait.routine->finished) return {true};
        // There is one waiter slot, so a later awaiter replaces an earlier one.
        wait.routine->waiter = state->weak_from_this();
    }
    state->waitFrame = Time::frameCount();
    if (wait.kind == Wait::Kind::Seconds) state->resumeAt = Time::time() + wait.duration;
    else if (wait.kind == Wait::Kind::RealSeconds) state->resumeAt = Time::realtimeSinceStartup() + wait.duration;
    state->wait = std::move(wait);
    return {false};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void RoutineState::Destroy() {
    // A coroutine cannot be destroyed while it executes, so a call from inside it leaves the frame
    // alone.
    if (running || !coroutine) return;
    coroutine.destroy();
    coroutine = {};
    wait = Wait{};
}

RoutineState::~RoutineState() {
    if (coroutine && !running) coroutine.destroy();
}

}  // namespace engine
