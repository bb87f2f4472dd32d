#pragma once
#include "services/utils/SingletonMono.h"
#include "services/utils/TaskQueue.h"
#include <functional>

namespace Kestrova::Utils {

// Brings work from worker threads back to the main thread: tasks posted from anywhere run in
// the per-frame step. The queue is the current context's and exists from its first use, so
// tasks posted before the behaviour exists run once it does. The behaviour survives scene loads.
class DoOnMainThread : public SingletonMono<DoOnMainThread> {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("DoOnMainThread"); }
    static TaskQueue& tasks();

    // Makes sure the behaviour exists; the bootstrap calls it on the main thread before any
    // worker starts.
    void Initial() {}
    // Callable from any thread. Static so that a worker never has to touch the behaviour, which
    // the main thread may be destroying at that moment.
    static void QueueOnMainThread(std::function<void()> task) { tasks().Post(std::move(task)); }

    void Start() override;
    void Update() override;
};

}  // namespace Kestrova::Utils
