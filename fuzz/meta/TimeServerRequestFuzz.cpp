// Any bytes as what a client sends the time server, arriving in two pieces: the reader waits
// only while a head may still be coming (under the head limit), never keeps waiting once the
// limit is reached, gives the same answer however the bytes are split, and every answer is a
// whole HTTP reply: 200 with a time the daily reward reads back, 405 for another method, 431
// for a head over the limit.
#include "FuzzSupport.h"
#include "meta/ServerTime.h"
#include "meta/TimeServer.h"
#include <cstring>

using fuzz::Check;

namespace {

void CheckReply(const std::string& reply, std::string_view received, std::time_t utc) {
    const size_t end = reply.find("\r\n\r\n");
    Check(end != std::string::npos);
    const std::string head = reply.substr(0, end), body = reply.substr(end + 4);
    Check(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") != std::string::npos);
    const bool complete = received.substr(0, TimeServer::maxHeadBytes).find("\r\n\r\n") != std::string_view::npos;
    if (!complete) return Check(head.rfind("HTTP/1.1 431 ", 0) == 0 && body.empty());
    if (received.rfind("GET ", 0) != 0) return Check(head.rfind("HTTP/1.1 405 ", 0) == 0 && body.empty());
    Check(head.rfind("HTTP/1.1 200 ", 0) == 0);
    Check(body == TimeServer::Format(utc));
    auto time = ServerTime::Parse(body);
    Check(time.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first bytes choose the moment (some seventy years either side of 2026) and the split.
    if (size < 6) return 0;
    int32_t shift = 0;
    std::memcpy(&shift, data, sizeof shift);
    const std::time_t utc = std::time_t(1798059909) + shift;
    const size_t split = (size_t(data[4]) << 8 | data[5]);
    const std::string_view received = fuzz::Text(data + 6, size - 6);

    auto whole = TimeServer::Answer(received, utc);
    Check(whole.has_value() ==
          (received.size() >= TimeServer::maxHeadBytes || received.find("\r\n\r\n") != std::string_view::npos));
    if (whole) CheckReply(*whole, received, utc);
    // The server asks again after every piece and answers at the first reply it gets.
    auto first = TimeServer::Answer(received.substr(0, split), utc);
    if (first) Check(first == whole);
    return 0;
}
