#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

// The time endpoint on 127.0.0.1: every GET is answered with the UTC date and time of day,
// "YYYY-MM-DD/HH:MM:SS", shifted by a fixed offset (to try the daily reward across days).
// One thread serves every connection at once, so a client that says nothing holds up no one.
class TimeServer {
public:
    // A request head larger than this is not a GET of ours: 431.
    static constexpr size_t maxHeadBytes = 8192;
    // A client has this long to send its head, and then to go once answered.
    static constexpr int headTimeoutMs = 2000;
    // Connections held at once; a newcomer beyond them pushes out the oldest.
    static constexpr size_t maxConnections = 128;

    TimeServer() = default;
    ~TimeServer() { Stop(); }
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    // Listens on `port` (0: any free one); the error text, empty once it serves.
    std::string Start(int port, int64_t offsetSeconds = 0);
    // Closes every connection and returns without waiting for any client.
    void Stop();
    int port() const { return _port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    int64_t requests() const { return _requests; }

    // The reply for a moment: "2026-12-23/21:05:09".
    static std::string Format(std::time_t utc);
    // The whole reply to what a client has sent so far, the time taken from `utc`; nothing
    // while its head may still be coming.
    static std::optional<std::string> Answer(std::string_view received, std::time_t utc);

private:
    void Serve();

    int _listener = -1;
    int _wake = -1;  // an eventfd: written by Stop, it ends the serving thread's wait
    int _port = 0;
    int64_t _offset = 0;
    std::atomic<int64_t> _requests{0};
    std::thread _thread;
};
