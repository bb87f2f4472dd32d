/*
 * Runs a behaviour's coroutines and calls its methods by name. A routine's state goes both into
 * the behaviour's own list and to the runtime, and its first stretch runs inside StartRoutine;
 * stopping marks the state finished before destroying it. Immediate calls look the method up
 * through Fields each time, while delayed ones are handed to the runtime.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/DeclarationVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    auto coroutine = routine.Release();
    if (!coroutine) return {};
    if (IsDestroyed() || !entity().activeInHierarchy()) {
        // Release took the coroutine out of the routine, so a refused one must be destroyed here
        // or its frame leaks.
        coroutine.destroy();
        Log::Error("Routine couldn't be started because the entity '" + entity().name + "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->coroutine = coroutine;
    state->owner = this;
    coroutine.promise().state = state.get();
    // Compact finished routines so a long-lived behaviour's list stays short.
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
    _routines.push_back(state);
    Runtime::Current().AddRoutine(state);
    state->running = true;
    // The body may call StopAllRoutines during this resume, which sets finished and clears the
    // list; the local pointer keeps the state alive for the checks below.
    coroutine.resume();
    state->running = false;
    if (coroutine.done()) state->finished = true;
    if (state->finished) state->Destroy();
    return RoutineHandle(state);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.Lock();
    // A handle to another behaviour's routine is ignored.
    if (!s || s->owner != this) return;
    s->finished = true;
    s->Destroy();
}

void Behaviour::StopAllRoutines() {
    for (auto& s : _routines) {
        s->finished = true;
        s->Destroy();
    }
    _routines.clear();
}

bool Behaviour::CallMethod(std::string_view method) {
    DeclarationVisitor v(method);
    Fields(v);
    if (!v.method()) return false;
    v.method()();
    return true;
}

bool Behaviour::HasMethod(std::string_view method) {
    DeclarationVisitor v(method);
    Fields(v);
    return bool(v.method());
}

void Behaviour::Invoke(std::string method, float delay) { Runtime::Current().ScheduleInvoke(*this, std::move(method), delay); }
void Behaviour::CancelInvoke(std::string_view method) { Runtime::Current().CancelInvoke(*this, method); }
bool Behaviour::IsInvoking(std::string_view method) const { return Runtime::Current().IsInvoking(*this, method); }

}  // namespace engine
