/*
 * Answers HTTP requests on a loopback port with replies registered per path. The constructor opens
 * the listener and starts a thread in Serve, which hands each accepted connection to a thread of
 * its own running Handle; a connection carries one request and is then closed. The mutex guards
 * the replies and counts shared between those threads and the test's. The polling loops check the
 * stop flag between waits of at most 20 ms.
 */
#include "engine/testing/TestHttpServer.h"
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::testing {
namespace {

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // send may take only part of the data, so the loop resumes where it stopped. MSG_NOSIGNAL
        // makes a connection closed by the client an error return instead of a SIGPIPE, which
        // would end the process.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TestHttpServer::TestHttpServer() {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which.
    addr.sin_port = 0;
    ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(_listener, 32);
    socklen_t len = sizeof addr;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
    _stop = true;
    // The accepting thread is joined first: once it has ended, nothing adds to _clients during the
    // loop.
    _thread.join();
    for (auto& t : _clients) t.join();
    ::close(_listener);
}

void TestHttpServer::Set(const std::string& path, Reply reply) {
    std::lock_guard lock(_mutex);
    _replies[path] = std::move(reply);
}

std::string TestHttpServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

int TestHttpServer::Requests(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _requests.find(path);
    return it == _requests.end() ? 0 : it->second;
}

// Sleeps in 2 ms slices so that a stop cuts the delay short; false means the server is stopping.
bool TestHttpServer::Wait(std::chrono::milliseconds delay) {
    auto until = std::chrono::steady_clock::now() + delay;
    while (!_stop && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return !_stop;
}

void TestHttpServer::Serve() {
    while (!_stop) {
        pollfd p{_listener, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(_mutex);
        _clients.emplace_back([this, client] {
            Handle(client);
            ::close(client);
        });
    }
}

void TestHttpServer::Handle(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && !_stop) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // The path is the text between the first two spaces, query included: "GET /a?x=1 HTTP/1.1"
    // gives start 4, end 10 and "/a?x=1".
    size_t start = request.find(' ') + 1, end = request.find(' ', start);
    std::string path = request.substr(start, end - start);

    Reply reply;
    {
        // The reply is copied under the lock, so Set can replace it while this one is being sent.
        std::lock_guard lock(_mutex);
        ++_requests[path];
        auto it = _replies.find(path);
        if (it == _replies.end()) reply = {404, "no such path"};
        else reply = it->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    // The length is the whole body's in every mode: with 10 bytes and partBytes 4, Drop promises
    // 10 and sends 4.
    if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!SendAll(client, head.data(), head.size())) return;

    const std::string& body = reply.body;
    size_t part = std::min(reply.partBytes, body.size());
    switch (reply.mode) {
    case Mode::Normal: SendAll(client, body.data(), body.size()); break;
    case Mode::Stall:
        SendAll(client, body.data(), part);
        while (Wait(std::chrono::milliseconds(20))) {}
        break;
    case Mode::Drop: SendAll(client, body.data(), part); break;
    case Mode::Drip:
        // With 10 bytes and partBytes 4 this sends 4, 4 and 2, waiting after the first two.
        for (size_t at = 0; at < body.size(); at += std::max<size_t>(part, 1)) {
            if (!SendAll(client, body.data() + at, std::min(std::max<size_t>(part, 1), body.size() - at))) return;
            if (at + part < body.size() && !Wait(reply.dripDelay)) return;
        }
        break;
    }
}

}  // namespace engine::testing
