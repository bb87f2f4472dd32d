/*
 * Draws the ad card and turns presses on it into calls to whichever SDK has the ad up. No ad state
 * is kept here: Shown asks the SDKs afresh on each call, and drawing and input go by its answer.
 * Claim remembers the part a press began on, and Release compares it with the part where it ended.
 * The layout is in reference units with y up, which the viewport turns into window pixels.
 */
#include "render/AdPlaceholder.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/HouseAdsPlugin.h"
#include <imgui.h>

namespace render {
namespace {

using sdk::AdMediationSdk;
using sdk::HouseAdsPlugin;

bool FromHouse(AdPlaceholder::Kind kind) {
    return kind == AdPlaceholder::Kind::HouseInterstitial || kind == AdPlaceholder::Kind::HouseRewardedVideo;
}

const char* Line(AdPlaceholder::Kind kind) {
    switch (kind) {
    case AdPlaceholder::Kind::Interstitial: return "Tap the card to visit the advertiser";
    case AdPlaceholder::Kind::RewardedVideo: return "Watch to the end for the reward";
    case AdPlaceholder::Kind::HouseInterstitial: return "One of our own games";
    case AdPlaceholder::Kind::HouseRewardedVideo: return "One of our own games, with a reward";
    case AdPlaceholder::Kind::None: break;
    }
    return "";
}

ImU32 Accent(AdPlaceholder::Kind kind) {
    if (FromHouse(kind)) return IM_COL32(242, 140, 40, 255);
    return kind == AdPlaceholder::Kind::RewardedVideo ? IM_COL32(63, 174, 106, 255) : IM_COL32(61, 125, 216, 255);
}

// `screen` is the middle of the text in reference units. The extent is measured at the final pixel
// size, so half of it can be taken off in window pixels.
void CentredText(ImDrawList& list, const Viewport& vp, glm::vec2 screen, float size, ImU32 colour, const char* text) {
    float px = size * vp.scale;
    ImFont* font = CanvasDrawer::FontFor(px);
    ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0, text);
    glm::vec2 at = vp.ToWindow(screen);
    list.AddText(font, px, ImVec2(at.x - extent.x * 0.5f, at.y - extent.y * 0.5f), colour, text);
}

}  // namespace

AdPlaceholder::Kind AdPlaceholder::Shown() {
    switch (AdMediationSdk::showing()) {
    case AdMediationSdk::Showing::Interstitial: return Kind::Interstitial;
    case AdMediationSdk::Showing::RewardedVideo: return Kind::RewardedVideo;
    case AdMediationSdk::Showing::None: break;
    }
    switch (HouseAdsPlugin::showing()) {
    case HouseAdsPlugin::Showing::Interstitial: return Kind::HouseInterstitial;
    case HouseAdsPlugin::Showing::RewardedVideo: return Kind::HouseRewardedVideo;
    case HouseAdsPlugin::Showing::None: break;
    }
    return Kind::None;
}

const char* AdPlaceholder::Title(Kind kind) {
    switch (kind) {
    case Kind::Interstitial: return "Interstitial ad";
    case Kind::RewardedVideo: return "Rewarded video";
    case Kind::HouseInterstitial: return "House ad";
    case Kind::HouseRewardedVideo: return "House rewarded video";
    case Kind::None: break;
    }
    return "";
}

AdPlaceholder::Part AdPlaceholder::PartAt(glm::vec2 screen) {
    // Tested first, because the button lies wholly inside the card: it spans x 424 to 488 and y
    // 734 to 798, the card x 40 to 500 and y 160 to 800.
    if (closeButton().Contains(screen)) return Part::Close;
    return card().Contains(screen) ? Part::Card : Part::Backdrop;
}

bool AdPlaceholder::Claim(glm::vec2 at) {
    if (Shown() == Kind::None) return false;
    _pressedOn = PartAt(at);
    return true;
}

void AdPlaceholder::Release(glm::vec2 at) {
    // Like a button, a press counts where it both began and ended.
    Kind kind = Shown();
    Part part = PartAt(at);
    // The ad may have gone since the press was claimed, so there may be nothing left to act on. A
    // press on the backdrop can pass this test but does nothing below.
    if (kind == Kind::None || part != _pressedOn) return;
    if (part == Part::Close) FromHouse(kind) ? HouseAdsPlugin::CloseAd() : AdMediationSdk::CloseAd();
    else if (part == Part::Card) FromHouse(kind) ? HouseAdsPlugin::ClickAd() : AdMediationSdk::ClickAd();
}

void AdPlaceholder::Draw(ImDrawList& list, const Viewport& vp) const {
    Kind kind = Shown();
    if (kind == Kind::None) return;
    // The whole window, bars beside the game's frame included: an ad owns the screen.
    list.AddRectFilled(ImVec2(0, 0), ImVec2(float(vp.width), float(vp.height)), IM_COL32(16, 18, 26, 255));
    auto box = [&](const Rect& r, ImU32 colour, float radius) {
        // With y up, the top-left corner has the larger y; a and b become the window's upper-left
        // and lower-right.
        glm::vec2 a = vp.ToWindow(r.centre + glm::vec2(-r.size.x, r.size.y) * 0.5f);
        glm::vec2 b = vp.ToWindow(r.centre + glm::vec2(r.size.x, -r.size.y) * 0.5f);
        list.AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), colour, radius * vp.scale);
    };
    Rect c = card();
    box(c, IM_COL32(247, 243, 234, 255), 24);
    // 480 + 320 = 800. The band below it is 180 high, so it spans 620 to 800.
    float top = c.centre.y + c.size.y * 0.5f;
    Rect band{{c.centre.x, top - 90}, {c.size.x, 180}};
    box(band, Accent(kind), 24);
    // Covers 620 to 680, the band's lowest third, which takes in the whole 24-unit rounding.
    box({{band.centre.x, band.centre.y - 60}, {band.size.x, 60}}, Accent(kind), 0);  // square lower corners
    CentredText(list, vp, {c.centre.x, top - 50}, 26, IM_COL32(255, 255, 255, 220), "ADVERTISEMENT");
    CentredText(list, vp, {c.centre.x, top - 120}, 44, IM_COL32(255, 255, 255, 255), Title(kind));
    CentredText(list, vp, {c.centre.x, c.centre.y + 20}, 24, IM_COL32(43, 58, 85, 255), Line(kind));
    CentredText(list, vp, {c.centre.x, c.centre.y - 200}, 20, IM_COL32(110, 116, 128, 255),
                "A stand-in: no ad network on a desktop");
    Rect x = closeButton();
    // Half the width as the radius turns the square into a disc; presses still count over the
    // whole square.
    box(x, IM_COL32(43, 58, 85, 255), x.size.x * 0.5f);
    CentredText(list, vp, x.centre, 34, IM_COL32(255, 255, 255, 255), "X");
}

}  // namespace render
