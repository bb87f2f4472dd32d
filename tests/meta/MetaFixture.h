#pragma once
#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"
#include <string>
#include <utility>
#include <vector>

// A test harness for the progression screens, with an in-memory store filled with `prefs`.
// Loads the game asks for are recorded and, unless `followLoads`, taken over, so a test sees
// where a screen would go without leaving it.
class MetaFixture {
public:
    using Prefs = std::vector<std::pair<std::string, int>>;
    explicit MetaFixture(Prefs prefs = {}, uint64_t seed = 1, bool followLoads = false);
    ~MetaFixture();

    engine::testing::Harness harness;
    std::vector<std::string> loadRequests;

    // Loads a scene of the build list at once; false (and a test failure) when it cannot.
    bool Load(const std::string& scene);
    // What the director hands to the results scene at the end of a match.
    void HandOver(bool won, const std::string& scoreText = "8 - 3");

    engine::Entity* Find(const std::string& path) const { return harness.runtime.FindEntity(path); }
    template <class T>
    T& Get(const std::string& path) const {
        engine::Entity* e = Find(path);
        T* c = e ? e->GetComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("no such component at '" + path + "'");
        return *c;
    }
    void Step(float seconds) { harness.Step(seconds); }
    void Frames(int n) { harness.Frames(n); }
    // A press on one frame and the release on the next.
    void Tap(glm::vec2 at = {640, 300});
    // A touch at `from` moved to `to` over `seconds`, then released.
    void Drag(glm::vec2 from, glm::vec2 to, float seconds);
    bool Requested(const std::string& scene) const;
};

void RegisterTypesOnce();
