#include "Pixels.h"
#include "RenderFixture.h"
#include "SdlEvents.h"
#include "engine/presentation/Camera.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/HouseAdsPlugin.h"
#include "sdk/SdkMainThread.h"
#include "sdk/SdkSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "render/AdPlaceholder.h"
#include "services/ads/AdHelper.h"
#include "services/analytics/UserPropertiesTracker.h"
#include <SDL.h>

using render::AdPlaceholder;
using sdk::AdMediationSdk;
using sdk::HouseAdsPlugin;

namespace {

const glm::vec3 gameColour(0.8f, 0.2f, 0.6f);  // no colour of the card

// A pink game under the window's own pointer, with one button over the whole screen that
// counts the presses the game's interface gets, the ad stand-ins fresh and scripted.
struct AdScene {
    // The fixture must outlive the scene, whose destructor still uses it.
    RenderFixture& f;
    int underneath = 0;
    bool gameSawPress = false;

    AdScene(RenderFixture& fixture, const nlohmann::json& script) : f(fixture) {
        // Set before an ad is initialised or shown. Both tests pass manualClose, under which the
        // ad stays up until its close button is clicked.
        sdk::SdkSettings::Set({{"adMediation", script}});
        // The clicks are pushed as window events, so the host has to read the view's input; the
        // destructor puts the harness's own back.
        f.harness.host.SetInput(&f.view.input());
        auto& rt = f.harness.runtime;
        auto& cam = rt.CreateEntity("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<engine::Camera>().backgroundColor = engine::Color(gameColour.r, gameColour.g, gameColour.b, 1);
        auto& cover = rt.CreateEntity("Game Button");
        cover.transform().SetPosition({270, 480, 0});
        auto& image = cover.AddComponent<engine::Image>();
        image.size = {540, 960};
        // Nearly transparent: the button can take presses while the pink behind it stays within
        // the tolerance of the colour checks.
        image.color = engine::Color(1, 1, 1, 0.02f);
        // Captures this, so the scene has to stay where it was built while the button can be
        // pressed.
        cover.AddComponent<engine::Button>().AddListener([this] { ++underneath; });
    }
    ~AdScene() { f.harness.host.SetInput(&f.harness.input); }
    // A click of the window's mouse at a point of the reference screen, and the frames it takes.
    void Click(glm::vec2 screen) {
        PushClick(f.ToPixel(screen));
        for (int i = 0; i < 3; ++i) {
            f.harness.Frame();
            // Gathered after each frame, because a press or release may be visible for one frame
            // only.
            gameSawPress |= engine::Input::GetMouseButton() || engine::Input::GetMouseButtonUp();
        }
    }
    int Calls(const char* call) const { return int(AdMediationSdk::record().Calls(call).size()); }
};

void ShowMediation(engine::testing::Harness& h, bool rewarded) {
    AdMediationSdk::Init("key", {AdMediationSdk::AdUnit::Interstitial, AdMediationSdk::AdUnit::RewardedVideo});
    AdMediationSdk::LoadInterstitial();
    // Time for the ad to load before it is shown.
    h.Step(0.6f);
    rewarded ? AdMediationSdk::ShowRewardedVideo() : AdMediationSdk::ShowInterstitial();
    h.Frames(2);
}

}  // namespace

TEST(AdPlaceholderView, AShownAdCoversTheWholeWindowAndSaysWhichKindItIs) {
    struct Case {
        const char* name;
        AdPlaceholder::Kind kind;
        glm::vec3 band;  // the card's heading, in the kind's colour
    };
    const Case cases[] = {
        {"interstitial", AdPlaceholder::Kind::Interstitial, {0.24f, 0.49f, 0.85f}},
        {"rewarded video", AdPlaceholder::Kind::RewardedVideo, {0.25f, 0.68f, 0.42f}},
        {"house ad", AdPlaceholder::Kind::HouseInterstitial, {0.95f, 0.55f, 0.16f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wider than the game, so the bars beside its frame are covered too.
        RenderFixture f(900, 800);
        REQUIRE_VIEW(f);
        AdScene s(f, {{"manualClose", true}});
        auto before = f.Picture();
        glm::ivec2 all(before->width(), before->height());
        // Makes sure the pink is there to begin with; otherwise the later check that none shows
        // through would prove nothing. The reference screen has y pointing up, so the corners are
        // top left and bottom right.
        ASSERT_GT(pixels::ShareNear(*before, f.ToPixel({40, 900}), f.ToPixel({500, 60}), gameColour, 0.08f), 0.9f);

        if (c.kind == AdPlaceholder::Kind::HouseInterstitial) {
            // The house ad comes from its own plugin and needs none of the mediation's
            // initialising and loading.
            HouseAdsPlugin::Call("ShowIntertitialAds", {});
            f.harness.Frame();
        } else {
            ShowMediation(f.harness, c.kind == AdPlaceholder::Kind::RewardedVideo);
        }
        ASSERT_EQ(AdPlaceholder::Shown(), c.kind);
        auto shown = f.Picture();
        // The tolerance is wider than in the check before the ad, so pink that is slightly tinted
        // by the cover counts as showing through too.
        EXPECT_LT(pixels::ShareNear(*shown, {0, 0}, all, gameColour, 0.15f), 0.002f) << "the game shows through";
        // Fitted to the window's height of 800, the 540 by 960 game is 450 wide and leaves a bar
        // of 225 on either side. The strip compared is 900 / 8 = 112 wide, so it lies wholly
        // within the left bar.
        EXPECT_GT(pixels::ShareChanged(*before, *shown, {0, 0}, {all.x / 8, all.y}), 0.9f)
            << "the bar beside the game is not covered";
        AdPlaceholder::Rect card = AdPlaceholder::card();
        // A point 120 below the card's centre. The median of a small patch keeps a few stray
        // pixels from deciding the colour.
        glm::vec3 body = pixels::Median(*shown, f.ToPixel(card.centre - glm::vec2(0, 120)), 8);
        glm::vec3 band = pixels::Median(*shown, f.ToPixel(card.centre + glm::vec2(-150, card.size.y * 0.5f - 90)), 6);
        // Even the darkest channel has to be bright, which rules out a strongly coloured card as
        // well as a dark one.
        EXPECT_GT(glm::min(body.r, glm::min(body.g, body.b)), 0.85f) << "no light card in the middle";
        EXPECT_LT(glm::length(band - c.band), 0.08f) << "the heading is not the kind's colour";
        // The title is written on the heading: light text on its colour.
        glm::ivec2 ta = f.ToPixel(card.centre + glm::vec2(-150, card.size.y * 0.5f - 95));
        // The box spans 300 across and from 95 to 145 below the card's top edge. Letters fill only
        // part of it, so a share of 8 percent near white is enough.
        glm::ivec2 tb = f.ToPixel(card.centre + glm::vec2(150, card.size.y * 0.5f - 145));
        EXPECT_GT(pixels::ShareNear(*shown, ta, tb, glm::vec3(1), 0.2f), 0.08f) << "no title";
    }
}

TEST(AdPlaceholderView, ItsButtonsCloseAndClickTheAdThroughTheSdkAndTheGameNeverSeesThePresses) {
    struct Case {
        const char* name;
        bool rewarded;
    };
    for (Case c : {Case{"interstitial", false}, Case{"rewarded video", true}}) {
        SCOPED_TRACE(c.name);
        RenderFixture f(900, 800);
        REQUIRE_VIEW(f);
        AdScene s(f, {{"manualClose", true}});
        // The game's ad manager, with the callbacks a screen hands it.
        auto& services = f.harness.runtime.CreateEntity("Services");
        auto& tracker = services.AddComponent<Kestrova::Utils::UserPropertiesTracker>();
        auto& ads = services.AddComponent<Kestrova::Utils::AdHelper>();
        int watched = 0, failed = 0, rewards = 0;
        AdMediationSdk::RewardedVideoListener listener;
        // Counts rewards from the SDK itself, apart from the callbacks the ad manager is given.
        listener.rewarded = [&](int, const std::string&) { ++rewards; };
        AdMediationSdk::Subscribe(std::move(listener));
        ads.Initialize("app-key", &tracker);
        // Lets the ads load after initialising, before one is asked for.
        f.harness.Step(1.6f);
        if (c.rewarded)
            ads.ShowRewardVideo(
                Kestrova::Utils::Ruby, [&] { ++watched; }, [&] { ++failed; });
        else ads.ShowInterstitial([&] { ++watched; }, [&] { ++failed; }, Kestrova::Utils::IntertitialAds);
        f.harness.Step(0.5f);
        ASSERT_NE(AdPlaceholder::Shown(), AdPlaceholder::Kind::None);

        // Beside the card nothing happens; on the card it is a click on the ad.
        s.Click({-100, 480});
        s.Click(AdPlaceholder::card().centre);
        // Two clicks were made and one is recorded, so the one beside the card did not count.
        EXPECT_EQ(s.Calls("clickAd"), 1);
        EXPECT_EQ(s.Calls("closeAd"), 0);
        EXPECT_NE(AdPlaceholder::Shown(), AdPlaceholder::Kind::None);
        EXPECT_EQ(watched, 0);

        s.Click(AdPlaceholder::closeButton().centre);
        EXPECT_EQ(AdPlaceholder::Shown(), AdPlaceholder::Kind::None);
        EXPECT_EQ(s.Calls("closeAd"), 1);
        EXPECT_EQ(s.Calls("clickAd"), 1);
        // Runs for both kinds, for the rewarded video even though it was closed early; the reward
        // is counted separately.
        EXPECT_EQ(watched, 1) << "the game's ad-closed path did not run";
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(rewards, 0) << "a video closed before its end earned its reward";
        EXPECT_EQ(s.underneath, 0);
        // The button shows what the interface received, this flag what code polling the input
        // would have seen. Both must stay untouched by all three clicks.
        EXPECT_FALSE(s.gameSawPress);

        // With the ad gone the game is back, and its presses are its own again.
        auto after = f.Picture();
        EXPECT_GT(pixels::ShareNear(*after, f.ToPixel({40, 900}), f.ToPixel({500, 60}), gameColour, 0.08f), 0.9f);
        // The same button now answers, which shows that its earlier count of 0 was the ad's doing
        // and not a button that cannot be pressed.
        s.Click({270, 480});
        EXPECT_EQ(s.underneath, 1);
    }
}
