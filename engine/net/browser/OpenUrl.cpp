// The browser's form: the address opens in a new tab of the player's browser, with no hold on
// this page. Only web addresses: any other scheme (javascript:, data:, file:) would run in, or
// read through, the page.
#include "engine/net/OpenUrl.h"
#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"
#include <emscripten.h>

namespace engine {
namespace {

EM_JS(int, OpenInNewTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

void SetUrlOpener(const std::string&) {}  // the browser opens every address

bool OpenUrl(const std::string& url) {
    bool bad = url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0;
    for (unsigned char c : url) bad = bad || c < 0x20 || c == 0x7f;
    if (bad) {
        Log::Warning("OpenUrl: refused the address '" + UrlForLog(url) + "'");
        return false;
    }
    if (!OpenInNewTab(url.c_str())) {
        Log::Warning("OpenUrl: the browser did not open " + UrlForLog(url));
        return false;
    }
    return true;
}

}  // namespace engine
