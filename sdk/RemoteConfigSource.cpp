/*
 * Chooses the route by the source's prefix: an HTTP address goes through a blocking curl request,
 * anything else is read as a file. Both routes share the limit kMaxSettingsBytes and report
 * problems as an engine::Failure. Collect gathers the reply piece by piece and enforces the limit
 * while it is still arriving.
 */
#include "sdk/RemoteConfigSource.h"
#include "engine/core/OutsideFile.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/UrlForLog.h"
#include <curl/curl.h>

namespace sdk {
namespace {

// A config document is small; a reply beyond the settings limit is a runaway and is dropped.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    auto* body = static_cast<std::string*>(out);
    // Returning a count other than the one given makes curl stop with CURLE_WRITE_ERROR, which
    // Read turns into its message about the size.
    if (body->size() + size * count > engine::OutsideFile::kMaxSettingsBytes) return 0;
    body->append(data, size * count);
    return size * count;
}

}  // namespace

engine::Result<std::string> RemoteConfigSource::Read(const std::string& source) {
    if (source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0) {
        const std::string shown = engine::UrlForLog(source);
        CURL* curl = curl_easy_init();
        if (!curl) return engine::Failure{shown + ": the HTTP client could not be started"};
        std::string body;
        curl_easy_setopt(curl, CURLOPT_URL, source.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        // Ten seconds for the whole transfer, redirects included, so a stalled server cannot hold
        // the worker for longer.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        // Keeps curl from using signals for its timeouts, as needed in a program with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed as the engine's requests follow them.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, engine::HttpRequest::maxRedirects);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        CURLcode rc = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        if (rc == CURLE_WRITE_ERROR)
            return engine::Failure{shown + ": reply larger than the limit of " +
                                   std::to_string(engine::OutsideFile::kMaxSettingsBytes) + " bytes"};
        // Only 200 counts as a document; another status, even 204, is a failure.
        if (rc != CURLE_OK || status != 200)
            return engine::Failure{shown + ": " +
                                   (rc != CURLE_OK ? curl_easy_strerror(rc) : "HTTP status " + std::to_string(status))};
        return body;
    }
    // Cutting the seven characters of the prefix leaves an absolute path with its own leading
    // slash.
    std::string path = source.rfind("file://", 0) == 0 ? source.substr(7) : source;
    return engine::OutsideFile::Read(path, engine::OutsideFile::kMaxSettingsBytes);
}

}  // namespace sdk
