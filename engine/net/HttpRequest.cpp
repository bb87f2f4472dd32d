#include "engine/net/HttpRequest.h"
#include "engine/core/Assets.h"
#include "engine/core/Context.h"
#include "engine/core/Time.h"
#include "engine/net/HttpAnswers.h"
#include <curl/curl.h>
#include <set>

namespace engine {

struct HttpRequest::State {
    std::string url;
    CURL* easy = nullptr;
    bool local = false;  // a file read at the next pump, not a transfer
    bool done = false;
    bool disposed = false;
    bool tooLarge = false;
    std::string error;
    std::string statusLine;
    int status = 0;
    std::vector<uint8_t> body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AssetBundle> bundle;
    bool textureTried = false, clipTried = false, bundleTried = false;
    uint32_t number = 0;    // among the session's requests of the network (HttpAnswers)
    bool replayed = false;  // answered by a replay, not the network

    ~State() { Detach(); }
    void Detach();
};

namespace {

CURLM* Multi() {
    // Never cleaned up: requests held by long-lived caches may be destroyed during exit.
    static CURLM* multi = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return curl_multi_init();
    }();
    return multi;
}

// The current context's transfers. One that outlives its context (a cache holding it) stays in
// the multi handle, which finishes it whenever any context pumps.
struct Transfers {
    std::set<HttpRequest::State*> inFlight;
    std::vector<std::weak_ptr<HttpRequest::State>> localReads;
    std::vector<std::weak_ptr<HttpRequest::State>> replayed;  // waiting for a replay's answer
};

std::set<HttpRequest::State*>& InFlight() { return Context::Current().Get<Transfers>().inFlight; }

std::vector<std::weak_ptr<HttpRequest::State>>& LocalReads() { return Context::Current().Get<Transfers>().localReads; }

std::vector<std::weak_ptr<HttpRequest::State>>& Replayed() { return Context::Current().Get<Transfers>().replayed; }

// A replay's answers arrive in the frame the recorded ones did.
void AnswerReplayed() {
    auto& waiting = Replayed();
    for (size_t i = 0; i < waiting.size();) {
        auto s = waiting[i].lock();
        const HttpAnswers::Answer* a = s && !s->done ? HttpAnswers::Due(s->number, uint32_t(Time::frameCount())) : nullptr;
        if (s && !s->done && !a) {
            ++i;
            continue;
        }
        if (a) {
            s->status = a->status;
            s->error = a->error;
            s->body = a->body;
            s->done = true;
        }
        waiting.erase(waiting.begin() + long(i));
    }
}

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

const std::vector<uint8_t>& NoBytes() {
    static const std::vector<uint8_t> none;
    return none;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<HttpRequest::State*>(user);
    size_t n = size * count;
    if (s->body.size() + n > HttpRequest::maxBodyBytes) {
        s->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    s->body.insert(s->body.end(), data, data + n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<HttpRequest::State*>(user);
    size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
        s->statusLine = line;
    }
    return n;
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

}  // namespace

void HttpRequest::State::Detach() {
    if (!easy) return;
    curl_multi_remove_handle(Multi(), easy);
    curl_easy_cleanup(easy);
    easy = nullptr;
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
    s.number = HttpAnswers::Number();
    if (HttpAnswers::replaying()) {
        s.replayed = true;
        Replayed().push_back(r._state);
        return r;
    }
    s.easy = curl_easy_init();
    if (!s.easy) {
        s.error = "Could not start the transfer";
        s.done = true;
        return r;
    }
    curl_easy_setopt(s.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
    curl_easy_setopt(s.easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(s.easy, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(s.easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(s.easy, CURLOPT_HEADERDATA, &s);
    curl_easy_setopt(s.easy, CURLOPT_ERRORBUFFER, s.errorBuffer);
    curl_easy_setopt(s.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(s.easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(s.easy, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(s.easy, CURLOPT_CONNECTTIMEOUT, 30L);
    // Addresses come from remote configuration and data: no other protocol, not even by a redirect.
    curl_easy_setopt(s.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(s.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    CURLMcode added = curl_multi_add_handle(Multi(), s.easy);
    if (added != CURLM_OK) {
        curl_easy_cleanup(s.easy);
        s.easy = nullptr;
        s.error = curl_multi_strerror(added);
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
    if (!Replayed().empty()) AnswerReplayed();

    if (InFlight().empty()) return;
    int running = 0;
    curl_multi_perform(Multi(), &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(Multi(), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        State* s = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &s);
        if (!s) continue;
        long code = 0;
        curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &code);
        // A reply without a real status line leaves curl a stray number; that is no status.
        s->status = code >= 100 && code <= 999 ? int(code) : 0;
        CURLcode result = m->data.result;
        if (s->tooLarge) s->error = "Response too large";
        else if (result != CURLE_OK) s->error = s->errorBuffer[0] ? s->errorBuffer : curl_easy_strerror(result);
        else if (code >= 400) s->error = s->statusLine.empty() ? "HTTP " + std::to_string(code) : s->statusLine;
        s->Detach();
        s->done = true;
        if (HttpAnswers::listening())
            HttpAnswers::Heard({s->number, uint32_t(Time::frameCount()), s->status, s->url, s->error, s->body});
    }
}

int HttpRequest::ActiveCount() { return int(InFlight().size() + LocalReads().size() + Replayed().size()); }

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
    if (!_state->easy) return 0;
    curl_off_t length = -1;
    curl_easy_getinfo(_state->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length <= 0) return 0;
    double p = double(_state->body.size()) / double(length);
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
