/*
 * Hands tasks from posting threads to the draining one, with an atomic count published under the
 * lock.
 */
#include "services/utils/TaskQueue.h"

namespace Kestrova::Utils {

void TaskQueue::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard guard(_lock);
    _tasks.push_back(std::move(task));
    _count.store(_tasks.size(), std::memory_order_release);
}

void TaskQueue::Drain() {
    while (Count() > 0) {
        std::function<void()> task;
        {
            std::lock_guard guard(_lock);
            if (!_tasks.empty()) {
                task = std::move(_tasks.front());
                _tasks.pop_front();
            }
            _count.store(_tasks.size(), std::memory_order_release);
        }
        // Runs after the lock is released, since a task that calls Post takes the same
        // non-recursive mutex.
        if (task) task();
    }
}

}  // namespace Kestrova::Utils
