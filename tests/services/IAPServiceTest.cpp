/*
 * Feeds outcomes to the purchase service by hand, through OnFinishInit and OnFinishPurchase, and
 * checks who hears them. Each test builds its own fixture, which records what the finish callback
 * reports. The other results are read from the stored purchase count, the log and the analytics
 * records.
 */
#include "ServiceFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/analytics/UserPropertiesTracker.h"
#include "services/purchase/IAPService.h"
#include <gtest/gtest.h>

using namespace Kestrova::Utils;

namespace {
struct PurchaseFixture : ServiceFixture {
    IAPService& iap = IAPService::Instance();
    std::vector<bool> outcomes;
    PurchaseFixture() {
        h.runtime.CreateEntity("Services").AddComponent<UserPropertiesTracker>();
        // The handler writes into this fixture, so it must not be called once the fixture is gone.
        iap.onFinishBuyProccess.Add([this](bool ok) { outcomes.push_back(ok); });
    }
};
}  // namespace

TEST(IAPService, PriceTextIsTheDefaultUntilInitialised) {
    PurchaseFixture f;
    EXPECT_EQ(f.iap.GetLocalPriceString("any.product", "$0.99"), "$0.99");
    f.iap.OnFinishInit(true);
    // After a successful start the caller's default is no longer used, and a product without a
    // known price gives an empty text.
    EXPECT_EQ(f.iap.GetLocalPriceString("any.product", "$0.99"), "");
}

TEST(IAPService, RepeatedInitCountsAPurchaseOnce) {
    PurchaseFixture f;
    f.iap.Init(std::nullopt, std::nullopt, std::nullopt, nullptr);
    // If a second Init attached its handlers again, the one purchase below would be counted as 2.
    f.iap.Init(std::nullopt, std::nullopt, std::nullopt, nullptr);
    f.iap.OnFinishPurchase(true, "com.kestrova.tennis.no_ads", "");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("iapltv"), 1);
    EXPECT_EQ(f.h.LogCount("IAP on finish buy process userpropertie"), 1);
}

TEST(IAPService, EachCallbackHearsTheRealOutcomeOnce) {
    struct Case {
        bool result;
        bool successListener;
        int errorLines;
        // Follows the result alone: a success is counted even if nobody listens for it.
        int counted;
    } cases[] = {{false, false, 1, 0}, {false, true, 1, 0}, {true, true, 0, 1}, {true, false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.result << c.successListener);
        // A new fixture for each case, so the stored count starts from zero.
        PurchaseFixture f;
        f.iap.Init(std::nullopt, std::nullopt, std::nullopt, nullptr);
        std::vector<std::string> bought;
        if (c.successListener) IAPService::EventPurchaseSuccess->Add([&](const std::string& id) { bought.push_back(id); });
        f.iap.OnFinishPurchase(c.result, "diamonds", "card declined");
        EXPECT_EQ(f.outcomes, std::vector<bool>{c.result});
        EXPECT_EQ(f.h.LogCount("[IAPService : ] card declined"), c.errorLines);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("iapltv"), c.counted);
        // A failed purchase must not reach the success listener.
        EXPECT_EQ(bought.size(), c.result && c.successListener ? 1u : 0u);
    }
}

TEST(IAPService, InitialisationOutcomeReachesTheStoredCallback) {
    PurchaseFixture f;
    std::vector<bool> init;
    f.iap.Init(std::nullopt, std::nullopt, std::nullopt, [&](bool ok) { init.push_back(ok); });
    f.iap.OnFinishInit(false);
    EXPECT_EQ(init, std::vector<bool>{false});
    EXPECT_FALSE(f.iap.IsInitSuccess());
    f.iap.OnFinishInit(true);
    // Its callback would add false. The first callback stays in place instead, so the list grows
    // from false to false, true and then to false, true, true.
    f.iap.Init(std::nullopt, std::nullopt, std::nullopt, [&](bool) { init.push_back(false); });  // ignored now
    f.iap.OnFinishInit(true);
    EXPECT_EQ(init, (std::vector<bool>{false, true, true}));
}

TEST(IAPService, TheSampleInitReportsItsOutcomeAsAnEvent) {
    PurchaseFixture f;
    // Brings its own callback, which sends the outcome to the engine's analytics and nothing to
    // attribution.
    IAPService::InitIAPService();
    f.iap.OnFinishInit(true);
    auto events = sdk::EngineAnalytics::record().Calls("customEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "iap_initial");
    EXPECT_EQ(events[0]["parameters"]["Value"], "Successed");
    EXPECT_TRUE(sdk::AttributionSdk::record().Calls("trackRichEvent").empty());
}
