#pragma once
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Kestrova::Utils {

// A FIFO of parameterless tasks that any thread may post to and one thread drains. The lock is
// held only to append or to take one task, so a task may post further tasks.
class TaskQueue {
public:
    void Post(std::function<void()> task);
    // Runs tasks until the queue is empty, including those posted meanwhile. A task that throws
    // ends the drain with its exception; the tasks after it stay queued.
    void Drain();
    size_t Count() const { return _count.load(std::memory_order_acquire); }

private:
    std::mutex _lock;
    std::deque<std::function<void()>> _tasks;
    // Read without the lock by the drain's loop test; kept beside the deque, whose own size may
    // not be read while another thread appends.
    std::atomic<size_t> _count{0};
};

}  // namespace Kestrova::Utils
