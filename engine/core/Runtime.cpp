/*
 * Runs the frame loop and manages the life of scenes, entities, components, timers and routines. A
 * frame applies a pending scene load, steps physics, calls Start, Update and LateUpdate, and then
 * frees what was destroyed. New objects go through Activate, which registers a whole tree before
 * waking it. Destruction has two stages: marking makes Refs test false at once, and
 * RemoveDestroyed later runs the hooks and releases the memory. Hooks may create or destroy
 * objects while a loop runs, so several loops read lists by index, copy them or swap them out
 * first.
 */
#include "engine/core/Runtime.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Assets.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Time.h"
#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Lists a parent before its children. Activate relies on this to settle the parent's active state
// first, and RemoveDestroyed walks the list backwards to free children first.
void CollectSubtree(Entity& e, std::vector<Entity*>& out) {
    out.push_back(&e);
    for (Transform* c : e.transform().children()) CollectSubtree(c->entity(), out);
}
}  // namespace

// Both scenes exist from the start, so entities can be created before the first load; -1 marks a
// scene that has no place in the build list.
Runtime::Runtime()
    : _context(Context::Current()), _active(std::make_unique<Scene>("Untitled", -1)),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    _context.runtime = this;
    Time::Reset();
    Log::SetMainThread();
}

Runtime::~Runtime() {
    Shutdown();
    // Another Runtime may have taken over the context since, and its pointer must stay.
    if (_context.runtime == this) _context.runtime = nullptr;
}

// Only roots are marked, because MarkDestroyed covers the whole subtree. Routines and timers are
// cleared last, since the destroy hooks run by RemoveDestroyed may still add some.
void Runtime::Shutdown() {
    for (Scene* s : Scenes())
        for (auto& e : s->entities())
            if (!e->transform().parent()) MarkDestroyed(*e);
    RemoveDestroyed();
    _routines.clear();
    _timers.clear();
}

Runtime& Runtime::Current() { return *Context::Current().runtime; }
Runtime* Runtime::TryCurrent() { return Context::Current().runtime; }

std::vector<Scene*> Runtime::Scenes() const { return {_active.get(), _persistent.get()}; }

// ---------------------------------------------------------------- frame

void Runtime::Frame(float realDelta) {
    Time::Advance(realDelta, maximumDeltaTime);

    // 1. A load asked for during the previous frame.
    _lastLoadError.clear();
    ApplyPendingLoad();
    if (_firstFrame) {
        _firstFrame = false;
        // Like a phone, the game hears one resume when it starts.
        ForEachActiveBehaviour([](Behaviour& b) { b.OnApplicationPause(false); });
    }

    // 2. Input and transfers.
    ForEachSystem([](FrameSystem& s) { s.BeforeFrame(); });

    // 3. Physics in fixed steps, as far as game time allows.
    float fixed = Time::fixedDeltaTime();
    if (fixed > 0) {
        // Time left over carries into the next frame: with a step of 0.02 and a frame of 0.05, two
        // steps run and 0.01 stays. The 1e-7 lets a step run when rounding leaves the sum just
        // short, which can push the sum slightly below zero, hence the reset after the loop. At
        // most 64 steps run in one frame.
        _fixedAccumulator += Time::deltaTime();
        int guard = 0;
        while (_fixedAccumulator >= fixed - 1e-7 && guard++ < 64) {
            _fixedAccumulator -= fixed;
            ForEachSystem([fixed](FrameSystem& s) { s.FixedStep(fixed); });
        }
        if (_fixedAccumulator < 0) _fixedAccumulator = 0;
    }

    // 4. Start.
    RunStarts();

    // 5. Update, in creation order; behaviours created during it wait for their Start.
    for (size_t i = 0, n = _behaviours.size(); i < n; ++i) {
        // The list is read by index up to the size taken beforehand, because Update may append
        // behaviours and move the list's storage.
        Behaviour* b = _behaviours[i];
        if (b->_started && b->isActiveAndEnabled()) b->Update();
    }

    // 6. Timers and routines whose wait is over.
    RunTimers();
    RunRoutines();

    // 7. LateUpdate.
    for (size_t i = 0, n = _behaviours.size(); i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b->_started && b->isActiveAndEnabled()) b->LateUpdate();
    }

    // 8. Remove destroyed entities, then draw.
    RemoveDestroyed();
    // Delivered after the removal, so destroyed behaviours do not hear it, and only once however
    // often quitting is requested.
    if (_quitRequested && !_quitDelivered) DeliverQuit();
    ForEachSystem([](FrameSystem& s) { s.Draw(); });
}

// Calls Start on behaviours that are active and have not had it yet. The pending list is moved out
// first, so a behaviour created inside a Start lands on the new list and waits for the next frame.
void Runtime::RunStarts() {
    if (_pendingStart.empty()) return;
    // Those still waiting go on a list kept from the last frame, which holds room for them.
    std::vector<Behaviour*> batch = std::move(_pendingStart);
    _pendingStart = std::move(_spareStart);
    _pendingStart.clear();
    for (size_t i = 0; i < batch.size(); ++i) {
        Behaviour* b = batch[i];
        if (b->_destroyed || b->_started) continue;
        if (!b->isActiveAndEnabled()) {
            _pendingStart.push_back(b);  // starts when first enabled
            continue;
        }
        // Set before the call, so Start already counts as done while its body runs.
        b->_started = true;
        b->Start();
    }
    batch.clear();
    _spareStart = std::move(batch);
}

// Resumes each routine whose wait is over. Finished ones stay in the list until the loop ends,
// which keeps the indexes valid and the states alive while resume works on them.
void Runtime::RunRoutines() {
    const long long frame = Time::frameCount();
    const double now = Time::time(), real = Time::realtimeSinceStartup();
    bool anyFinished = false;
    std::function<void(RoutineState&)> resume = [&](RoutineState& s) {
        s.running = true;
        s.coroutine.resume();
        s.running = false;
        if (s.coroutine.done()) s.finished = true;
        if (!s.finished) return;
        anyFinished = true;
        s.Destroy();
        // A routine awaiting the finished one continues in this same frame instead of at the next
        // poll. The checks make sure it still waits for exactly this routine, as it may have been
        // stopped or moved on to another wait. The call recurses, so a chain of awaiting routines
        // unwinds in one go.
        if (auto w = s.waiter.lock();
            w && !w->finished && w->coroutine && w->wait.kind == Wait::Kind::Routine && w->wait.routine.get() == &s) {
            w->wait = Wait{};
            resume(*w);
        }
    };
    // Routines added while the loop runs lie beyond n and are left for a later frame. The
    // reference stays good if the vector grows, because the vector holds pointers to the states.
    for (size_t i = 0, n = _routines.size(); i < n; ++i) {
        RoutineState& s = *_routines[i];
        if (s.finished || !s.coroutine || s.running) {
            anyFinished |= s.finished;
            continue;
        }
        // A wait begun in frame 10 is polled from frame 11 on, even one of zero seconds.
        if (frame <= s.waitFrame) continue;
        bool over = false;
        switch (s.wait.kind) {
        case Wait::Kind::Seconds: over = now >= s.resumeAt; break;
        case Wait::Kind::RealSeconds: over = real >= s.resumeAt; break;
        case Wait::Kind::NextFrame: over = true; break;
        // A missing predicate counts as fulfilled, so such a wait ends at the next poll.
        case Wait::Kind::Until: over = !s.wait.until || s.wait.until(); break;
        case Wait::Kind::Routine: over = !s.wait.routine || s.wait.routine->finished; break;
        }
        if (over) resume(s);
    }
    if (anyFinished) std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

void Runtime::RunTimers() {
    if (_timers.empty()) return;
    const double now = Time::time();
    // Due timers are taken out before any of them runs, so a called method can schedule or cancel
    // timers without disturbing this loop. One it schedules with no delay runs in the next frame,
    // and IsInvoking no longer counts the timer being run.
    std::vector<Timer> due;
    for (auto it = _timers.begin(); it != _timers.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = _timers.erase(it);
        } else ++it;
    }
    // Earliest due time first, and the order of scheduling among equals, so the result does not
    // depend on the sort.
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (Timer& t : due) {
        // An empty method marks a delayed destroy. Both kinds hold their object through a Ref, so
        // a timer whose object has died in the meantime does nothing.
        if (!t.method.empty()) {
            if (Behaviour* b = t.behaviour.Get()) {
                if (!b->CallMethod(t.method))
                    Log::Error("Trying to Invoke method: " + b->TypeName() + "." + t.method + " couldn't be called.");
            }
        } else if (Object* o = t.target.Get()) {
            if (auto* e = dynamic_cast<Entity*>(o)) Destroy(*e);
            else if (auto* c = dynamic_cast<Component*>(o)) Destroy(*c);
        }
    }
}

void Runtime::ScheduleInvoke(Behaviour& b, std::string method, float delay) {
    _timers.push_back({Time::time() + std::max(0.0f, delay), _timerSeq++, Ref<Behaviour>(&b), std::move(method), {}});
}

void Runtime::CancelInvoke(Behaviour& b, std::string_view method) {
    // An empty name cancels every invoke of this behaviour. Timers without a method are delayed
    // destroys and are kept.
    std::erase_if(_timers, [&](const Timer& t) {
        return !t.method.empty() && t.behaviour.Get() == &b && (method.empty() || t.method == method);
    });
}

bool Runtime::IsInvoking(const Behaviour& b, std::string_view method) const {
    return std::any_of(_timers.begin(), _timers.end(), [&](const Timer& t) {
        return !t.method.empty() && t.behaviour.Get() == &b && (method.empty() || t.method == method);
    });
}

// ---------------------------------------------------------------- scenes

const std::vector<std::string>& Runtime::buildList() {
    if (!_buildListRead && _buildList.empty()) {
        // Set before reading, so a missing or broken file is reported at most once and not read
        // again on each call. A list that already has entries is used without reading the file.
        _buildListRead = true;
        if (auto text = Assets::ReadFile(Assets::Path("build.json"))) {
            auto j = OutsideJson::Parse(*text, Assets::Path("build.json"));
            // Points into the parsed document j, so it is valid only inside this block.
            const nlohmann::json* scenes = j && j->is_object() && j->contains("scenes") ? &(*j)["scenes"] : nullptr;
            if (!j) Log::Error(j.error());
            else if (!scenes || !scenes->is_array())
                Log::Error(Assets::Path("build.json") + ": expected an object with a \"scenes\" array");
            else
                for (auto& s : *scenes)
                    if (s.is_string()) _buildList.push_back(s.get<std::string>());
        }
    }
    return _buildList;
}

// Only notes the request; the load happens at the start of the next frame, so the calling
// behaviour's scene survives until then. A second request in the same frame replaces the first. A
// hook that returns true takes the request over, and the build list is not consulted.
Result<void> Runtime::LoadScene(const std::string& name) {
    if (_loadHook && _loadHook(name)) return {};
    const auto& list = buildList();
    if (std::find(list.begin(), list.end(), name) == list.end())
        return Failure{"Scene '" + name + "' couldn't be loaded because it has not been added to the build list"};
    _pendingLoad = name;
    _hasPendingLoad = true;
    return {};
}

Result<void> Runtime::LoadScene(int buildIndex) {
    const auto& list = buildList();
    if (buildIndex < 0 || buildIndex >= int(list.size()))
        return Failure{"Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the build list has " +
                       std::to_string(list.size()) + " scenes"};
    return LoadScene(list[size_t(buildIndex)]);
}

void Runtime::ApplyPendingLoad() {
    if (!_hasPendingLoad) return;
    // Cleared before loading, so a load requested by the new scene's Awake is kept for the next
    // frame.
    _hasPendingLoad = false;
    // The behaviour that asked is not there to hear it; the log and the host are.
    if (auto loaded = LoadSceneNow(_pendingLoad); !loaded) Log::Error(loaded.error());
}

// Builds the new scene completely before the old one is touched, so a failed build leaves the
// current scene running. A name outside the build list is still tried, with index -1.
Result<void> Runtime::LoadSceneNow(const std::string& name) {
    const auto& list = buildList();
    auto it = std::find(list.begin(), list.end(), name);
    int index = it == list.end() ? -1 : int(it - list.begin());
    auto scene = SceneBuilder(*this).BuildScene(name, index);
    if (!scene) {
        _lastLoadError = scene.error();
        return Failure{scene.error()};
    }
    _lastLoadError.clear();
    CommitScene(std::move(scene.value()));
    return {};
}

// The order matters: systems hear of the unloading while the old entities still exist, the old
// scene's destroy hooks run while it is still the active one, and only then does the new scene
// take its place and wake. Entities in the persistent scene are not touched.
void Runtime::CommitScene(std::unique_ptr<Scene> scene) {
    ForEachSystem([](FrameSystem& s) { s.OnSceneUnloading(); });
    for (auto& e : _active->entities())
        if (!e->transform().parent()) MarkDestroyed(*e);
    RemoveDestroyed();
    _active = std::move(scene);
    for (Entity* root : _active->RootEntities()) Activate(*root);
    Scene& loaded = *_active;
    // Runs over a copy, so a listener can add or remove listeners, itself included, during the
    // calls.
    for (auto& [id, listener] : std::map<int, std::function<void(Scene&)>>(_sceneLoaded)) listener(loaded);
}

int Runtime::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    int id = _nextListener++;
    _sceneLoaded[id] = std::move(listener);
    return id;
}

void Runtime::RemoveSceneLoadedListener(int id) { _sceneLoaded.erase(id); }

// Parses a template once and keeps it. The document sits behind a unique_ptr, so the returned
// pointer stays valid when more templates are added. Failures are not kept, so the next call tries
// the file again.
Result<const nlohmann::json*> Runtime::TemplateData(const std::string& name) {
    auto it = _templates.find(name);
    if (it != _templates.end()) return static_cast<const nlohmann::json*>(it->second.get());
    std::string file = Assets::TemplatePath(name);
    auto text = Assets::ReadFile(file);
    if (!text) return Failure{"no template named '" + name + "' (" + file + " cannot be read)"};
    auto parsed = OutsideJson::Parse(*text, file);
    if (!parsed) return Failure{parsed.error()};
    return static_cast<const nlohmann::json*>(
        _templates.emplace(name, std::make_unique<nlohmann::json>(std::move(*parsed))).first->second.get());
}

Result<const nlohmann::json*> Runtime::SceneData(const std::string& file) {
    auto text = Assets::ReadFile(file);
    if (!text) return Failure{file + ": cannot be read"};
    // Reading is cheap beside parsing; a file changed since it was parsed is parsed again.
    ParsedScene& kept = _scenes[file];
    if (kept.data && kept.text == *text) return static_cast<const nlohmann::json*>(kept.data.get());
    // Frees the earlier document, so a pointer returned before for this file ends here. If the new
    // text does not parse, data stays null and the next call parses again.
    kept.data.reset();
    auto parsed = OutsideJson::Parse(*text, file);
    if (!parsed) return Failure{parsed.error()};
    kept.text = std::move(*text);
    kept.data = std::make_unique<nlohmann::json>(std::move(*parsed));
    return static_cast<const nlohmann::json*>(kept.data.get());
}

// ---------------------------------------------------------------- entities

void Runtime::OnAttached(Component& c) {
    if (!c._registered) {
        c._registered = true;
        c._sequence = _nextSequence++;
        // The dynamic type, so a bucket holds components of exactly one class and derived classes
        // get their own.
        std::type_index type(typeid(c));
        auto it = _bucketOf.find(type);
        if (it == _bucketOf.end()) {
            _buckets.push_back(std::make_unique<TypeBucket>(TypeBucket{type, {}}));
            it = _bucketOf.emplace(type, _buckets.back().get()).first;
        }
        // A bucket that gains its first item may now answer queries that could not judge it while
        // empty; the new count makes MatchingBuckets look again.
        if (it->second->items.empty()) ++_bucketsChanged;
        it->second->items.push_back(&c);
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        _behaviours.push_back(b);
        _pendingStart.push_back(b);
    }
}

// Finds the bucket through typeid, so it must run while the component is still alive.
void Runtime::Unregister(Component& c) {
    if (!c._registered) return;
    c._registered = false;
    auto it = _bucketOf.find(std::type_index(typeid(c)));
    if (it != _bucketOf.end()) std::erase(it->second->items, &c);
}

const std::vector<const Runtime::TypeBucket*>& Runtime::MatchingBuckets(const std::type_info& type,
                                                                        bool (*isA)(Component*)) const {
    // Verdicts are cached per queried type: 0 is not judged, 1 matches, 2 does not. One item
    // settles a whole bucket because its items share one class, and a verdict is not revisited.
    // Matches can include buckets that have since become empty.
    TypeQuery& q = _queries[&type];
    if (q.judged == _bucketsChanged) return q.matches;
    q.judged = _bucketsChanged;
    q.verdicts.resize(_buckets.size(), 0);
    for (size_t i = 0; i < _buckets.size(); ++i) {
        if (q.verdicts[i] != 0 || _buckets[i]->items.empty()) continue;  // an empty bucket is judged later
        q.verdicts[i] = isA(_buckets[i]->items.front()) ? 1 : 2;
        if (q.verdicts[i] == 1) q.matches.push_back(_buckets[i].get());
    }
    return q.matches;
}

void Runtime::Activate(Entity& root) {
    std::vector<Entity*> tree;
    CollectSubtree(root, tree);
    // The whole tree is registered before the first Awake, so an Awake can already find components
    // further down.
    for (Entity* e : tree) {
        e->_live = true;
        for (auto& c : e->_components) OnAttached(*c);
    }
    // The root's active state follows its parent, if it has one.
    Transform* p = root.transform().parent();
    bool parentActive = p ? p->entity().activeInHierarchy() : true;
    for (Entity* e : tree) {
        // An Awake earlier in the tree may have destroyed this entity.
        if (e->_destroyed) continue;
        Transform* ep = e->transform().parent();
        bool pa = e == &root ? parentActive : ep->entity().activeInHierarchy();
        e->_activeInHierarchy = pa && e->_activeSelf;
        if (!e->_activeInHierarchy) continue;
        // The size is read again each time, because an Awake may add components to its own entity.
        for (size_t i = 0; i < e->_components.size(); ++i) {
            Component& c = *e->_components[i];
            if (c._destroyed || c._awoken) continue;
            c._awoken = true;
            c.Awake();
            // Checked again after Awake, which may have disabled or destroyed the component,
            // deactivated the entity, or already led to OnEnable.
            if (c._enabled && !c._destroyed && e->_activeInHierarchy && !c._enabledCalled) {
                c._enabledCalled = true;
                c.OnEnable();
            }
        }
    }
}

void Runtime::Deactivated(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllRoutines();
}

// The new entity joins its parent's scene, or the active one. It is linked to the parent before
// Activate, which takes the active state from there.
Entity& Runtime::CreateEntity(const std::string& name, Transform* parent) {
    Scene& scene = parent && parent->entity().scene() ? *parent->entity().scene() : *_active;
    Entity& e = scene.Add(std::make_unique<Entity>(name));
    if (parent) {
        e.transform()._parent = parent;
        parent->_children.push_back(&e.transform());
    }
    Activate(e);
    return e;
}

Result<Entity*> Runtime::Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                                     Transform* parent) {
    return Instantiate(templ, position, &rotation, parent);
}

Result<Entity*> Runtime::Instantiate(const TemplateRef& templ, const glm::vec3& position) {
    return Instantiate(templ, position, nullptr, nullptr);
}

Result<Entity*> Runtime::Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat* rotation,
                                     Transform* parent) {
    Scene& scene = parent && parent->entity().scene() ? *parent->entity().scene() : *_active;
    auto built = SceneBuilder(*this).BuildTemplate(templ.name, scene);
    if (!built) return Failure{"Instantiate failed: " + built.error()};
    Entity* root = built.value();
    if (parent) {
        root->transform()._parent = parent;
        parent->_children.push_back(&root->transform());
    }
    // Parent, position and rotation are set before Activate, so Awake sees the final placement. A
    // null rotation keeps the one the template was built with.
    root->transform().SetPosition(position);
    if (rotation) root->transform().SetRotation(*rotation);
    Activate(*root);
    return root;
}

Entity* Runtime::FindEntity(const std::string& path) const {
    for (Scene* s : Scenes())
        if (Entity* e = s->Find(path)) return e;
    return nullptr;
}

// Marks the whole subtree so that Refs test false and routines stop, but frees nothing: callers
// further up the stack may still be using these objects. Only the root is queued, as
// RemoveDestroyed collects the subtree again.
void Runtime::MarkDestroyed(Entity& root) {
    if (root._destroyed) return;  // already queued, alone or with an ancestor
    std::vector<Entity*> tree;
    CollectSubtree(root, tree);
    for (Entity* e : tree) {
        if (e->_destroyed) continue;
        e->_destroyed = true;
        e->Object::MarkDestroyed();
        e->transform().MarkDestroyed();
        for (auto& c : e->_components) {
            if (c->_destroyed) continue;
            c->_destroyed = true;
            c->Object::MarkDestroyed();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->StopAllRoutines();
        }
    }
    _destroyQueue.push_back(&root);
}

void Runtime::Destroy(Entity& entity, float delay) {
    if (entity._destroyed) return;
    if (delay > 0) {
        // The timer holds a Ref, so if the entity is destroyed sooner by other means the timer
        // finds nothing to do.
        _timers.push_back({Time::time() + delay, _timerSeq++, {}, {}, Ref<Object>(&entity)});
        return;
    }
    MarkDestroyed(entity);
}

void Runtime::Destroy(Component& c, float delay) {
    if (c._destroyed) return;
    if (delay > 0) {
        _timers.push_back({Time::time() + delay, _timerSeq++, {}, {}, Ref<Object>(&c)});
        return;
    }
    c._destroyed = true;
    c.Object::MarkDestroyed();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllRoutines();
    _componentDestroyQueue.push_back(&c);
}

void Runtime::RemoveDestroyed() {
    if (_destroyQueue.empty() && _componentDestroyQueue.empty()) return;
    // Hooks first, while every object is still in memory; they may destroy more.
    std::vector<Entity*> doomed;
    std::vector<Component*> doomedComponents;
    // Each round takes the queues as they stand, and hooks fill them anew for the next one. The
    // limit of 8 stops hooks that keep destroying new objects from looping forever; what is left
    // waits for the next call.
    for (size_t round = 0; round < 8 && (!_destroyQueue.empty() || !_componentDestroyQueue.empty()); ++round) {
        std::vector<Entity*> roots;
        roots.swap(_destroyQueue);
        std::vector<Component*> comps;
        comps.swap(_componentDestroyQueue);
        for (Entity* root : roots) {
            std::vector<Entity*> tree;
            CollectSubtree(*root, tree);
            for (Entity* e : tree) {
                // A child destroyed before its ancestor is reached twice, through its own root and
                // the ancestor's; _live keeps its hooks from running again.
                if (!e->_live) continue;
                for (size_t i = 0; i < e->_components.size(); ++i) {
                    Component& c = *e->_components[i];
                    // OnDisable answers an earlier OnEnable, and OnDestroy an earlier Awake; a
                    // component that was never woken hears neither.
                    if (c._enabledCalled) {
                        c._enabledCalled = false;
                        c.OnDisable();
                    }
                    if (c._awoken) c.OnDestroy();
                }
                e->_live = false;
            }
            doomed.push_back(root);
        }
        for (Component* c : comps) {
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            doomedComponents.push_back(c);
        }
    }
    // The lists hold raw pointers, so these entries must go before the objects they point to are
    // freed below.
    std::erase_if(_behaviours, [](Behaviour* b) { return b->_destroyed; });
    std::erase_if(_pendingStart, [](Behaviour* b) { return b->_destroyed; });

    for (Component* c : doomedComponents) Unregister(*c);
    for (Entity* root : doomed) {
        std::vector<Entity*> tree;
        CollectSubtree(*root, tree);
        for (Entity* e : tree)
            for (auto& c : e->_components) Unregister(*c);
    }
    // Single components go before entities, because c->entity() needs the entity still in memory.
    for (Component* c : doomedComponents) {
        Entity& e = c->entity();
        if (e._destroyed) continue;  // goes with its entity
        std::erase_if(e._components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (Entity* root : doomed) {
        std::vector<Entity*> tree;
        CollectSubtree(*root, tree);
        // A surviving parent must not keep a pointer to the freed child. It also keeps a parent
        // later in the list from collecting this child again.
        if (root->transform().parent()) root->transform().DetachFromParent();
        // Children first, so no entity outlives the parent it points to.
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
            Entity* e = *it;
            Scene* s = e->scene();
            std::unique_ptr<Entity> owned = s ? s->Remove(*e) : nullptr;
            owned.reset();
        }
    }
}

void Runtime::DontDestroyOnLoad(Entity& entity) {
    // The whole tree moves, even when a child is passed, since a scene change would otherwise
    // destroy the ancestors together with it.
    Entity& root = entity.transform().root()->entity();
    if (root.scene() == _persistent.get()) return;
    std::vector<Entity*> tree;
    CollectSubtree(root, tree);
    for (Entity* e : tree)
        if (Scene* s = e->scene())
            if (auto owned = s->Remove(*e)) _persistent->Add(std::move(owned));
}

// ---------------------------------------------------------------- application events

void Runtime::SetApplicationPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    ForEachActiveBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Runtime::DeliverQuit() {
    // Set before the calls, so a quit requested again from a hook is not delivered twice.
    _quitDelivered = true;
    ForEachActiveBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
}

void Runtime::AddSystem(FrameSystem& system) {
    // Adding a system twice has no effect. The stable sort keeps systems of equal order in the
    // sequence they were added.
    if (std::find(_systems.begin(), _systems.end(), &system) != _systems.end()) return;
    _systems.push_back(&system);
    std::stable_sort(_systems.begin(), _systems.end(), [](FrameSystem* a, FrameSystem* b) { return a->order() < b->order(); });
}

void Runtime::RemoveSystem(FrameSystem& system) { std::erase(_systems, &system); }

}  // namespace engine
