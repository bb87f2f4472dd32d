#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for the request tests: one reply per path, served
// from a thread. A reply may stop after part of its body and hold the connection open.
class TestHttpServer {
public:
    struct Reply {
        std::string statusLine = "HTTP/1.1 200 OK";
        std::string body;
        size_t stallAfter = std::string::npos;  // bytes of the body sent before it stalls
    };

    TestHttpServer();
    ~TestHttpServer();

    void Set(const std::string& path, Reply reply);
    std::string Url(const std::string& path) const;
    int requests() const { return _requests; }

private:
    void Serve();
    void Handle(int client);

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::mutex _mutex;
    std::map<std::string, Reply> _replies;
    std::vector<std::thread> _clients;
    std::thread _thread;
};
