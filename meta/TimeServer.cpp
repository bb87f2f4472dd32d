/*
 * Answers HTTP requests for the time on a loopback socket, one client at a time, from a single
 * background thread. Start binds and listens before it launches that thread, so the port is known
 * and clients can queue by the time it returns. Serve accepts a connection, Handle reads one
 * request head and replies, and the connection is closed. Stop sets the atomic flag that both
 * loops look at, joins the thread and only then closes the listener, so the thread never polls a
 * closed descriptor.
 */
#include "meta/TimeServer.h"
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A request head larger than this is not a GET of ours.
constexpr size_t maxRequestBytes = 8192;
constexpr int readTimeoutMs = 2000;

void SendAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL
        // makes a client that hung up an error return here instead of a SIGPIPE, which would by
        // default end the process.
        ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL);
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

std::string Reply(int status, const char* reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}
} // namespace

std::string TimeServer::Format(std::time_t utc) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d/%H:%M:%S", &tm);
    return text;
}

std::string TimeServer::Start(int port, int64_t offsetSeconds) {
    // A running thread must be joined first: assigning to a joinable std::thread terminates the
    // program.
    Stop();
    if (port < 0 || port > 65535) return "port " + std::to_string(port) + " is not a TCP port";
    _offset = offsetSeconds;
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_listener < 0) return std::string("cannot open a socket: ") + std::strerror(errno);
    int yes = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listener, 16) != 0) {
        std::string error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(_listener);
        _listener = -1;
        return error;
    }
    // With port 0 the system picks the port, so the real number is read back from the socket.
    socklen_t len = sizeof addr;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _stop = false;
    _thread = std::thread([this] { Serve(); });
    return {};
}

void TimeServer::Stop() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_listener >= 0) ::close(_listener);
    _listener = -1;
}

void TimeServer::Serve() {
    while (!_stop) {
        pollfd p{_listener, POLLIN, 0};
        // The 50 ms limit lets the loop notice _stop; a blocking accept would hold up the join in
        // Stop until a client came.
        if (::poll(&p, 1, 50) <= 0) continue;
        int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) continue;
        Handle(client);
        ::close(client);
    }
}

void TimeServer::Handle(int client) {
    std::string head;
    char buffer[1024];
    // One deadline covers the whole head, so a client sending a byte at a time cannot renew it:
    // after 1500 ms of reading, 500 ms are left.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs);
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > maxRequestBytes) return SendAll(client, Reply(431, "Request Header Fields Too Large", ""));
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0 || _stop) return;
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0) return;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, size_t(n));
    }
    // Counts each complete head, including those answered with 405, but not the ones that timed
    // out or grew too large.
    ++_requests;
    if (head.rfind("GET ", 0) != 0) return SendAll(client, Reply(405, "Method Not Allowed", ""));
    const std::time_t now = std::time(nullptr) + std::time_t(_offset);
    SendAll(client, Reply(200, "OK", Format(now)));
}
