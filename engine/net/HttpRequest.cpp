/*
 * Keeps the handle side of a web request: Get makes the shared state and either queues a local
 * file read or starts a network transfer. Pump later fills in the local reads and moves the
 * transfers on, and the accessors read the state, decoding a texture, clip or bundle from the
 * finished body on first use. Dispose ends a request early through the same done flag that waiting
 * routines watch.
 */
#include "engine/net/HttpRequest.h"
#include "engine/core/Assets.h"
#include "engine/core/Context.h"
#include "engine/net/HttpRequestState.h"

namespace engine {

namespace {

// The current context's local file reads, done at its next pump.
struct LocalReads {
    // Weak, so a queued read does not keep a request alive once its handles are gone.
    std::vector<std::weak_ptr<HttpRequest::State>> waiting;
};

std::vector<std::weak_ptr<HttpRequest::State>>& Waiting() { return Context::Current().Get<LocalReads>().waiting; }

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
    // Drops 9 of the 10 characters so that the slash stays: "localhost/a" becomes "/a".
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        int hi, lo;
        // "%20" gives 2 * 16 + 0 = 32, a space; a cut-off or malformed escape such as "%2" or
        // "%zz" is kept literally.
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
    // A relative or empty path is never looked up; it fails like a file that cannot be opened.
    auto content = path.empty() || path.front() != '/' ? std::nullopt : Assets::ReadFile(path);
    if (!content) s.error = "Couldn't open file " + path;
    else if (content->size() > HttpRequest::maxBodyBytes) s.error = "Response too large";
    else s.body.assign(content->begin(), content->end());
    s.done = true;
}

}  // namespace

HttpRequest HttpRequest::Get(const std::string& url) {
    HttpRequest r;
    r._state = std::make_shared<State>();
    State& s = *r._state;
    s.url = url;
    if (url.rfind("file://", 0) == 0 || (!url.empty() && url.front() == '/')) {
        s.local = true;
        // The read waits for the next pump, so even a local request is not done when Get returns.
        Waiting().push_back(r._state);
        return r;
    }
    StartTransfer(r._state);
    return r;
}

void HttpRequest::Pump() {
    // The queue is emptied before reading, so each request is tried once; those dropped or
    // disposed meanwhile are skipped.
    auto reads = std::move(Waiting());
    Waiting().clear();
    for (auto& w : reads)
        if (auto s = w.lock(); s && !s->done) ReadLocal(*s);
    PumpTransfers();
}

int HttpRequest::ActiveCount() { return int(Waiting().size()) + TransfersInFlight(); }

const std::string& HttpRequest::url() const { return _state ? _state->url : Empty(); }
// An empty handle is never done here, although waiting on one ends at once.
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
    return TransferProgress(*_state);
}

std::shared_ptr<Texture2D> HttpRequest::texture() const {
    if (!_state || !_state->done || _state->disposed) return nullptr;
    if (!_state->textureTried) {
        // Set before decoding, so a body that holds no picture is not decoded again on later
        // calls.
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
        // FromBytes takes its vector by value, so the bundle reads from its own copy and survives
        // the body being freed.
        _state->bundle = AssetBundle::FromBytes(_state->body);
    }
    return _state->bundle;
}

void HttpRequest::Dispose() {
    if (!_state || _state->disposed) return;
    State& s = *_state;
    // The transfer is cut off first, so it cannot write into the state being cleared below.
    s.Detach();
    s.disposed = true;
    // Marking it done lets routines waiting on the request resume.
    s.done = true;
    s.error = "Request disposed";
    s.body = {};
    // Objects already handed out stay valid for their holders.
    s.texture.reset();
    s.clip.reset();
    s.bundle.reset();
}

HttpRequest::operator Wait() const {
    // Holding the state rather than the handle keeps the request alive while a routine waits, even
    // if the handle was a temporary.
    std::shared_ptr<State> s = _state;
    return WaitUntil([s] { return !s || s->done; });
}

}  // namespace engine
