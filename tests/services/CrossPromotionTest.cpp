#include "ServiceFixture.h"
#include "services/ads/IPManager.h"
#include "services/ads/InHouseCrossPromotionHelper.h"
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <regex>
#include <sys/socket.h>

using namespace Kestrova::CrossPromotion;
using sdk::HouseAdsPlugin;
using Strings = std::vector<std::string>;

namespace {

// Also the text that the first test searches for in the logs and the plugin's record file.
const char* kSecret = "HouseSecret3Jk9Lp";

// Empty fields are kept, including one after a final semicolon: "a;;" gives "a", "" and "". The
// record's trailing empty fields could not be checked otherwise.
Strings Split(const std::string& text) {
    Strings out;
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
}

// The service with its secret key set, a host that resolves to one IPv6 and one IPv4 address
// (unless the test says otherwise), and a record of every completion it hands out.
struct PromoFixture : ServiceFixture {
    InHouseCrossPromotionHelper& promo = InHouseCrossPromotionHelper::Instance();
    std::vector<bool> results;

    // The IPv6 address comes first by default, so a lookup that simply took the first entry would
    // be caught.
    explicit PromoFixture(const std::string& script = "{}",
                          std::vector<IPManager::Address> addresses = {{AF_INET6, "fe80::1"}, {AF_INET, "192.168.1.20"}}) {
        sdk::SdkSettings::Set({{"houseAds", nlohmann::json::parse(script)}});
        // The list is captured by value because the lookup runs long after the constructor's
        // argument is gone.
        IPManager::hostAddresses = [addresses] { return addresses; };
        promo.androidSecretKey = kSecret;
        promo.iosSecretKey = "IosHouseSecret";
    }

    // Every call appends, so comparing `results` checks both the answer and that it was given only
    // once.
    InHouseCrossPromotionHelper::Completion Record() {
        return [this](bool ok) { results.push_back(ok); };
    }
    int Calls(const std::string& method) const { return int(HouseAdsPlugin::record().Calls(method).size()); }
};

}  // namespace

TEST(CrossPromotion, ActivatesThePluginWithTheRecordAndNeverWritesTheKey) {
    PromoFixture f;
    int interstitialReady = 0;
    f.promo.OnIntertitialInitEvent.Add([&] { ++interstitialReady; });
    f.promo.Initialize();
    f.h.Frames(2);
    auto active = HouseAdsPlugin::record().Calls("ActiveUnity");
    ASSERT_EQ(active.size(), 1u);
    Strings fields = Split(active[0]["args"][0]);
    // Twelve values need eleven semicolons; the three at the end make fourteen, hence fifteen
    // fields.
    ASSERT_EQ(fields.size(), 15u);  // twelve values, then three semicolons in a row
    EXPECT_EQ(fields[0], f.promo.GetAdsId());
    EXPECT_FALSE(fields[0].empty());
    EXPECT_EQ(fields[1], engine::Application::identifier());
    EXPECT_EQ(fields[4], "");  // the stand-in does not keep the key
    EXPECT_EQ(fields[5], "True");
    EXPECT_EQ(fields[8], "Desktop");
    EXPECT_EQ(fields[11], "192.168.1.20");
    EXPECT_EQ(Strings(fields.begin() + 12, fields.end()), (Strings{"", "", ""}));
    EXPECT_EQ(f.Calls("SetAdsId"), 1);
    EXPECT_TRUE(HouseAdsPlugin::record().Calls("InitialAds")[0]["keyGiven"].get<bool>());
    EXPECT_TRUE(f.promo.IsAdsProviderInitialized("Crosspromotion"));
    EXPECT_EQ(f.promo.GetSecretKey(), kSecret);
    EXPECT_TRUE(f.h.LogContains("[CrossPromotion: ] params 2 " + f.promo.GetAdsId() + ";"));

    f.h.Step(0.6f);  // the plugin reports its units ready
    EXPECT_EQ(interstitialReady, 1);

    f.promo.ShowRewardVideoAds(f.Record());
    f.h.Step(5.2f);  // "videoads_end", then "videoads_close"
    EXPECT_EQ(f.results, std::vector<bool>{true});
    // The key must stay out of the log in memory, the log file and the plugin's record file.
    for (auto& line : f.h.log()) EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
    EXPECT_EQ(f.LogFile().find(kSecret), std::string::npos);
    EXPECT_EQ(engine::Assets::ReadFile(HouseAdsPlugin::record().FilePath()).value_or("").find(kSecret), std::string::npos);
}

TEST(CrossPromotion, FreeTextCannotShiftTheRecordsFields) {
    PromoFixture f;
    f.promo.advertisingId = "ad-id";
    // Each free-text value holds a semicolon. Left alone, the five of them would turn fifteen
    // fields into twenty and move the address away from index 11. Each is replaced by one space,
    // so "Tennis; Deluxe" ends up with two.
    InHouseCrossPromotionHelper::DeviceFacts device{"Tennis; Deluxe", "Model;X", "Jo's;PC", "Linux;6", "English;"};
    Strings fields = Split(f.promo.BuildParameters(device));
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields[3], "Tennis  Deluxe");
    EXPECT_EQ(fields[6], "Model X");
    EXPECT_EQ(fields[7], "Jo's PC");
    EXPECT_EQ(fields[9], "Linux 6");
    EXPECT_EQ(fields[10], "English ");
    EXPECT_EQ(fields[4], kSecret);  // the record itself goes to the plugin whole
    EXPECT_EQ(fields[11], "192.168.1.20");
}

TEST(CrossPromotion, PluginEventStringsReachTheCallbacks) {
    // Each row asks for a show, or none, then sends plugin strings. Event names are found inside
    // longer text, as in "load: videoads_error code 3". A completion is answered once: an error
    // gives false and the close that follows adds nothing. An error with no completion pending
    // writes no error line.
    struct Case {
        const char* name;
        bool rewarded;  // the pending callback: rewarded (else interstitial); none when `pending` is false
        bool pending;
        Strings events;
        std::vector<bool> results;
        int errorLines;
    } cases[] = {
        {"error inside a longer text", true, true, {"load: videoads_error code 3", "videoads_close"}, {false}, 1},
        {"end then close", true, true, {"videoads_end", "videoads_close"}, {true}, 0},
        {"interstitial close then end", false, true, {"fullads_close", "fullads_end"}, {true}, 0},
        {"interstitial error", false, true, {"x fullads_error"}, {false}, 1},
        {"error with no callback", true, false, {"videoads_error", "fullads_error"}, {}, 0},
        {"banner and unknown strings", true, true, {"bannerads_close", "Cpro_init_fail", "videoads_show"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoFixture f(R"({"silent": true})");
        f.promo.Initialize();
        f.h.Frames(2);
        if (c.pending && c.rewarded) f.promo.ShowRewardVideoAds(f.Record());
        if (c.pending && !c.rewarded) f.promo.ShowIntertitialAds(f.Record());
        // The strings are sent first and the frames run afterwards, giving the service time to
        // deliver them before the results are read.
        for (const std::string& e : c.events) HouseAdsPlugin::Send(e);
        f.h.Frames(2);
        EXPECT_EQ(f.results, c.results);
        EXPECT_EQ(f.h.LogCount("ad request failed to load: "), c.errorLines);
        if (c.errorLines) {
            // The log line carries the plugin's full string, not just the event name that was
            // recognised; in both error rows that string is the first one sent.
            EXPECT_TRUE(f.h.LogContains("ad request failed to load: " + c.events[0]));
        }
    }
}

TEST(CrossPromotion, SecondInitializeActivatesAgainButCallsBackOnce) {
    PromoFixture f(R"({"silent": true})");
    f.promo.Initialize();
    // The second call repeats the id request and the activation, but must not register the
    // provider twice. A second entry could answer the same show request again.
    f.promo.Initialize();
    f.h.Frames(2);
    EXPECT_EQ(sdk::AdvertisingId::record().Calls("requestAdvertisingId").size(), 2u);
    EXPECT_EQ(f.Calls("ActiveUnity"), 2);
    EXPECT_EQ(f.Calls("SetAdsId"), 2);
    EXPECT_EQ(f.promo.adsProvidersMap.size(), 1u);
    EXPECT_EQ(f.promo.interstitialProviders.size(), 1u);
    f.promo.ShowIntertitialAds(f.Record());
    HouseAdsPlugin::Send("fullads_close");
    HouseAdsPlugin::Send("fullads_end");
    f.h.Frames(2);
    EXPECT_EQ(f.results, std::vector<bool>{true});
}

TEST(CrossPromotion, WithoutAnIPv4AddressThePluginIsNeitherActivatedNorStarted) {
    // With only an IPv6 address the record can't be completed, so start-up ends with a log line
    // before the plugin is called.
    PromoFixture f("{}", {{AF_INET6, "fe80::1"}});
    f.promo.Initialize();
    f.h.Step(1.5f);
    EXPECT_TRUE(f.h.LogContains("[CrossPromotion: ] No network adapters with an IPv4 address in the system!"));
    EXPECT_EQ(f.Calls("ActiveUnity"), 0);
    EXPECT_EQ(f.Calls("SetAdsId"), 0);
    EXPECT_FALSE(f.promo.IsAdsProviderInitialized("Crosspromotion"));
    // The registry is set up, so a show still reaches the plugin.
    f.promo.ShowIntertitialAds(f.Record());
    EXPECT_EQ(f.Calls("ShowIntertitialAds"), 1);
}

TEST(CrossPromotion, WithoutAnAdvertisingIdNothingIsSentToThePlugin) {
    PromoFixture f;
    // Set before Initialize, which asks for the id. The plugin's record must then stay entirely
    // empty, not merely lack an activation.
    sdk::SdkSettings::Set({{"advertisingId", {{"id", ""}}}});
    f.promo.Initialize();
    f.h.Step(1.5f);
    EXPECT_TRUE(HouseAdsPlugin::record().Entries().empty());
    EXPECT_EQ(f.promo.GetAdsId(), "");
}

TEST(CrossPromotion, ABridgeFailureLeavesTheProviderNotStarted) {
    PromoFixture f(R"({"bridgeFails": true})");
    f.promo.Initialize();
    f.h.Frames(2);
    EXPECT_FALSE(f.promo.IsAdsProviderInitialized("Crosspromotion"));
    EXPECT_TRUE(f.h.LogContains("[CrossPromotion: ] Init failed: "));
    // The bridge still fails here. The error is logged inside the service, so callers don't need a
    // try block around a show.
    f.promo.ShowRewardVideoAds(f.Record());  // logged, not thrown
    EXPECT_TRUE(f.h.LogContains("[CrossPromotion: ] ShowRewardAds failed: "));
}

TEST(CrossPromotion, ShowsBeforeSetUpAnswerFalseAtOnce) {
    using Show = void (InHouseCrossPromotionHelper::*)(InHouseCrossPromotionHelper::Completion);
    // Initialize is not called and no frame runs, so the false answer has to come from within the
    // show call itself, without touching the plugin.
    for (Show show : {&InHouseCrossPromotionHelper::ShowIntertitialAds, &InHouseCrossPromotionHelper::ShowRewardVideoAds,
                      &InHouseCrossPromotionHelper::ShowRewardBannerAds}) {
        PromoFixture f;
        (f.promo.*show)(f.Record());
        EXPECT_EQ(f.results, std::vector<bool>{false});
        EXPECT_TRUE(HouseAdsPlugin::record().Entries().empty());
    }
}

TEST(IPManager, TheRealLookupGivesAnIPv4AddressOrSaysThereIsNone) {
    // The result depends on the machine running the test, so both outcomes pass: text that
    // inet_pton parses as IPv4, or an exception with exactly this message. The host lookup is not
    // replaced here, unlike in PromoFixture.
    try {
        std::string address = IPManager::GetLocalIPAddress();
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No network adapters with an IPv4 address in the system!");
    }
}
