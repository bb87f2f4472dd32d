// The browser's transfers: the page's own fetch carries them (emscripten's Fetch API over the
// browser's request object), so the browser's rules apply: an address of another origin answers
// only when its server allows the page (CORS), and redirects are the browser's to follow.
#include "engine/core/Context.h"
#include "engine/net/HttpRequestState.h"
#include <cstring>
#include <set>

namespace engine {

namespace {

// The current context's transfers, as the desktop form keeps them.
struct Transfers {
    std::set<HttpRequest::State*> inFlight;
};

std::set<HttpRequest::State*>& InFlight() { return Context::Current().Get<Transfers>().inFlight; }

// The browser calls these between frames, on the page's one thread, so every reader of a
// request sees it done from the same frame on, and never in the frame that started it.
void OnFinished(emscripten_fetch_t* fetch) {
    auto* s = static_cast<HttpRequest::State*>(fetch->userData);
    if (!s || s->fetch != fetch) return;
    s->status = fetch->status >= 100 && fetch->status <= 999 ? int(fetch->status) : 0;
    if (fetch->numBytes > HttpRequest::maxBodyBytes) s->error = "Response too large";
    else if (fetch->data && fetch->numBytes > 0)
        s->body.assign(reinterpret_cast<const uint8_t*>(fetch->data),
                       reinterpret_cast<const uint8_t*>(fetch->data) + fetch->numBytes);
    // No status at all is the browser's refusal: no connection, or another origin that does not allow the page.
    if (s->error.empty() && s->status == 0)
        s->error = "Could not reach " + s->url + " (no connection, or its server does not allow this page)";
    else if (s->error.empty() && s->status >= 400)
        s->error = "HTTP " + std::to_string(s->status) + (fetch->statusText[0] ? std::string(" ") + fetch->statusText : "");
    s->received = s->total = s->body.size();
    s->Detach();
    s->done = true;
}

void OnProgress(emscripten_fetch_t* fetch) {
    auto* s = static_cast<HttpRequest::State*>(fetch->userData);
    if (!s || s->fetch != fetch) return;
    s->received = fetch->dataOffset + fetch->numBytes;
    s->total = fetch->totalBytes;
    if (s->received > HttpRequest::maxBodyBytes || s->total > HttpRequest::maxBodyBytes) {
        s->error = "Response too large";
        s->body.clear();
        s->Detach();
        s->done = true;
    }
}

}  // namespace

void HttpRequest::State::Detach() {
    if (!fetch) return;
    emscripten_fetch_t* f = fetch;
    fetch = nullptr;
    f->userData = nullptr;
    emscripten_fetch_close(f);  // aborts a transfer still running
    InFlight().erase(this);
}

void StartTransfer(const std::shared_ptr<HttpRequest::State>& request) {
    HttpRequest::State& s = *request;
    // As the desktop form: no other scheme, whatever a configuration or data file names.
    if (s.url.rfind("http://", 0) != 0 && s.url.rfind("https://", 0) != 0) {
        s.error = "Protocol not supported: " + s.url.substr(0, s.url.find(':'));
        s.done = true;
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &OnFinished;
    attr.onerror = &OnFinished;
    attr.onprogress = &OnProgress;
    attr.userData = &s;
    s.fetch = emscripten_fetch(&attr, s.url.c_str());
    if (!s.fetch) {
        s.error = "Could not start the transfer";
        s.done = true;
        return;
    }
    InFlight().insert(&s);
}

// The browser moves its transfers on between frames.
void PumpTransfers() {}

int TransfersInFlight() { return int(InFlight().size()); }

float TransferProgress(const HttpRequest::State& s) {
    if (s.total == 0) return 0;
    double p = double(s.received) / double(s.total);
    return p > 1 ? 1.0f : float(p);
}

}  // namespace engine
