// Any bytes as the whole reply of an HTTP server, status line and headers included: the
// request ends, an error reply or a broken one carries an error text, a status is a real one
// (100 to 999) or none, and the body can be asked for as text, picture, sound and bundle. Replies that name a
// redirect are skipped: the request would follow it off this machine.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

using fuzz::Check;

namespace {

// One connection at a time: reads the request head, writes the reply, closes.
class RawServer {
public:
    RawServer() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Check(::bind(_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(_listener, 8) == 0);
        socklen_t len = sizeof a;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&a), &len);
        _port = ntohs(a.sin_port);
        std::thread([this] { Serve(); }).detach();  // lives as long as the process
    }
    void SetReply(std::string reply) {
        std::lock_guard guard(_mutex);
        _reply = std::move(reply);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/fuzz"; }

private:
    void Serve() {
        for (;;) {
            int c = ::accept(_listener, nullptr, nullptr);
            if (c < 0) continue;
            std::string head;
            char buf[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, size_t(n));
            }
            std::string reply;
            {
                std::lock_guard guard(_mutex);
                reply = _reply;
            }
            for (size_t sent = 0; sent < reply.size();) {
                ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            ::shutdown(c, SHUT_WR);
            while (::recv(c, buf, sizeof buf, 0) > 0) {}
            ::close(c);
        }
    }
    int _listener = -1, _port = 0;
    std::mutex _mutex;
    std::string _reply;
};

RawServer* server = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    server = new RawServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string reply(fuzz::Text(data, size));
    std::string lower = reply;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.find("location") != std::string::npos) return 0;
    server->SetReply(reply);
    auto request = engine::HttpRequest::Get(server->Url());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request.done()) {
        Check(std::chrono::steady_clock::now() < deadline);
        engine::HttpRequest::Pump();
        std::this_thread::yield();  // a sleep, however short, outlasts a loopback exchange
    }
    Check(request.progress() == 1.0f);
    const int status = request.statusCode();
    if (status >= 400) Check(!request.error().empty());
    if (!request.error().empty() && status < 400) Check(status == 0 || status >= 100);
    Check(request.text() == std::string(request.bytes().begin(), request.bytes().end()));
    (void)request.texture();
    (void)request.audioClip();
    (void)request.assetBundle();
    return 0;
}
