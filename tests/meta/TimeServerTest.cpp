/*
 * Tests TimeServer over loopback sockets and, for the reading of a request head, through its
 * static Answer with a fixed moment. The socket tests start a server on port 0, connect a Client
 * to the port it reports and read until the connection closes or a deadline passes, so a silent
 * server fails a check instead of blocking the read. They cover idle and half-finished clients,
 * stopping with connections open, and which requests are refused.
 */
#include "meta/ServerTime.h"
#include "meta/TimeServer.h"
#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A client socket on the loopback port, closed when it goes.
struct Client {
    // Stays or becomes -1 when there is no connection; tests check it before they send.
    int fd = -1;
    explicit Client(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Client() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Send(const std::string& bytes) const {
        for (size_t sent = 0; sent < bytes.size();) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
            // a closed connection into an error return, where SIGPIPE would end the test program.
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return true;
    }
    // Everything the server writes until it closes, or what came before `deadline`.
    std::string ReadUntilClosed(Clock::time_point deadline) const {
        std::string got;
        char buffer[4096];
        for (;;) {
            // Worked out anew each round, so a server that trickles bytes cannot push the deadline
            // back.
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0) return got;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // 0 means the server closed the connection and a negative value that it failed, for
            // instance by a reset; both end the reply with what has arrived.
            if (n <= 0) return got;
            got.append(buffer, size_t(n));
        }
    }
};

constexpr const char* kGet = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// The body starts after the blank line, 4 characters past its start. A reply without one gives an
// empty body.
std::string Body(const std::string& reply) {
    size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

}  // namespace

TEST(TimeServer, AnswersAtOnceWhileOtherConnectionsSayNothing) {
    TimeServer server;
    ASSERT_EQ(server.Start(0), "");
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < 20; ++i) {
        // Held by pointer because a Client can be neither copied nor moved, and the vector has to
        // grow.
        idle.push_back(std::make_unique<Client>(server.port()));
        ASSERT_GE(idle.back()->fd, 0);
        // The odd ten send an unfinished head; the even ten connect and send nothing.
        if (i % 2) {
            ASSERT_TRUE(idle.back()->Send("GET / HTTP/1.1\r\n"));  // half a head, then silence
        }
    }
    Client good(server.port());
    ASSERT_GE(good.fd, 0);
    ASSERT_TRUE(good.Send(kGet));
    std::string reply = good.ReadUntilClosed(Clock::now() + std::chrono::milliseconds(500));
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 ", 0), 0u) << reply;
    EXPECT_TRUE(ServerTime::Parse(Body(reply))) << reply;
}

TEST(TimeServer, StopsAtOnceWithConnectionsOpen) {
    TimeServer server;
    ASSERT_EQ(server.Start(0), "");
    Client quiet(server.port()), half(server.port());
    // Cut off inside the request line, so the server still has a head to wait for when it is
    // stopped.
    ASSERT_TRUE(half.Send("GET / HT"));
    // Time for the server to take both connections in: it is stopped while it waits for them.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = Clock::now();
    server.Stop();
    // Far above what it takes; a server that waits out a client's head takes seconds.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(quiet.ReadUntilClosed(Clock::now() + std::chrono::seconds(1)), "") << "the connections are closed";
}

TEST(TimeServer, RefusesAHeadOverTheLimitAndWhatIsNotAGet) {
    TimeServer server;
    ASSERT_EQ(server.Start(0), "");
    struct Case {
        const char* what;
        std::string request, status;
    };
    const std::string longHeader = "X-Filler: " + std::string(64 * 1024, 'a') + "\r\n";
    // The cases close in on the limit from both sides: the 8000 letters make a head of 8023 bytes,
    // which is answered, and the 9000 letters one of 9018 bytes, which is refused.
    const Case cases[] = {
        {"a head over the limit, sent at once", "GET / HTTP/1.1\r\n" + longHeader + "\r\n", "431"},
        {"a head over the limit that never ends", "GET / HTTP/1.1\r\n" + longHeader, "431"},
        {"a request line over the limit", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "431"},
        {"a head just under the limit", "GET / HTTP/1.1\r\nX: " + std::string(8000, 'a') + "\r\n\r\n", "200"},
        {"another method", "POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405"},
        {"a GET with a body", "GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Client client(server.port());
        ASSERT_GE(client.fd, 0);
        client.Send(c.request);  // the server may answer and stop reading before the end
        std::string reply = client.ReadUntilClosed(Clock::now() + std::chrono::seconds(5));
        EXPECT_EQ(reply.rfind("HTTP/1.1 " + c.status + " ", 0), 0u) << reply.substr(0, 200);
    }
}

TEST(TimeServer, ReadsTheRequestHeadAsItArrives) {
    const std::time_t moment = 1798059909;  // 2026-12-23 21:05:09 UTC
    // An empty result means the head is still incomplete and more bytes are needed. The second
    // request has whole lines but lacks the blank line that ends a head.
    EXPECT_FALSE(TimeServer::Answer("", moment));
    EXPECT_FALSE(TimeServer::Answer("GET / HTTP/1.1\r\nHost: x\r\n", moment));
    auto ok = TimeServer::Answer(kGet, moment);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << *ok;
    EXPECT_EQ(Body(*ok), "2026-12-23/21:05:09");
    // Exactly the limit with no end in sight is already refused, so a client cannot keep the
    // server collecting bytes forever.
    auto tooLarge = TimeServer::Answer(std::string(TimeServer::maxHeadBytes, 'a'), moment);
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->rfind("HTTP/1.1 431 ", 0), 0u) << *tooLarge;
    // A head whose end lies just past the limit is too large too, though all of it arrived.
    std::string justOver = "GET / HTTP/1.1\r\nX: " + std::string(TimeServer::maxHeadBytes, 'a') + "\r\n\r\n";
    EXPECT_EQ(TimeServer::Answer(justOver, moment)->rfind("HTTP/1.1 431 ", 0), 0u);
}
