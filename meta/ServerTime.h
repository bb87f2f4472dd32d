#pragma once
#include <optional>
#include <string>

// The time endpoint's reply: "YYYY-MM-DD/HH:MM:SS". A date is compared as its three fields
// joined into one number (20261223), a time of day as seconds since midnight.
struct ServerTime {
    std::string date, time;  // the two parts as the server wrote them

    // Nothing when the reply has no "/" or either part cannot be read.
    static std::optional<ServerTime> Parse(const std::string& reply);
    // "2026-12-23" gives 20261223; nothing unless three fields of digits.
    static std::optional<int> DateNumber(const std::string& date);
    // "23:05:09" gives 83109; nothing unless H:M:S on a 24-hour clock.
    static std::optional<int> SecondsOfDay(const std::string& time);
};
