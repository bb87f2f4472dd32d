/*
 * Serves canned replies over loopback sockets. The constructor binds and starts an accepting
 * thread, which gives each connection a thread of its own; that thread reads the request head,
 * looks up the path and answers. The reply table is shared under a mutex, and an atomic stop flag
 * ends every loop.
 */
#include "TestHttpServer.h"
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TestHttpServer::TestHttpServer() {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one.
    addr.sin_port = 0;
    bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    listen(_listener, 16);
    _thread = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
    // The accepting thread must be joined before the loop below, since it is the one that appends
    // to _clients.
    _stop = true;
    _thread.join();
    for (auto& t : _clients) t.join();
    close(_listener);
}

void TestHttpServer::Set(const std::string& path, Reply reply) {
    std::lock_guard lock(_mutex);
    _replies[path] = std::move(reply);
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void TestHttpServer::Serve() {
    while (!_stop) {
        pollfd p{_listener, POLLIN, 0};
        // The 20 ms timeout lets the loop notice _stop even when nobody connects.
        if (poll(&p, 1, 20) <= 0) continue;
        int client = accept(_listener, nullptr, nullptr);
        if (client < 0) continue;
        _clients.emplace_back([this, client] { Handle(client); });
    }
}

void TestHttpServer::Handle(int client) {
    std::string request;
    char buf[4096];
    // The head may arrive in pieces, so gather until its closing blank line.
    while (request.find("\r\n\r\n") == std::string::npos && !_stop) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        ssize_t n = recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, size_t(n));
    }
    ++_requests;
    std::string path;
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so substr(4, 2) gives "/a".
    if (auto sp = request.find(' '); sp != std::string::npos)
        path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    Reply reply;
    {
        // Copy the reply out so that a stalled connection does not hold up Set.
        std::lock_guard lock(_mutex);
        auto it = _replies.find(path);
        reply = it != _replies.end() ? it->second : Reply{"HTTP/1.1 404 Not Found", "no such path", std::string::npos};
    }
    std::string head = reply.statusLine + "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    // Content-Length above announces the full body: with 10 bytes and stallAfter 4, the client is
    // promised 10 and gets 4.
    size_t bodyBytes = reply.stallAfter < reply.body.size() ? reply.stallAfter : reply.body.size();
    std::string out = head + reply.body.substr(0, bodyBytes);
    send(client, out.data(), out.size(), MSG_NOSIGNAL);
    // A stalled reply keeps the connection open, sending nothing more, until the server stops.
    while (bodyBytes < reply.body.size() && !_stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    close(client);
}
