// Any bytes as the time endpoint's reply, and as the time of day kept in the preference store:
// a reply is read only in the endpoint's form, a date read gives at most eight digits (the
// fields are not checked as a calendar), a time of day is within one day, and what was read
// reads back the same.
#include "FuzzSupport.h"
#include "meta/ServerTime.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    if (auto seconds = ServerTime::SecondsOfDay(text)) Check(*seconds >= 0 && *seconds < 86400);
    if (auto date = ServerTime::DateNumber(text)) Check(*date >= 0 && *date <= 99999999);
    auto time = ServerTime::Parse(text);
    if (!time) return 0;
    Check(time->date.find('/') == std::string::npos && time->time.find('/') == std::string::npos);
    auto date = ServerTime::DateNumber(time->date);
    auto seconds = ServerTime::SecondsOfDay(time->time);
    Check(date && seconds);
    auto again = ServerTime::Parse(time->date + "/" + time->time);
    Check(again && again->date == time->date && again->time == time->time);
    return 0;
}
