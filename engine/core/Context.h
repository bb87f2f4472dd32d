#pragma once
#include "engine/core/Log.h"
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Runtime;
class TypeRegistry;

// Everything a run changes as it goes: the clocks, the generator, the log's hooks, the scene
// types, the running runtime, and the state of every module and layer above (`Get<T>()`). A
// game host makes a fresh one current for its lifetime, so two hosts one after the other (two
// tests) share nothing. Outside any host a context of the process serves: the types registered
// at start-up live there, and every new context starts with a copy of them.
class Context {
public:
    // The running frame's times that Time shows (the timers of the host's timeline are
    // engine::Clock's, a state of its own).
    struct FrameTimes {
        float deltaTime = 0, unscaledDeltaTime = 0, realDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
        double time = 0, realtime = 0;
        long long frameCount = 0;
    };
    // The log's hooks; they hear the main thread's messages logged while this context is current.
    struct LogHooks {
        std::recursive_mutex mutex;
        std::map<int, Log::Hook> hooks;
        int nextHook = 1;
        bool inHook = false;
    };

    // Makes a fresh context current for its own lifetime, starting with the scene types of the
    // context current before it and a copy of its inherited states (below); at its end the context before it is current again. Ends in any
    // order: a scope that ends while a later one is current leaves that one current.
    class Scope {
    public:
        Scope();
        // Makes `existing` current again for the scope's lifetime, without owning it (start-up
        // registrations into the process's context).
        explicit Scope(Context& existing);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Context& context() { return *_current; }

    private:
        std::unique_ptr<Context> _owned;
        Context* _current;
    };

    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context of the innermost live scope, or the process's. Any thread may ask.
    static Context& Current();
    // The context outside every scope: made on first use and never destroyed, since static
    // destructors and worker threads may still log at exit.
    static Context& Process();

    FrameTimes frameTimes;
    uint64_t randomState = 0;
    LogHooks log;
    Runtime* runtime = nullptr;
    TypeRegistry& types() { return *_types; }

    // The state of type T in this context: made with T() on first use, destroyed with the
    // context, in the reverse order of making. A module or a layer above the engine keeps its
    // state in a struct of its own this way, without the engine knowing it. Any thread may ask.
    // A T that declares `static constexpr bool inherited = true` is the configuration a command
    // line gives the process (the data folder, a replaced settings file): a new context starts
    // with a copy of the current one's.
    template <class T>
    T& Get() {
        const size_t slot = SlotOf<T>();
        if (void* p = _slots[slot].load(std::memory_order_acquire)) return *static_cast<T*>(p);
        Kind kind{[] { return static_cast<void*>(new T()); }, [](void* p) { delete static_cast<T*>(p); }, nullptr};
        if constexpr (requires { requires T::inherited; })
            kind.copy = [](const void* from) { return static_cast<void*>(new T(*static_cast<const T*>(from))); };
        return *static_cast<T*>(Make(slot, kind));
    }

private:
    static constexpr size_t kMaxStates = 512;
    static size_t NextSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();  // an identity, the same in every context
        return slot;
    }
    struct Kind {
        void* (*make)();
        void (*destroy)(void*);
        void* (*copy)(const void*);  // only for inherited states
    };
    struct Made {
        size_t slot;
        void* state;
        Kind kind;
    };
    void* Make(size_t slot, const Kind& kind);
    void InheritFrom(Context& outer);
    void DestroyStates();

    std::unique_ptr<TypeRegistry> _types;
    std::array<std::atomic<void*>, kMaxStates> _slots{};
    std::recursive_mutex _making;
    std::vector<Made> _made;
};

}  // namespace engine
