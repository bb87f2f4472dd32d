/*
 * Holds the asset data and the declared types together: the scenes and templates on disk are
 * brought up one by one, and the log is searched for complaints about undeclared names. Assets are
 * found by listing their folders, so a new JSON file is covered without a change here. Each gets
 * its own harness, which keeps its log apart from the others.
 */
#include "app/TypeRegistration.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> AssetNames(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TENNIS_ASSET_DIR) / folder))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the runs alike.
    std::sort(names.begin(), names.end());
    return names;
}

// What the loader and the registry say when data names something no declaration has.
void ExpectNothingUndeclared(const engine::testing::Harness& h) {
    // These phrases must follow the wording of the logged messages.
    for (const auto& line : h.log())
        for (const char* phrase : {" has no field '", " binds the method '", "declares no type name", "declared by two types"})
            EXPECT_TRUE(line.text.find(phrase) == std::string::npos) << line.text;
}

}  // namespace

TEST(Declarations, EveryTypeRegistersUnderTheNameItDeclares) {
    // Created before the registration, so that its log is there to receive the messages.
    engine::testing::Harness h;
    RegisterAllTypes();
    ExpectNothingUndeclared(h);
}

TEST(Declarations, EverySceneAndTemplateNamesOnlyDeclaredFieldsAndMethods) {
    RegisterAllTypes();
    auto scenes = AssetNames("scenes");
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        engine::testing::Harness h;
        h.AddSystem<engine::PhysicsWorld>();
        EXPECT_EQ(h.Load(scene).error(), "");
        ExpectNothingUndeclared(h);
    }
    auto templates = AssetNames("templates");
    ASSERT_FALSE(templates.empty());
    for (const std::string& name : templates) {
        SCOPED_TRACE(name);
        engine::testing::Harness h;
        h.AddSystem<engine::PhysicsWorld>();
        auto made = h.runtime.Instantiate(engine::TemplateRef{name}, {0, 0, 0});
        EXPECT_TRUE(made.ok()) << made.error();
        ExpectNothingUndeclared(h);
    }
}
