#include "services/utils/DoOnMainThread.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include <exception>

namespace Kestrova::Utils {

TaskQueue& DoOnMainThread::tasks() { return engine::Context::Current().Get<TaskQueue>(); }

void DoOnMainThread::Start() { engine::DontDestroyOnLoad(entity()); }

void DoOnMainThread::Update() {
    // A failing task ends this frame's drain only; the rest run next frame.
    try {
        tasks().Drain();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    } catch (...) {
        engine::Log::Exception("DoOnMainThread: a queued task failed");
    }
}

}  // namespace Kestrova::Utils
