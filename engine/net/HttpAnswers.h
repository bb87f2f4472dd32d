#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the network answered a session, kept or given back, in the current context: a recording
// hears every answer with the frame it arrived in; a replay answers the session's requests
// from the recorded answers instead of the network, each in the frame it arrived in then.
// Requests are numbered in the order they are made, from the Listen or Give. Files read
// through file:// are not answers of the network and are read as ever.
class HttpAnswers {
public:
    struct Answer {
        uint32_t request = 0;  // the request's number
        uint32_t frame = 0;    // the frame (Time::frameCount) that first saw it done
        int status = 0;
        std::string url, error;
        std::vector<uint8_t> body;
    };

    static void Listen(std::function<void(const Answer&)> hear);
    static void Give(std::vector<Answer> answers);

    // For the transfers. Whether the requests of this context are answered from a replay.
    static bool replaying();
    static bool listening();
    // The number of a request made now.
    static uint32_t Number();
    // A transfer of the network finished.
    static void Heard(const Answer& answer);
    // The replay's answer to `request` once `frame` has come to it; nullptr before, and for a
    // request the replay holds no answer to (a session gone another way waits, as for a
    // network that never answers).
    static const Answer* Due(uint32_t request, uint32_t frame);
};

}  // namespace engine
