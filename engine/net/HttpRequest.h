#pragma once
#include "engine/core/Routine.h"
#include "engine/net/AssetBundle.h"
#include "engine/presentation/AudioClip.h"
#include "engine/presentation/Texture2D.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One GET of a URL, without headers, as a handle: copies share the transfer, an empty handle is
// "no request". Transfers advance when HttpSystem pumps them, once a frame, so a request
// started now is done at the earliest in the next frame. http://, https:// and file:// URLs
// work, and so does an absolute file path. A routine waits for it with `co_await request;`.
class HttpRequest {
public:
    HttpRequest() = default;
    static HttpRequest Get(const std::string& url);

    explicit operator bool() const { return _state != nullptr; }
    bool operator==(const HttpRequest& o) const { return _state == o._state; }

    const std::string& url() const;
    bool done() const;
    // 0..1 of the body; 0 while its length is unknown, 1 when done.
    float progress() const;
    // Empty when none: the transfer's failure, or the status line of an HTTP error reply
    // ("HTTP/1.1 404 Not Found").
    const std::string& error() const;
    int statusCode() const;  // 0 for file:// and failed transfers
    // What arrived so far (an error reply's body too).
    const std::vector<uint8_t>& bytes() const;
    std::string text() const;
    // Decoded once on first use; nullptr when the body holds no picture or not done yet.
    std::shared_ptr<Texture2D> texture() const;
    std::shared_ptr<AudioClip> audioClip() const;
    std::shared_ptr<AssetBundle> assetBundle() const;
    // Whether a bundle or texture was taken from this request (without decoding one now).
    bool hasAssetBundle() const;
    bool hasTexture() const;

    // Stops the transfer and frees its data; the request then counts as done with an error.
    void Dispose();
    bool disposed() const;

    // `co_await request;` resumes in the first frame after it is done.
    operator Wait() const;

    // Advances every transfer; HttpSystem calls it once a frame.
    static void Pump();
    // Transfers in flight (tests, diagnostics).
    static int ActiveCount();

    // A body longer than this fails the request rather than filling memory.
    static constexpr size_t maxBodyBytes = size_t(512) << 20;
    // Redirects followed before a request fails, over HTTP and HTTPS only.
    static constexpr long maxRedirects = 10;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
