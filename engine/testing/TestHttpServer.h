#pragma once
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// An HTTP/1.1 server on 127.0.0.1 for tests, on threads of its own: one reply per path (an
// unknown path is a 404), and replies that misbehave the ways real networks do.
class TestHttpServer {
public:
    enum class Mode {
        Normal,  // the whole reply at once
        Stall,   // headers and `partBytes` of the body, then silence until the server stops
        Drop,    // headers promising the whole body, `partBytes` of it, then the connection closes
        Drip,    // the body `partBytes` at a time, `dripDelay` apart
    };
    struct Reply {
        int status = 200;
        std::string body;
        Mode mode = Mode::Normal;
        size_t partBytes = 0;
        std::chrono::milliseconds dripDelay{0};
        bool sendLength = true;     // Content-Length, or a body that ends with the connection
        std::string location = "";  // sent as the Location header when set (a redirect)
    };

    TestHttpServer();
    ~TestHttpServer();

    void Set(const std::string& path, Reply reply);
    std::string Url(const std::string& path) const;
    // Requests for the path so far.
    int Requests(const std::string& path) const;

private:
    void Serve();
    void Handle(int client);
    bool Wait(std::chrono::milliseconds delay);

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::map<std::string, Reply> _replies;
    std::map<std::string, int> _requests;
    std::vector<std::thread> _clients;
    std::thread _thread;
};

}  // namespace engine::testing
