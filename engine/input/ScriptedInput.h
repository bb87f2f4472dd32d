#pragma once
#include "engine/input/Input.h"
#include <deque>

namespace engine {

// Input for tests and bots: each Poll takes the next queued state; when the queue is empty the
// last state holds (a finger resting where it was).
class ScriptedInput : public InputSource {
public:
    PointerState Poll() override {
        if (!_queue.empty()) {
            _last = _queue.front();
            _queue.pop_front();
        }
        return _last;
    }
    void Push(const PointerState& s) { _queue.push_back(s); }
    void Press(glm::vec2 at) { Push({at, true, 1}); }
    void Move(glm::vec2 to) { Push({to, true, 1}); }
    void Release(glm::vec2 at) { Push({at, false, 0}); }
    void Clear() { _queue.clear(); }
    bool Idle() const { return _queue.empty(); }

private:
    std::deque<PointerState> _queue;
    PointerState _last;
};

}  // namespace engine
