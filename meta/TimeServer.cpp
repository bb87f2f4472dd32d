/*
 * Answers HTTP GETs on the loopback address with a date and time, from one thread that polls a
 * stop signal, the listener and the clients. Start opens the descriptors and only then launches
 * the thread; Stop wakes and joins it before closing them. A client's bytes gather in its
 * Connection until Answer yields a reply; after that the connection is only drained, until the
 * client closes or its deadline passes.
 */
#include "meta/TimeServer.h"
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One client. Once answered it may still be sending the rest of its request: that is read and
// dropped until it closes, since closing with unread bytes resets the connection and can take
// the reply with it.
struct Connection {
    int fd = -1;
    Clock::time_point deadline;
    std::string received;
    bool answered = false;
};

std::string Reply(int status, const char* reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

// The vector must not be empty. Clients are appended as they are accepted, so the front one has
// been held longest.
void DropOldest(std::vector<Connection>& clients) {
    ::close(clients.front().fd);
    clients.erase(clients.begin());
}

// Reads errno, so it has to follow the failed call directly; an interrupted call counts as worth
// retrying too.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

}  // namespace

std::string TimeServer::Format(std::time_t utc) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d/%H:%M:%S", &tm);
    return text;
}

std::optional<std::string> TimeServer::Answer(std::string_view received, std::time_t utc) {
    // The blank line must end within the first 8192 bytes. With 100 bytes and no blank line the
    // answer is still open; with 8192 and none it is 431.
    if (received.substr(0, maxHeadBytes).find("\r\n\r\n") == std::string_view::npos) {
        if (received.size() < maxHeadBytes) return std::nullopt;
        return Reply(431, "Request Header Fields Too Large", "");
    }
    if (received.rfind("GET ", 0) != 0) return Reply(405, "Method Not Allowed", "");
    return Reply(200, "OK", Format(utc));
}

std::string TimeServer::Start(int port, int64_t offsetSeconds) {
    Stop();
    if (port < 0 || port > 65535) return "port " + std::to_string(port) + " is not a TCP port";
    _offset = offsetSeconds;
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listener < 0) return std::string("cannot open a socket: ") + std::strerror(errno);
    int yes = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listener, SOMAXCONN) != 0) {
        // Built before Stop, whose calls may overwrite errno.
        std::string error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        Stop();
        return error;
    }
    _wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_wake < 0) {
        std::string error = std::string("cannot make the server's stop signal: ") + std::strerror(errno);
        Stop();
        return error;
    }
    // Asks for the bound address back, since port 0 lets the system choose the number.
    socklen_t len = sizeof addr;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Last, so the thread finds the descriptors and offset already set; Stop leaves the
    // descriptors open until it has joined the thread.
    _thread = std::thread([this] { Serve(); });
    return {};
}

void TimeServer::Stop() {
    // The thread polls both descriptors, so it has to finish before they are closed. When Start
    // failed early there is no thread, and only the closing remains.
    if (_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(_wake, &one, sizeof one);
        _thread.join();
    }
    if (_listener >= 0) ::close(_listener);
    if (_wake >= 0) ::close(_wake);
    _listener = _wake = -1;
}

void TimeServer::Serve() {
    const auto timeout = std::chrono::milliseconds(headTimeoutMs);
    std::vector<Connection> clients;
    std::vector<pollfd> polled;
    char buffer[4096];
    for (;;) {
        // The nearest deadline bounds the wait; nothing else needs a clock.
        Clock::time_point now = Clock::now();
        int wait = -1;
        // Slot 0 is the stop signal, slot 1 the listener, and client i sits in slot i + 2.
        polled.assign({{_wake, POLLIN, 0}, {_listener, POLLIN, 0}});
        for (const Connection& c : clients) {
            polled.push_back({c.fd, POLLIN, 0});
            // The cast drops fractions, so one is added: with 0.4 ms left, poll waits 1 ms rather
            // than returning at once again and again.
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - now).count() + 1;
            int left = int(std::max<int64_t>(ms, 0));
            wait = wait < 0 ? left : std::min(wait, left);
        }
        if (::poll(polled.data(), polled.size(), wait) < 0 && errno != EINTR) break;
        if (polled[0].revents) break;
        now = Clock::now();
        for (size_t i = 0; i < clients.size(); ++i) {
            Connection& c = clients[i];
            bool open = c.deadline > now;
            if (open && polled[i + 2].revents && !c.answered) {
                // Never more than the head limit is kept, however much a client sends.
                ssize_t n = ::recv(c.fd, buffer, std::min(sizeof buffer, maxHeadBytes - c.received.size()), 0);
                open = n > 0 || (n < 0 && WouldBlock());
                if (n > 0) c.received.append(buffer, size_t(n));
                // A full 8192 bytes always gets a reply, so an unanswered client has room left and
                // the read above never asks for zero bytes, whose result would look like a closed
                // connection.
                auto reply = n > 0 ? Answer(c.received, std::time(nullptr) + std::time_t(_offset)) : std::nullopt;
                if (reply) {
                    ++_requests;
                    // A few hundred bytes into a connection that has sent nothing: they fit its
                    // send buffer whole, so the write never waits.
                    (void)::send(c.fd, reply->data(), reply->size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    ::shutdown(c.fd, SHUT_WR);
                    c.answered = true;
                    c.received = std::string();
                    // A fresh period for the client to close; at its end the connection is dropped
                    // even if bytes still arrive.
                    c.deadline = now + timeout;
                }
            } else if (open && polled[i + 2].revents) {
                ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                open = n > 0 || (n < 0 && WouldBlock());
            }
            if (!open) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
        // Removed only after the loop, as erasing within it would shift clients against their poll
        // slots.
        std::erase_if(clients, [](const Connection& c) { return c.fd < 0; });
        if (!(polled[1].revents & POLLIN)) continue;
        for (;;) {
            int fd = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors: the oldest connection makes room. Anything else (none
                // waiting, a client that gave up) waits for the next round.
                if ((errno == EMFILE || errno == ENFILE) && !clients.empty()) {
                    DropOldest(clients);
                    continue;
                }
                break;
            }
            if (clients.size() >= maxConnections) DropOldest(clients);
            clients.push_back({fd, Clock::now() + timeout, {}, false});
        }
    }
    for (const Connection& c : clients) ::close(c.fd);
}
