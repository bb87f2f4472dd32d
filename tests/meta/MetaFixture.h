#pragma once
#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"
#include <string>
#include <utility>
#include <vector>

// A real scene of the build list in a test harness, with an in-memory store filled with
// `prefs` before it loads. Loads the game asks for are recorded and taken over, so a test sees
// where the screen would go without leaving it.
class MetaFixture {
public:
    using Prefs = std::vector<std::pair<std::string, int>>;
    explicit MetaFixture(const std::string& scene, Prefs prefs = {}, uint64_t seed = 1, bool followLoads = false);
    ~MetaFixture();

    engine::testing::Harness harness;
    std::string loadError;
    std::vector<std::string> loadRequests;

    engine::Entity* Find(const std::string& path) const { return harness.runtime.FindEntity(path); }
    template <class T>
    T* Get(const std::string& path) const {
        engine::Entity* e = Find(path);
        return e ? e->GetComponent<T>() : nullptr;
    }
    void Step(float seconds) { harness.Step(seconds); }
    void Frames(int n) { harness.Frames(n); }
    // A press and release at a point of the screen over two frames.
    void Tap(glm::vec2 at = {640, 300});
};

// Registers every scene type once per process.
void RegisterTypesOnce();
