// The browser's form: the page's one thread runs the stand-in's jobs (see SdkWorker), so an
// address is read with the browser's synchronous request, and answers only when its server
// allows this page (CORS). A file is one of the page's own.
#include "sdk/RemoteConfigSource.h"
#include "engine/core/OutsideFile.h"
#include "engine/net/UrlForLog.h"
#include <emscripten.h>
#include <vector>

namespace sdk {
namespace {

// The reply's text into `out` (room for `room` bytes and its end), its length in bytes as the
// result; -1 for a reply longer than `room`. `status` gets the HTTP status, 0 when none came.
EM_JS(int, ReadOverHttp, (const char* url, char* out, int room, int* status), {
    HEAP32[status >> 2] = 0;
    try {
        var request = new XMLHttpRequest();
        request.open("GET", UTF8ToString(url), false);
        request.send(null);
        HEAP32[status >> 2] = request.status;
        var text = request.responseText || "";
        var length = lengthBytesUTF8(text);
        if (length > room) return -1;
        stringToUTF8(text, out, room + 1);
        return length;
    } catch (e) {
        return 0;
    }
});

}  // namespace

engine::Result<std::string> RemoteConfigSource::Read(const std::string& source) {
    if (source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0) {
        const std::string shown = engine::UrlForLog(source);
        const int room = int(engine::OutsideFile::kMaxSettingsBytes);
        std::vector<char> body(size_t(room) + 1);
        int status = 0;
        int length = ReadOverHttp(source.c_str(), body.data(), room, &status);
        if (length < 0) return engine::Failure{shown + ": reply larger than the limit of " + std::to_string(room) + " bytes"};
        if (status == 0) return engine::Failure{shown + ": no reply (no connection, or its server does not allow this page)"};
        if (status != 200) return engine::Failure{shown + ": HTTP status " + std::to_string(status)};
        return std::string(body.data(), size_t(length));
    }
    std::string path = source.rfind("file://", 0) == 0 ? source.substr(7) : source;
    return engine::OutsideFile::Read(path, engine::OutsideFile::kMaxSettingsBytes);
}

}  // namespace sdk
