#include "ServiceFixture.h"
#include "services/analytics/AnalyticService.h"
#include "services/bootstrap/FirebaseManager.h"
#include <gtest/gtest.h>

using namespace Kestrova::Utils;
using sdk::AnalyticsSdk;
using sdk::AttributionSdk;
using sdk::EngineAnalytics;

namespace {

// Every back end open: the vendor's analytics switched on and attribution started.
struct DispatchFixture : ServiceFixture {
    AnalyticService& analytics = AnalyticService::Instance();
    // `openBackends` governs attribution alone; with false, engine and vendor analytics still
    // receive events.
    DispatchFixture(bool openBackends = true) {
        DoOnMainThread::Instance().Initial();
        auto& client = FirebaseManager::Instance();
        client.enableFirebaseAnalytic = true;
        client.Init();
        Settle();
        analytics.isInitAppFlyerSuccess = openBackends;
        // Cleared last, so that nothing recorded during start-up is counted by a test.
        ClearRecords();
    }
    void ClearRecords() {
        AnalyticsSdk::record().Clear();
        AttributionSdk::record().Clear();
        EngineAnalytics::record().Clear();
        h.ClearLog();
    }
};

}  // namespace

TEST(AnalyticService, RoutesEverySelectorToItsBackends) {
    // Each row gives a selector and the back ends it must reach. The names are no guide here:
    // FACEBOOK reaches all three, ENGINE_FACEBOOK none. The type is a plain int so that values
    // outside the listed selectors, 12 and -1, can be cast in; they behave like ALL.
    struct Case {
        int type;
        bool engine, firebase, appsflyer;
    } cases[] = {
        {ALL, true, true, true},
        {ENGINE, true, false, false},
        {FIREBASE, false, true, false},
        {APPSFLYER, false, false, true},
        {FACEBOOK, true, true, true},
        {ENGINE_FIREBASE, true, true, false},
        {ENGINE_APPFLYER, true, false, true},
        {ENGINE_FACEBOOK, false, false, false},
        {ENGINE_FIREBASE_APPSFLYER, true, true, true},
        {ENGINE_APPFLYER_FACEBOOK, true, false, true},
        {ENGINE_FACEBOOK_FIREBASE, true, true, false},
        {ALL_EXCLUDE_APPSFLYER, true, true, false},
        {12, true, true, true},
        {-1, true, true, true},
    };
    DispatchFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Without this, the counts of earlier rows would add to those of the current one.
        f.ClearRecords();
        f.analytics.LogEvent("FullAds Show-1", std::nullopt, static_cast<ANALYTIC_MODULE>(c.type));
        EXPECT_TRUE(f.h.LogContains("==========EVENT NAME: FullAds Show-1========="));
        auto u = EngineAnalytics::record().Calls("customEvent");
        auto fb = AnalyticsSdk::record().Calls("logEvent");
        auto a = AttributionSdk::record().Calls("trackRichEvent");
        // These are assertions that stop the test, because the checks below index element 0.
        ASSERT_EQ(u.size(), c.engine ? 1u : 0u);
        ASSERT_EQ(fb.size(), c.firebase ? 1u : 0u);
        ASSERT_EQ(a.size(), c.appsflyer ? 1u : 0u);
        if (c.engine) {
            EXPECT_EQ(u[0]["name"], "FullAds Show-1");
        }
        if (c.firebase) {
            // The vendor's name has its space and hyphen turned into underscores, while the other
            // two back ends get the name unchanged.
            EXPECT_EQ(fb[0]["name"], "FullAds_Show_1");
            EXPECT_FALSE(fb[0].contains("parameters"));
        }
        if (c.appsflyer) {
            // An event without parameters still reaches attribution with one filler pair, whereas
            // the vendor call has no parameters entry at all.
            EXPECT_EQ(a[0]["name"], "FullAds Show-1");
            EXPECT_EQ(a[0]["values"], (nlohmann::json{{"test", "test"}}));
        }
    }
}

TEST(AnalyticService, ParametersAreLoggedAndConvertedPerBackend) {
    DispatchFixture f;
    f.analytics.LogEvent("VideoAds_Show", EventData{{"reward", std::string("Ruby")}, {"count", int32_t(2)}, {"rate", 0.5}}, ALL);
    const std::string stars(72, '*');
    EXPECT_EQ(f.h.LogCount(stars), 2);
    ASSERT_GE(f.h.log().size(), 5u);
    // Two lines come before the parameters, which then follow in the order they were given: reward
    // at index 2, count at index 3.
    EXPECT_EQ(f.h.log()[2].text, "PARA NAME: reward - PARA VALUE: Ruby");
    EXPECT_EQ(f.h.log()[3].text, "PARA NAME: count - PARA VALUE: 2");
    auto a = AttributionSdk::record().Calls("trackRichEvent");
    ASSERT_EQ(a.size(), 1u);
    // Attribution takes every value as text, so 2 becomes "2" and 0.5 becomes "0.5"; engine
    // analytics, checked below, keeps the count as a number.
    EXPECT_EQ(a[0]["values"], (nlohmann::json{{"reward", "Ruby"}, {"count", "2"}, {"rate", "0.5"}}));
    auto u = EngineAnalytics::record().Calls("customEvent");
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0]["parameters"]["count"], 2);
}

TEST(AnalyticService, ClosedBackendsDropAndTheMasterSwitchSilencesAll) {
    DispatchFixture f(false);
    f.analytics.LogEvent("iap_initial", std::nullopt, ALL);
    EXPECT_EQ(EngineAnalytics::record().Calls("customEvent").size(), 1u);
    EXPECT_EQ(AnalyticsSdk::record().Calls("logEvent").size(), 1u);
    EXPECT_TRUE(AttributionSdk::record().Calls("trackRichEvent").empty());  // not started: dropped

    f.ClearRecords();
    // The switch is tested before anything is written, so even the event-name line is missing from
    // the log.
    f.analytics.isEnableAnalytics = false;
    f.analytics.LogEvent("iap_initial", EventData{{"Value", std::string("Failed")}}, ALL);
    EXPECT_TRUE(f.h.log().empty());
    EXPECT_TRUE(EngineAnalytics::record().Entries().empty());
    EXPECT_TRUE(AnalyticsSdk::record().Entries().empty());
}

TEST(AnalyticService, VendorAnalyticsDropsUntilSwitchedOn) {
    // The bare fixture is used because DispatchFixture would switch the vendor's analytics on.
    ServiceFixture f;
    auto& analytics = AnalyticService::Instance();
    analytics.LogEvent("early", std::nullopt, ALL_EXCLUDE_APPSFLYER);
    EXPECT_EQ(EngineAnalytics::record().Calls("customEvent").size(), 1u);
    EXPECT_TRUE(AnalyticsSdk::record().Calls("logEvent").empty());
}

TEST(AnalyticService, AttributionFailuresAreLoggedNotThrown) {
    DispatchFixture f;
    // One event goes without parameters and one with, so both forms are shown to log the
    // rejection. An exception escaping LogEvent would fail the test.
    sdk::SdkSettings::Set({{"attribution", {{"failEvents", true}}}});
    f.analytics.LogEvent("a", std::nullopt, APPSFLYER);
    f.analytics.LogEvent("b", EventData{{"k", std::string("v")}}, APPSFLYER);
    EXPECT_EQ(f.h.LogCount("AF TrackRichEvent messageError: attribution stand-in: event rejected"), 2);
}
