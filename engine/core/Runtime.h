#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <typeindex>
#include <unordered_map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Context;

// The engine: loaded scenes, the frame loop, timers and the systems that join the frame.
// One runs per context. Hosts, tools and tests hold it; behaviours use the free functions at
// the end of this file, which reach the current one.
class Runtime {
public:
    Runtime();
    ~Runtime();
    // Destroys every entity, with their OnDisable/OnDestroy, while the systems still exist.
    void Shutdown();
    static Runtime& Current();
    static Runtime* TryCurrent();

    // One frame of `realDelta` seconds, in the order engine/README.md gives.
    void Frame(float realDelta);
    float maximumDeltaTime = 1.0f / 3.0f;

    // ---- scenes
    // The build list: scene names by build index. Read from assets/build.json unless set.
    void SetBuildList(std::vector<std::string> names) { _buildList = std::move(names); }
    const std::vector<std::string>& buildList();
    // Asks for a load; it is applied at the start of the next frame. Fails for a scene that is
    // not in the build list.
    Result<void> LoadScene(const std::string& name);
    Result<void> LoadScene(int buildIndex);
    // Loads at once, outside the frame (tools and tests).
    Result<void> LoadSceneNow(const std::string& name);
    Scene* activeScene() const { return _active.get(); }
    Scene& persistentScene() { return *_persistent; }
    int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadedListener(int id);
    // Why the load applied in the last frame (or by LoadSceneNow) failed; empty when none failed.
    const std::string& lastLoadError() const { return _lastLoadError; }
    // Sees every load request first; returning true takes it over (a tool standing in for a
    // scene that is not built).
    void SetLoadRequestHook(std::function<bool(const std::string& name)> hook) { _loadHook = std::move(hook); }

    // ---- entities
    Entity& CreateEntity(const std::string& name, Transform* parent = nullptr);
    // A template's tree, live at once (Awake and OnEnable now, Start next frame).
    Result<Entity*> Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent = nullptr);
    // Keeps the rotation the template's own data gives its root.
    Result<Entity*> Instantiate(const TemplateRef& templ, const glm::vec3& position);
    void Destroy(Entity& entity, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    void DontDestroyOnLoad(Entity& entity);

    // The first live component of type T (or derived from it) in creation order; inactive
    // entities only when asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        Component* best = nullptr;
        for (const TypeBucket* b : MatchingBuckets(typeid(T), &IsA<T>))
            for (Component* c : b->items)
                if (Usable(*c, includeInactive)) {
                    if (!best || c->_sequence < best->_sequence) best = c;
                    break;
                }
        return best ? dynamic_cast<T*>(best) : nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Component*> found;
        for (const TypeBucket* b : MatchingBuckets(typeid(T), &IsA<T>))
            for (Component* c : b->items)
                if (Usable(*c, includeInactive)) found.push_back(c);
        std::sort(found.begin(), found.end(), [](Component* a, Component* b) { return a->_sequence < b->_sequence; });
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    // The live components of type T (or derived from it) in creation order, as
    // FindObjectsOfType lists them, walked in place: a system that visits a type every frame
    // pays for no list, sort or cast. `for (Graphic& g : runtime.ObjectsOfType<Graphic>())`.
    // A component destroyed during the walk is skipped from then on; one created during it may
    // or may not be visited. The walk must not outlive the frame step it began in.
    template <class T>
    class View;
    template <class T>
    View<T> ObjectsOfType(bool includeInactive = false) const {
        return View<T>(*this, includeInactive);
    }
    Entity* FindEntity(const std::string& path) const;
    std::vector<Scene*> Scenes() const;

    // ---- behaviours, for systems that walk them (the Gui system calls OnGui)
    template <class F>
    void ForEachActiveBehaviour(F&& f) {
        for (size_t i = 0; i < _behaviours.size(); ++i)
            if (Behaviour* b = _behaviours[i]; b && b->isActiveAndEnabled()) f(*b);
    }

    // ---- systems
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);
    template <class T>
    T* GetSystem() const {
        for (FrameSystem* s : _systems)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // ---- application events
    void SetApplicationPaused(bool paused);
    void Quit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    bool quitDelivered() const { return _quitDelivered; }

private:
    // The engine's own bookkeeping, for the entities, behaviours and builder that call it.
    friend class Entity;
    friend class Behaviour;
    friend class SceneBuilder;
    void OnAttached(Component& c);
    void Activate(Entity& root);  // Awake/OnEnable for a freshly built tree
    void Deactivated(Component& c);
    void ScheduleInvoke(Behaviour& b, std::string method, float delay);
    void CancelInvoke(Behaviour& b, std::string_view method);
    bool IsInvoking(const Behaviour& b, std::string_view method) const;
    void AddRoutine(std::shared_ptr<RoutineState> state) { _routines.push_back(std::move(state)); }
    Result<const nlohmann::json*> TemplateData(const std::string& name);
    Result<const nlohmann::json*> SceneData(const std::string& file);
    Result<Entity*> Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat* rotation,
                                Transform* parent);

    // Live components by their exact type, so a search by type looks at few candidates.
    struct TypeBucket {
        std::type_index type;
        std::vector<Component*> items;  // creation order
    };
    // Per searched type: which buckets hold it (0 not known yet, 1 yes, 2 no), as judged when
    // the buckets last changed.
    struct TypeQuery {
        std::vector<char> verdicts;
        std::vector<const TypeBucket*> matches;
        uint64_t judged = ~uint64_t(0);  // the value of _bucketsChanged it was judged at
    };
    template <class T>
    static bool IsA(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }
    static uint64_t Sequence(const Component& c) { return c._sequence; }
    static bool Usable(const Component& c, bool includeInactive) {
        return !c._destroyed && (includeInactive || c.entity().activeInHierarchy());
    }
    const std::vector<const TypeBucket*>& MatchingBuckets(const std::type_info& type, bool (*isA)(Component*)) const;
    void Unregister(Component& c);

    // Calls `f` on each system as they stand when the walk begins: one added or removed by
    // another's step takes part from the next walk. Few systems join a runtime, so the list is
    // copied without allocating.
    template <class F>
    void ForEachSystem(F&& f) {
        std::array<FrameSystem*, 16> few;
        std::vector<FrameSystem*> many;
        FrameSystem* const* list = few.data();
        const size_t n = _systems.size();
        if (n <= few.size()) std::copy(_systems.begin(), _systems.end(), few.begin());
        else many = _systems, list = many.data();
        for (size_t i = 0; i < n; ++i) f(*list[i]);
    }
    void ApplyPendingLoad();
    void CommitScene(std::unique_ptr<Scene> scene);
    void RunStarts();
    void RunRoutines();
    void RunTimers();
    void RemoveDestroyed();
    void MarkDestroyed(Entity& entity);
    void DeliverQuit();

    struct Timer {
        double due;
        long long seq;
        Ref<Behaviour> behaviour;  // for Invoke
        std::string method;
        Ref<Object> target;  // for delayed Destroy
    };

    Context& _context;  // the one current when it was made, whose runtime it is
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::string> _buildList;
    bool _buildListRead = false;
    std::string _pendingLoad;
    bool _hasPendingLoad = false;
    std::string _lastLoadError;
    std::function<bool(const std::string&)> _loadHook;
    std::map<int, std::function<void(Scene&)>> _sceneLoaded;
    int _nextListener = 1;

    std::vector<std::unique_ptr<TypeBucket>> _buckets;
    std::unordered_map<std::type_index, TypeBucket*> _bucketOf;
    // By the address of the type's description, which costs no hashing of its name; a type
    // described twice would only be judged twice.
    mutable std::unordered_map<const std::type_info*, TypeQuery> _queries;
    // Counts the new buckets and the empty ones that gained an item: until it moves, every
    // query's judgement stands.
    uint64_t _bucketsChanged = 0;
    uint64_t _nextSequence = 0;
    std::vector<Behaviour*> _behaviours;  // creation order
    std::vector<Behaviour*> _pendingStart;
    std::vector<Behaviour*> _spareStart;  // empty; its room serves the next frame's waiting list
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<Timer> _timers;
    long long _timerSeq = 0;
    std::vector<Entity*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<FrameSystem*> _systems;
    std::map<std::string, std::unique_ptr<nlohmann::json>> _templates;  // parsed once per run
    // Scene files by path, with the text they were parsed from: a match loads the same scene
    // again and again.
    struct ParsedScene {
        std::string text;
        std::unique_ptr<nlohmann::json> data;
    };
    std::map<std::string, ParsedScene> _scenes;

    double _fixedAccumulator = 0;
    bool _firstFrame = true;
    bool _quitRequested = false;
    bool _quitDelivered = false;
    bool _paused = false;
};

// The walk Runtime::ObjectsOfType gives: the few buckets that hold the type, merged by
// creation order as it goes. Empty when made without a runtime.
template <class T>
class Runtime::View {
public:
    // Buckets merged in place; a type spread over more concrete types than this is listed
    // (and sorted) when the view is made, as FindObjectsOfType does.
    static constexpr size_t kMerged = 8;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        iterator() = default;
        T& operator*() const { return *_current; }
        T* operator->() const { return _current; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        bool operator==(const iterator& other) const { return _current == other._current; }

    private:
        friend class View;
        explicit iterator(const View& view) : _includeInactive(view._includeInactive) {
            if (view._listed) _list = &view._list;
            else if (view._buckets->size() == 1) _one = &view._buckets->front()->items;
            else {
                _many = view._buckets;
                _count = std::min(_many->size(), kMerged);  // a bucket judged during the walk is not visited
            }
            Advance();
        }
        void Advance() {
            if (_one) {
                // One concrete type, the usual case: its bucket is in creation order already.
                while (_at[0] < _one->size())
                    if (Component* c = (*_one)[_at[0]++]; Usable(*c, _includeInactive)) {
                        _current = static_cast<T*>(c);
                        return;
                    }
                _current = nullptr;
                return;
            }
            if (_list) {
                _current = _at[0] < _list->size() ? (*_list)[_at[0]++] : nullptr;
                return;
            }
            for (;;) {
                Component* first = nullptr;
                size_t from = 0;
                for (size_t i = 0; i < _count; ++i) {
                    const auto& items = (*_many)[i]->items;
                    if (_at[i] < items.size() && (!first || Sequence(*items[_at[i]]) < Sequence(*first))) {
                        first = items[_at[i]];
                        from = i;
                    }
                }
                _current = nullptr;
                if (!first) return;
                ++_at[from];
                // Every item of a matching bucket was judged a T when its bucket was.
                if (Usable(*first, _includeInactive)) {
                    _current = static_cast<T*>(first);
                    return;
                }
            }
        }

        // Indices, not pointers into the buckets: a component created during the walk may
        // move a bucket's items.
        const std::vector<Component*>* _one = nullptr;          // the type's only bucket
        const std::vector<const TypeBucket*>* _many = nullptr;  // or its buckets, merged
        size_t _count = 0;
        const std::vector<T*>* _list = nullptr;  // or the list of a type spread too wide
        bool _includeInactive = false;
        std::array<size_t, kMerged> _at{};  // per bucket (or the list): the next item not yet passed
        T* _current = nullptr;              // nullptr: the end
    };

    View() = default;
    iterator begin() const { return _buckets || _listed ? iterator(*this) : iterator(); }
    iterator end() const { return {}; }

private:
    friend class Runtime;
    View(const Runtime& runtime, bool includeInactive) : _includeInactive(includeInactive) {
        const auto& buckets = runtime.MatchingBuckets(typeid(T), &IsA<T>);
        if (buckets.size() <= kMerged) {
            _buckets = &buckets;
            return;
        }
        _listed = true;
        _list = runtime.FindObjectsOfType<T>(includeInactive);
    }

    const std::vector<const TypeBucket*>* _buckets = nullptr;
    bool _includeInactive = false;
    bool _listed = false;
    std::vector<T*> _list;
};

// The calls behaviours make, on the current runtime. A failure on data comes back as a Result;
// a behaviour, having no caller to hand it to, logs it with OrLog().
inline Entity& CreateEntity(const std::string& name, Transform* parent = nullptr) {
    return Runtime::Current().CreateEntity(name, parent);
}
inline Result<Entity*> Instantiate(const TemplateRef& t, const glm::vec3& p, const glm::quat& r, Transform* parent = nullptr) {
    return Runtime::Current().Instantiate(t, p, r, parent);
}
inline Result<Entity*> Instantiate(const TemplateRef& t, const glm::vec3& p) { return Runtime::Current().Instantiate(t, p); }
inline void Destroy(Entity& e, float delay = 0) { Runtime::Current().Destroy(e, delay); }
inline void Destroy(Component& c, float delay = 0) { Runtime::Current().Destroy(c, delay); }
inline void DontDestroyOnLoad(Entity& e) { Runtime::Current().DontDestroyOnLoad(e); }
inline Result<void> LoadScene(const std::string& name) { return Runtime::Current().LoadScene(name); }
inline Result<void> LoadScene(int index) { return Runtime::Current().LoadScene(index); }
// nullptr also when no runtime exists (a static accessor asked outside the game).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindObjectOfType<T>(includeInactive) : nullptr;
}
// Walks the live components of type T in creation order (Runtime::ObjectsOfType); nothing when
// no runtime exists.
template <class T>
Runtime::View<T> ObjectsOfType(bool includeInactive = false) {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->ObjectsOfType<T>(includeInactive) : Runtime::View<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
