#include "MetaFixture.h"
#include "app/TypeRegistration.h"
#include "engine/presentation/Material.h"
#include "engine/storage/PlayerPrefs.h"
#include <gtest/gtest.h>

void RegisterTypesOnce() {
    static bool done = [] {
        RegisterAllTypes();
        return true;
    }();
    (void)done;
}

MetaFixture::MetaFixture(const std::string& scene, Prefs prefs, uint64_t seed, bool followLoads) : harness(seed) {
    RegisterTypesOnce();
    engine::Material::ClearLoaded();
    harness.runtime.SetLoadRequestHook([this, followLoads](const std::string& name) {
        loadRequests.push_back(name);
        return !followLoads;
    });
    for (auto& [key, value] : prefs) engine::PlayerPrefs::SetInt(key, value);
    loadError = harness.Load(scene);
    EXPECT_EQ(loadError, "");
}

MetaFixture::~MetaFixture() { engine::Time::SetTimeScale(1); }

void MetaFixture::Tap(glm::vec2 at) {
    harness.input.Press(at);
    harness.Frame();
    harness.input.Release(at);
    harness.Frame();
}
