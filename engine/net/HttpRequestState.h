#pragma once
#include "engine/net/HttpRequest.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#endif

namespace engine {

// A request as both halves see it: HttpRequest.cpp keeps the answer, local files and what is
// decoded from the body; the platform's transfer (HttpTransfer.cpp over curl, or
// browser/HttpTransfer.cpp over the page's fetch) carries the bytes from the network.
struct HttpRequest::State {
    std::string url;
    bool local = false;  // a file read at the next pump, not a transfer
    bool done = false;
    bool disposed = false;
    std::string error;
    int status = 0;
    std::vector<uint8_t> body;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AssetBundle> bundle;
    bool textureTried = false, clipTried = false, bundleTried = false;
#ifdef __EMSCRIPTEN__
    emscripten_fetch_t* fetch = nullptr;
    uint64_t received = 0, total = 0;
#else
    CURL* easy = nullptr;
    bool tooLarge = false;
    std::string statusLine;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    uint32_t number = 0;    // among the session's requests of the network (HttpAnswers)
    bool replayed = false;  // answered by a replay, not the network
#endif

    ~State() { Detach(); }
    // Stops the transfer, if one is running, and frees it.
    void Detach();
};

// The platform's half.
// Starts carrying s.url; a transfer that cannot start ends s at once with its error.
void StartTransfer(const std::shared_ptr<HttpRequest::State>& s);
// Moves every transfer on, once a frame.
void PumpTransfers();
int TransfersInFlight();
// 0..1 of a running transfer's body; 0 while its length is unknown.
float TransferProgress(const HttpRequest::State& s);

}  // namespace engine
