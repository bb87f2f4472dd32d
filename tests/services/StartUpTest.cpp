#include "ServiceFixture.h"
#include "services/ServiceTypes.h"
#include "services/analytics/UserPropertiesTracker.h"
#include "services/utils/DoOnMainThread.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Keys no one else would write, so that finding one means it leaked.
const char* kKeys[] = {"AndroidKey7Hq2Wz", "IosKey4Rt9Np", "DevKey8Lx3Vb6Mc1"};

// An asset folder holding only the services entity of the real match scene, so the test stays
// about the services whatever else the match scene holds.
class ServicesOnlyAssets {
public:
    // The real scene is found through the current asset root, so the root is switched only after
    // the scene has been read and the cut-down copy written. The old root is saved first, for the
    // destructor.
    explicit ServicesOnlyAssets(const std::string& dir) : _old(engine::Assets::Root()), _dir(dir) {
        auto match = nlohmann::json::parse(*engine::Assets::ReadFile(engine::Assets::ScenePath("Match")));
        nlohmann::json scene = {{"entities", nlohmann::json::array()}};
        for (auto& e : match["entities"])
            if (e.value("name", "") == "Services") scene["entities"].push_back(e);
        fs::create_directories(_dir + "/scenes");
        // The unnamed stream closes at the end of its statement, so the file is complete before
        // anything loads it.
        std::ofstream(_dir + "/scenes/Match.json") << scene.dump();
        std::ofstream(_dir + "/build.json") << R"({"scenes": ["Match"]})";
        // The asset folder has no build settings of its own: only the override can supply them.
        engine::Assets::SetRoot(_dir);
    }
    // Only the root is put back. The folder lies inside the fixture's data folder and is removed
    // with it; since this object is declared after the fixture, it is destroyed first and the root
    // never points at a removed folder.
    ~ServicesOnlyAssets() { engine::Assets::SetRoot(_old); }

private:
    std::string _old, _dir;
};

std::string ReadAll(const fs::path& p) { return engine::Assets::ReadFile(p.string()).value_or(""); }

}  // namespace

TEST(StartUp, RunsFromTheMatchSceneAndWritesNoKeyAnywhere) {
    ServiceFixture f(true);
    RegisterServiceTypes();
    ServicesOnlyAssets assets(f.dataDir + "/assets");
    std::string settings = f.dataDir + "/../tennis-startup-settings-" + std::to_string(::getpid()) + ".json";
    std::ofstream(settings) << nlohmann::json{
        {"ironsrc_android_key", kKeys[0]},
        {"ironsrc_ios_key", kKeys[1]},
        {"appsflyer_dev_key", kKeys[2]},
        {"consumable_product_ids",
         {"c1"}}}.dump();
    engine::Assets::OverrideText("BuildSetting.json", settings);

    ASSERT_EQ(f.h.Load("Match").error(), "");
    f.h.Step(0.5f);
    sdk::PushMessaging::Inject("sender", sdk::PushMessaging::Message{{{"t", "b"}}, "", {}});
    f.Settle();
    Kestrova::Utils::UserPropertiesTracker::Instance()->AddInterstitialShowCount();
    f.h.runtime.Quit();
    f.h.Frame();
    f.Settle();

    // It did start: the attribution SDK was given its key, the remote defaults registered.
    EXPECT_TRUE(f.h.LogContains("GameInitialManager->Finish Initilal all third party services"));
    auto start = sdk::AttributionSdk::record().Calls("start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0]["keyGiven"].get<bool>());
    EXPECT_EQ(sdk::RemoteConfig::GetValue("appsflyer_dev_key").StringValue(), kKeys[2]);
    EXPECT_FALSE(sdk::RemoteConfig::record().Calls("setDefaults").empty());
    EXPECT_TRUE(fs::exists(f.dataDir + "/sdk/attribution.jsonl"));

    int files = 0;
    for (auto& entry : fs::recursive_directory_iterator(f.dataDir)) {
        if (!entry.is_regular_file() || entry.path().string().find("/assets/") != std::string::npos) continue;
        ++files;
        std::string content = ReadAll(entry.path());
        for (const char* key : kKeys) EXPECT_EQ(content.find(key), std::string::npos) << key << " in " << entry.path();
    }
    EXPECT_GE(files, 4);  // the log, the store and the stand-ins' records
    for (auto& line : f.h.log())
        for (const char* key : kKeys) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
    fs::remove(settings);
}

TEST(StartUp, TheServicesStartOnceAndSurviveReloads) {
    ServiceFixture f;
    RegisterServiceTypes();
    ServicesOnlyAssets assets(f.dataDir + "/assets");
    engine::Assets::OverrideText("BuildSetting.json", engine::Assets::Path("../BuildSetting.json"));
    std::ofstream(f.dataDir + "/BuildSetting.json") << R"({"appsflyer_dev_key": "k"})";
    ASSERT_EQ(f.h.Load("Match").error(), "");
    f.h.Step(0.3f);
    f.Settle();
    ASSERT_EQ(f.h.Load("Match").error(), "");
    f.h.Step(0.3f);
    f.Settle();
    int services = 0;
    for (auto* scene : f.h.runtime.Scenes())
        for (auto& e : scene->entities())
            if (!e->IsDestroyed() && e->name == "Services") ++services;
    EXPECT_EQ(services, 1);
    EXPECT_EQ(f.h.LogCount("GameInitialManager->Finish Initilal all third party services"), 1);
    EXPECT_EQ(sdk::AttributionSdk::record().Calls("start").size(), 1u);
    EXPECT_EQ(sdk::DependencyChecker::record().Calls("checkDependencies").size(), 1u);
}
