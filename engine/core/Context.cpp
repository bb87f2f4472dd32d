#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// The one pointer the façades read; the live scopes' contexts, innermost last, beside it.
std::atomic<Context*> current{nullptr};

struct Scopes {
    std::mutex mutex;
    std::vector<Context*> live;
};

Scopes& LiveScopes() {
    static Scopes* scopes = new Scopes();  // scopes may end during exit
    return *scopes;
}

void MakeInnermostCurrent(Scopes& s) { current.store(s.live.empty() ? nullptr : s.live.back(), std::memory_order_release); }

}  // namespace

Context::Context() : _types(std::make_unique<TypeRegistry>()) {
    // Unseeded runs differ from each other, as a game's should.
    randomState = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

Context::~Context() { DestroyStates(); }

void Context::DestroyStates() {
    // Reverse order of making: a state made while another was being made (its dependency) goes
    // after it. A state asked for while the others go is made and goes too.
    for (;;) {
        Made m;
        {
            std::lock_guard lock(_making);
            if (_made.empty()) break;
            m = _made.back();
            _made.pop_back();
        }
        m.kind.destroy(m.state);
        _slots[m.slot].store(nullptr, std::memory_order_release);
    }
}

Context& Context::Current() {
    Context* c = current.load(std::memory_order_acquire);
    return c ? *c : Process();
}

Context& Context::Process() {
    static Context* process = new Context();
    return *process;
}

size_t Context::NextSlot() {
    static std::atomic<size_t> next{0};
    size_t slot = next++;
    if (slot >= kMaxStates) {
        std::fprintf(stderr, "engine::Context: more than %zu kinds of state\n", kMaxStates);
        std::abort();
    }
    return slot;
}

void* Context::Make(size_t slot, const Kind& kind) {
    std::lock_guard lock(_making);
    if (void* p = _slots[slot].load(std::memory_order_acquire)) return p;
    void* state = kind.make();
    _made.push_back({slot, state, kind});
    _slots[slot].store(state, std::memory_order_release);
    return state;
}

void Context::InheritFrom(Context& outer) {
    *_types = outer.types();
    std::lock_guard lock(outer._making);
    for (const Made& m : outer._made) {
        if (!m.kind.copy) continue;
        void* state = m.kind.copy(m.state);
        _made.push_back({m.slot, state, m.kind});
        _slots[m.slot].store(state, std::memory_order_release);
    }
}

Context::Scope::Scope() : _owned(std::make_unique<Context>()), _current(_owned.get()) {
    _owned->InheritFrom(Current());
    Scopes& s = LiveScopes();
    std::lock_guard lock(s.mutex);
    s.live.push_back(_current);
    MakeInnermostCurrent(s);
}

Context::Scope::Scope(Context& existing) : _current(&existing) {
    Scopes& s = LiveScopes();
    std::lock_guard lock(s.mutex);
    s.live.push_back(_current);
    MakeInnermostCurrent(s);
}

Context::Scope::~Scope() {
    // The context's states go while it is still current (their destructors may reach it); only
    // then does it stop being current, and only then is it freed: a worker thread may be
    // reading the current pointer.
    if (_owned) _owned->DestroyStates();
    Scopes& s = LiveScopes();
    {
        std::lock_guard lock(s.mutex);
        // The innermost entry for this context: the same one may be shown by nested scopes.
        auto it = std::find(s.live.rbegin(), s.live.rend(), _current);
        s.live.erase(std::next(it).base());
        MakeInnermostCurrent(s);
    }
    _owned.reset();
}

}  // namespace engine
