/*
 * Central list of event names, so that callers share one spelling instead of repeating literals.
 * The names use only letters and underscores, so FirebaseManager::ValidateFirebaseName leaves them
 * unchanged and the back ends receive the same text.
 */
#pragma once

namespace Kestrova::Utils {

// The analytics event names.
struct AnalyticsEventConst {
    // UserPropertiesTracker uses the same text, as it does for song_end, for a lifetime counter;
    // there it names a user property, here an event.
    static constexpr const char* song_start = "song_start";
    static constexpr const char* song_end = "song_end";
    static constexpr const char* song_result = "song_result";
    static constexpr const char* song_fail = "song_fail";
    static constexpr const char* tutorial = "tutorial";
    static constexpr const char* tutorial_start = "tutorial_start";
    static constexpr const char* tutorial_finish = "tutorial_finish";
    // The text differs from the identifier: what gets recorded is button_click.
    static constexpr const char* ubutton_clickid = "button_click";
    static constexpr const char* share = "share";
    static constexpr const char* item_buy = "item_buy";
    static constexpr const char* currency_income = "currency_income";
    static constexpr const char* item_usage = "item_usage";
    static constexpr const char* iap_click = "iap_click";
    static constexpr const char* status_change = "status_change";
    static constexpr const char* level_up = "level_up";
    // The FullAds and VideoAds names are mixed case, while the house-ads callback strings are
    // lower case, so a callback string cannot stand in for one of these.
    static constexpr const char* FullAds_Show = "FullAds_Show";
    static constexpr const char* FullAds_Request = "FullAds_Request";
    static constexpr const char* FullAds_Show_Ready = "FullAds_Show_Ready";
    static constexpr const char* FullAds_Show_Failed = "FullAds_Show_Failed";
    static constexpr const char* FullAds_Show_NotReady = "FullAds_Show_NotReady";
    static constexpr const char* FullAds_Request_Success = "FullAds_Request_Success";
    static constexpr const char* FullAds_Request_Failed = "FullAds_Request_Failed";
    static constexpr const char* FullAds_Finish = "FullAds_Finish";
    static constexpr const char* FullAds_Click = "FullAds_Click";
    static constexpr const char* VideoAds_Request = "VideoAds_Request";
    static constexpr const char* VideoAds_Show_Ready = "VideoAds_Show_Ready";
    static constexpr const char* VideoAds_Request_Failed = "VideoAds_Request_Failed";
    static constexpr const char* VideoAds_Show = "VideoAds_Show";
    static constexpr const char* VideoAds_Show_Failed = "VideoAds_Show_Failed";
    static constexpr const char* VideoAds_Show_NotReady = "VideoAds_Show_NotReady";
    static constexpr const char* VideoAds_Finish = "VideoAds_Finish";
    static constexpr const char* VideoAds_Click = "VideoAds_Click";
    // Only the video group has an End name besides Finish; the two are separate events.
    static constexpr const char* VideoAds_End = "VideoAds_End";
    // The two banner names are lower case and match the text of the house-ads callbacks and of the
    // tracker's banner counters.
    static constexpr const char* bannerads_show = "bannerads_show";
    static constexpr const char* bannerads_click = "bannerads_click";
    static constexpr const char* fullads_user_all_show = "fullads_user_all_show";
};

}  // namespace Kestrova::Utils
