// The browser's form of the engine's web request: the page's own fetch carries the transfer
// (emscripten's Fetch API over the browser's request object), so the browser's rules apply:
// an address of another origin answers only when its server allows the page (CORS), and
// redirects are the browser's to follow. file:// and absolute paths read the page's files.
#include "engine/net/HttpRequest.h"
#include "engine/core/Assets.h"
#include "engine/core/Context.h"
#include <cstring>
#include <emscripten/fetch.h>
#include <set>

namespace engine {

struct HttpRequest::State {
    std::string url;
    emscripten_fetch_t* fetch = nullptr;
    bool local = false;  // a file read at the next pump, not a transfer
    bool done = false;
    bool disposed = false;
    std::string error;
    int status = 0;
    uint64_t received = 0, total = 0;
    std::vector<uint8_t> body;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AssetBundle> bundle;
    bool textureTried = false, clipTried = false, bundleTried = false;

    ~State() { Detach(); }
    void Detach();
};

namespace {

// The current context's transfers, as the desktop form keeps them.
struct Transfers {
    std::set<HttpRequest::State*> inFlight;
    std::vector<std::weak_ptr<HttpRequest::State>> localReads;
};

std::set<HttpRequest::State*>& InFlight() { return Context::Current().Get<Transfers>().inFlight; }

std::vector<std::weak_ptr<HttpRequest::State>>& LocalReads() { return Context::Current().Get<Transfers>().localReads; }

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

const std::vector<uint8_t>& NoBytes() {
    static const std::vector<uint8_t> none;
    return none;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "file:///a%20b" and "file://localhost/a" name /a b and /a; a bare absolute path is taken as is.
std::string LocalPath(const std::string& url) {
    if (url.rfind("file://", 0) != 0) return url;
    std::string rest = url.substr(7);
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        int hi, lo;
        if (rest[i] == '%' && i + 2 < rest.size() && (hi = HexValue(rest[i + 1])) >= 0 && (lo = HexValue(rest[i + 2])) >= 0) {
            path += char(hi * 16 + lo);
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

void ReadLocal(HttpRequest::State& s) {
    std::string path = LocalPath(s.url);
    auto content = path.empty() || path.front() != '/' ? std::nullopt : Assets::ReadFile(path);
    if (!content) s.error = "Couldn't open file " + path;
    else if (content->size() > HttpRequest::maxBodyBytes) s.error = "Response too large";
    else s.body.assign(content->begin(), content->end());
    s.done = true;
}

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

HttpRequest HttpRequest::Get(const std::string& url) {
    HttpRequest r;
    r._state = std::make_shared<State>();
    State& s = *r._state;
    s.url = url;
    if (url.rfind("file://", 0) == 0 || (!url.empty() && url.front() == '/')) {
        s.local = true;
        LocalReads().push_back(r._state);
        return r;
    }
    // As the desktop form: no other scheme, whatever a configuration or data file names.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        s.error = "Protocol not supported: " + url.substr(0, url.find(':'));
        s.done = true;
        return r;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &OnFinished;
    attr.onerror = &OnFinished;
    attr.onprogress = &OnProgress;
    attr.userData = &s;
    s.fetch = emscripten_fetch(&attr, url.c_str());
    if (!s.fetch) {
        s.error = "Could not start the transfer";
        s.done = true;
        return r;
    }
    InFlight().insert(&s);
    return r;
}

void HttpRequest::Pump() {
    auto reads = std::move(LocalReads());
    LocalReads().clear();
    for (auto& w : reads)
        if (auto s = w.lock(); s && !s->done) ReadLocal(*s);
}

int HttpRequest::ActiveCount() { return int(InFlight().size() + LocalReads().size()); }

const std::string& HttpRequest::url() const { return _state ? _state->url : Empty(); }
bool HttpRequest::done() const { return _state && _state->done; }
const std::string& HttpRequest::error() const { return _state ? _state->error : Empty(); }
int HttpRequest::statusCode() const { return _state ? _state->status : 0; }
const std::vector<uint8_t>& HttpRequest::bytes() const { return _state ? _state->body : NoBytes(); }
std::string HttpRequest::text() const { return _state ? std::string(_state->body.begin(), _state->body.end()) : ""; }
bool HttpRequest::disposed() const { return _state && _state->disposed; }
bool HttpRequest::hasAssetBundle() const { return _state && _state->bundle; }
bool HttpRequest::hasTexture() const { return _state && _state->texture; }

float HttpRequest::progress() const {
    if (!_state) return 0;
    if (_state->done) return 1;
    if (_state->total == 0) return 0;
    double p = double(_state->received) / double(_state->total);
    return p > 1 ? 1.0f : float(p);
}

std::shared_ptr<Texture2D> HttpRequest::texture() const {
    if (!_state || !_state->done || _state->disposed) return nullptr;
    if (!_state->textureTried) {
        _state->textureTried = true;
        _state->texture = Texture2D::FromBytes(_state->body);
        if (_state->texture) _state->texture->name = _state->url;
    }
    return _state->texture;
}

std::shared_ptr<AudioClip> HttpRequest::audioClip() const {
    if (!_state || !_state->done || _state->disposed) return nullptr;
    if (!_state->clipTried) {
        _state->clipTried = true;
        _state->clip = AudioClip::Decode(_state->body);
        if (_state->clip) _state->clip->name = _state->url;
    }
    return _state->clip;
}

std::shared_ptr<AssetBundle> HttpRequest::assetBundle() const {
    if (!_state || !_state->done || _state->disposed) return nullptr;
    if (!_state->bundleTried) {
        _state->bundleTried = true;
        _state->bundle = AssetBundle::FromBytes(_state->body);
    }
    return _state->bundle;
}

void HttpRequest::Dispose() {
    if (!_state || _state->disposed) return;
    State& s = *_state;
    s.Detach();
    s.disposed = true;
    s.done = true;
    s.error = "Request disposed";
    s.body = {};
    // Objects already handed out stay valid for their holders.
    s.texture.reset();
    s.clip.reset();
    s.bundle.reset();
}

HttpRequest::operator Wait() const {
    std::shared_ptr<State> s = _state;
    return WaitUntil([s] { return !s || s->done; });
}

}  // namespace engine
