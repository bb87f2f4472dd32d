// The desktop's transfers: curl's multi handle, or a replay's recorded answers in its place.
#include "engine/core/Context.h"
#include "engine/core/Time.h"
#include "engine/net/HttpAnswers.h"
#include "engine/net/HttpRequestState.h"
#include <set>

namespace engine {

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
    std::vector<std::weak_ptr<HttpRequest::State>> replayed;  // waiting for a replay's answer
};

std::set<HttpRequest::State*>& InFlight() { return Context::Current().Get<Transfers>().inFlight; }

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

}  // namespace

void HttpRequest::State::Detach() {
    if (!easy) return;
    curl_multi_remove_handle(Multi(), easy);
    curl_easy_cleanup(easy);
    easy = nullptr;
    InFlight().erase(this);
}

void StartTransfer(const std::shared_ptr<HttpRequest::State>& request) {
    HttpRequest::State& s = *request;
    s.number = HttpAnswers::Number();
    if (HttpAnswers::replaying()) {
        s.replayed = true;
        Replayed().push_back(request);
        return;
    }
    s.easy = curl_easy_init();
    if (!s.easy) {
        s.error = "Could not start the transfer";
        s.done = true;
        return;
    }
    curl_easy_setopt(s.easy, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
    curl_easy_setopt(s.easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(s.easy, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(s.easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(s.easy, CURLOPT_HEADERDATA, &s);
    curl_easy_setopt(s.easy, CURLOPT_ERRORBUFFER, s.errorBuffer);
    curl_easy_setopt(s.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(s.easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(s.easy, CURLOPT_MAXREDIRS, HttpRequest::maxRedirects);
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
        return;
    }
    InFlight().insert(&s);
}

void PumpTransfers() {
    if (!Replayed().empty()) AnswerReplayed();
    if (InFlight().empty()) return;
    int running = 0;
    curl_multi_perform(Multi(), &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(Multi(), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        HttpRequest::State* s = nullptr;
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

int TransfersInFlight() { return int(InFlight().size() + Replayed().size()); }

float TransferProgress(const HttpRequest::State& s) {
    if (!s.easy) return 0;
    curl_off_t length = -1;
    curl_easy_getinfo(s.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length <= 0) return 0;
    double p = double(s.body.size()) / double(length);
    return p > 1 ? 1.0f : float(p);
}

}  // namespace engine
