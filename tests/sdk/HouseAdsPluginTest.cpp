/*
 * Calls HouseAdsPlugin by method name and checks the event texts its receiver gets, together with
 * what showing() reports. A call puts nothing on screen until the next frame; from there the ad
 * plans its own end and close, which a press of the close button replaces.
 */
#include "sdk/HouseAdsPlugin.h"
#include "sdk/SdkMainThread.h"
#include "sdk/SdkSettings.h"
#include "engine/testing/Harness.h"
#include <gtest/gtest.h>

using sdk::HouseAdsPlugin;
using Strings = std::vector<std::string>;

namespace {

struct HouseAdsFixture {
    engine::testing::Harness h;
    Strings heard;
    HouseAdsFixture() {
        // The receiver holds this, so the fixture must not move while events can arrive.
        HouseAdsPlugin::SetReceiver([this](const std::string& e) { heard.push_back(e); });
    }
};

}  // namespace

TEST(HouseAdsPlugin, AShownAdIsOnScreenFromItsShowToItsClose) {
    HouseAdsFixture f;
    HouseAdsPlugin::Call("ShowRewardAds", {});
    EXPECT_EQ(HouseAdsPlugin::showing(), HouseAdsPlugin::Showing::None);
    f.h.Frame();
    EXPECT_EQ(HouseAdsPlugin::showing(), HouseAdsPlugin::Showing::RewardedVideo);
    f.h.Step(5.1f);
    EXPECT_EQ(HouseAdsPlugin::showing(), HouseAdsPlugin::Showing::None);
    EXPECT_EQ(f.heard, (Strings{"videoads_show", "videoads_end", "videoads_close"}));
}

TEST(HouseAdsPlugin, TheCloseButtonClosesNowAndDropsThePlannedEndAndClose) {
    struct Case {
        const char* method;
        Strings heard, again;
    };
    // The first list is a show that is clicked and closed by hand, the second one left alone. A
    // rewarded video has an end event before its close; the other kind has none.
    const Case cases[] = {
        {"ShowIntertitialAds", {"fullads_show", "fullads_click", "fullads_close"}, {"fullads_show", "fullads_close"}},
        {"ShowRewardAds",
         {"videoads_show", "videoads_click", "videoads_close"},
         {"videoads_show", "videoads_end", "videoads_close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        HouseAdsFixture f;
        HouseAdsPlugin::Call(c.method, {});
        f.h.Step(1);
        HouseAdsPlugin::ClickAd();
        f.h.Frame();
        HouseAdsPlugin::CloseAd();
        EXPECT_EQ(HouseAdsPlugin::showing(), HouseAdsPlugin::Showing::None);
        HouseAdsPlugin::CloseAd();  // a second press finds nothing to close
        // A rewarded video left alone is gone by 5.1 s, so 6 s more would bring out a planned end
        // or close that was still waiting.
        f.h.Step(6);
        EXPECT_EQ(f.heard, c.heard);
        // The next show runs its course again.
        f.heard.clear();
        HouseAdsPlugin::Call(c.method, {});
        f.h.Step(6);
        EXPECT_EQ(f.heard, c.again);
    }
}
