/*
 * Supplies the text constants for recognising a house-ad callback, grouped by prefix: Cpro,
 * fullads, videoads and bannerads.
 */
#pragma once

namespace Kestrova::CrossPromotion {

// The event strings the house-ads plugin sends back; each value is its own name.
class InHouseEventCallback {
public:
    // These are C strings, so == between two raw pointers compares addresses; compare the text
    // through std::string or strcmp instead.
    static constexpr const char* Cpro_init_fail = "Cpro_init_fail";
    static constexpr const char* Cpro_loaded = "Cpro_loaded";
    static constexpr const char* Cpro_error = "Cpro_error";
    // Upper-case R, unlike the lower-case Cpro names around it; a case-sensitive comparison needs
    // this exact spelling.
    static constexpr const char* Cpro_Request = "Cpro_Request";
    static constexpr const char* fullads_init = "fullads_init";
    static constexpr const char* fullads_show = "fullads_show";
    static constexpr const char* fullads_click = "fullads_click";
    static constexpr const char* fullads_close = "fullads_close";
    static constexpr const char* fullads_end = "fullads_end";
    static constexpr const char* fullads_error = "fullads_error";
    static constexpr const char* videoads_init = "videoads_init";
    static constexpr const char* videoads_show = "videoads_show";
    static constexpr const char* videoads_click = "videoads_click";
    static constexpr const char* videoads_close = "videoads_close";
    static constexpr const char* videoads_end = "videoads_end";
    static constexpr const char* videoads_error = "videoads_error";
    // The banner group has show, click and close only, with no init, end or error value.
    static constexpr const char* bannerads_show = "bannerads_show";
    static constexpr const char* bannerads_click = "bannerads_click";
    static constexpr const char* bannerads_close = "bannerads_close";
};

}  // namespace Kestrova::CrossPromotion
