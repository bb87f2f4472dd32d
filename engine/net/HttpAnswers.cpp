/*
 * Keeps, per context, the callback that hears network answers and the recorded answers a replay
 * gives back. Both sides match by request number, which counts up from 0; Listen and Give restart
 * the count.
 */
#include "engine/net/HttpAnswers.h"
#include "engine/core/Context.h"
#include <map>

namespace engine {
namespace {

struct AnswersState {
    std::function<void(const HttpAnswers::Answer&)> hear;
    bool replaying = false;
    std::map<uint32_t, HttpAnswers::Answer> given;
    uint32_t next = 0;
};
AnswersState& State() { return Context::Current().Get<AnswersState>(); }

}  // namespace

void HttpAnswers::Listen(std::function<void(const Answer&)> hear) {
    State().hear = std::move(hear);
    State().next = 0;
}

void HttpAnswers::Give(std::vector<Answer> answers) {
    AnswersState& s = State();
    s.replaying = true;
    s.next = 0;
    s.given.clear();
    // Of two answers with the same number the later one stays.
    for (auto& a : answers) s.given[a.request] = std::move(a);
}

bool HttpAnswers::replaying() { return State().replaying; }
bool HttpAnswers::listening() { return bool(State().hear); }
uint32_t HttpAnswers::Number() { return State().next++; }

void HttpAnswers::Heard(const Answer& answer) {
    if (auto& hear = State().hear) hear(answer);
}

const HttpAnswers::Answer* HttpAnswers::Due(uint32_t request, uint32_t frame) {
    auto& given = State().given;
    auto it = given.find(request);
    // An answer recorded in frame 12 is withheld in 11 and given from 12 on; the pointer lasts
    // until the next Give.
    return it != given.end() && it->second.frame <= frame ? &it->second : nullptr;
}

}  // namespace engine
