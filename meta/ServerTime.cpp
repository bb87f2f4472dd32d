/*
 * Splits the endpoint's reply into a date and a time and accepts it only if both convert to
 * numbers. Parse keeps the texts, so a caller that wants to compare them converts again with
 * DateNumber and SecondsOfDay.
 */
#include "meta/ServerTime.h"
#include <cctype>
#include <vector>

namespace {
// Starts with one empty part and keeps empty ones, so "a//b" gives three parts and fails the
// callers' count checks.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == sep) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}
bool Digits(const std::string& s, size_t maxLength) {
    // The length limit also keeps std::stoi in range: a date joins at most 4 + 2 + 2 digits, which
    // fits an int.
    if (s.empty() || s.size() > maxLength) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
}  // namespace

std::optional<int> ServerTime::DateNumber(const std::string& date) {
    auto f = Split(date, '-');
    if (f.size() != 3 || !Digits(f[0], 4) || !Digits(f[1], 2) || !Digits(f[2], 2)) return std::nullopt;
    return std::stoi(f[0] + f[1] + f[2]);
}

std::optional<int> ServerTime::SecondsOfDay(const std::string& time) {
    auto f = Split(time, ':');
    if (f.size() != 3 || !Digits(f[0], 2) || !Digits(f[1], 2) || !Digits(f[2], 2)) return std::nullopt;
    int h = std::stoi(f[0]), m = std::stoi(f[1]), s = std::stoi(f[2]);
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return h * 3600 + m * 60 + s;
}

std::optional<ServerTime> ServerTime::Parse(const std::string& reply) {
    auto parts = Split(Trim(reply), '/');
    if (parts.size() != 2) return std::nullopt;
    ServerTime t{parts[0], parts[1]};
    if (!DateNumber(t.date) || !SecondsOfDay(t.time)) return std::nullopt;
    return t;
}
