#pragma once
#include <functional>
#include <map>

namespace Kestrova::Utils {

// A multicast notification: subscribers in subscription order, each removable by the id Add
// gave. Main thread only.
template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int id = _next++;
        _handlers.emplace(id, std::move(handler));
        return id;
    }
    void Remove(int id) { _handlers.erase(id); }
    bool HasSubscribers() const { return !_handlers.empty(); }
    size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

    // Every handler subscribed when the call begins and still subscribed when its turn comes.
    void Raise(Args... args) {
        auto snapshot = _handlers;
        for (auto& [id, handler] : snapshot)
            if (_handlers.count(id)) handler(args...);
    }

private:
    std::map<int, Handler> _handlers;
    int _next = 1;
};

}  // namespace Kestrova::Utils
