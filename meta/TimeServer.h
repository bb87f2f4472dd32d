#pragma once
#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>

// The time endpoint on 127.0.0.1: every GET is answered with the UTC date and time of day,
// "YYYY-MM-DD/HH:MM:SS", shifted by a fixed offset (to try the daily reward across days).
class TimeServer {
public:
    TimeServer() = default;
    ~TimeServer() { Stop(); }
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    // Listens on `port` (0: any free one); the error text, empty once it serves.
    std::string Start(int port, int64_t offsetSeconds = 0);
    void Stop();
    int port() const { return _port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    int64_t requests() const { return _requests; }

    // The reply for a moment: "2026-12-23/21:05:09".
    static std::string Format(std::time_t utc);

private:
    void Serve();
    void Handle(int client);

    int _listener = -1;
    int _port = 0;
    int64_t _offset = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int64_t> _requests{0};
    std::thread _thread;
};
