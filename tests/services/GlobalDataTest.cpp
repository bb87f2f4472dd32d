/*
 * Checks that GlobalData keeps one living entity per name and carries it across scene loads. The
 * fixture writes two small scene files to a temporary folder and points the asset root there. The
 * tests then load scenes or create entities by hand and count those that are left under a name.
 */
#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/Harness.h"
#include "services/utils/GlobalData.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using Kestrova::Utils::GlobalData;
namespace fs = std::filesystem;

namespace {

// Searches every scene the runtime lists, the persistent one included, and skips entities that are
// destroyed but still listed. The pointers belong to the runtime and must not be kept beyond the
// entities' lives.
std::vector<engine::Entity*> Named(engine::Runtime& rt, const std::string& name) {
    std::vector<engine::Entity*> out;
    for (auto* s : rt.Scenes())
        for (auto& e : s->entities())
            if (!e->IsDestroyed() && e->name == name) out.push_back(e.get());
    return out;
}

// Two scenes that each carry an entity "Keeper" with GlobalData, told apart by position.
struct GlobalDataScenes : ::testing::Test {
    // Read before the constructor body changes the root, so the destructor can restore it.
    std::string oldRoot = engine::Assets::Root();
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tennis-globaldata-" + std::to_string(::getpid()));
    GlobalDataScenes() {
        // The scene files name the component as text, so the type must be registered before they
        // are loaded.
        engine::TypeRegistry::Instance().Add<GlobalData>();
        fs::create_directories(dir / "scenes");
        for (auto [name, x] : {std::pair{"First", 1}, std::pair{"Second", 2}})
            std::ofstream(dir / "scenes" / (std::string(name) + ".json"))
                << R"({"entities": [{"name": "Keeper", "position": [)" << x
                << R"(, 0, 0], "components": [{"type": "GlobalData"}]}, {"name": "Plain"}]})";
        engine::Assets::SetRoot(dir.string());
    }
    ~GlobalDataScenes() override {
        engine::Assets::SetRoot(oldRoot);
        fs::remove_all(dir);
    }
};

}  // namespace

TEST_F(GlobalDataScenes, TheFirstEntityOfANameSurvivesAndLaterOnesAreDestroyed) {
    engine::testing::Harness h;
    h.runtime.SetBuildList({"First", "Second"});
    ASSERT_EQ(h.Load("First").error(), "");
    ASSERT_EQ(h.Load("Second").error(), "");
    h.Frame();
    auto keepers = Named(h.runtime, "Keeper");
    ASSERT_EQ(keepers.size(), 1u);
    // The first scene puts its keeper at x = 1 and the second at x = 2, so 1 proves which one
    // survived.
    EXPECT_EQ(keepers[0]->transform().position().x, 1.0f);
    EXPECT_EQ(keepers[0]->scene(), &h.runtime.persistentScene());
    // Plain has no GlobalData, so the first scene's copy went away with its scene and only the
    // second's remains.
    EXPECT_EQ(Named(h.runtime, "Plain").size(), 1u);
}

TEST_F(GlobalDataScenes, ADestroyedKeeperFreesItsName) {
    {
        engine::testing::Harness first;
        first.runtime.SetBuildList({"First"});
        ASSERT_EQ(first.Load("First").error(), "");
    }
    // A new runtime (or a keeper destroyed by hand) must not forbid the name for good.
    engine::testing::Harness h;
    auto& e = h.runtime.CreateEntity("Keeper");
    e.AddComponent<GlobalData>();
    h.Frame();
    EXPECT_EQ(Named(h.runtime, "Keeper").size(), 1u);
    auto& twin = h.runtime.CreateEntity("Keeper");
    twin.AddComponent<GlobalData>();
    // Checked before any frame runs: the duplicate is already destroyed when AddComponent returns.
    EXPECT_TRUE(twin.IsDestroyed());
    h.runtime.Destroy(e);
    // The name is free again once the keeper has been destroyed and a frame has passed, so the
    // heir below is kept.
    h.Frame();
    auto& heir = h.runtime.CreateEntity("Keeper");
    heir.AddComponent<GlobalData>();
    h.Frame();
    EXPECT_EQ(Named(h.runtime, "Keeper").size(), 1u);
}
