/*
 * Answers an advertising-id request from scripted values, falling back to the device's identifier,
 * an empty error text and tracking on. The request is recorded at once, the answer when it is
 * delivered.
 */
#include "sdk/AdvertisingId.h"
#include "engine/core/Context.h"
#include "engine/platform/Application.h"

namespace sdk {

namespace {
// The stand-in's record in the current context.
struct AdvertisingIdState {
    SdkRecord record{"advertisingId", "advertisingId"};
};
}  // namespace

SdkRecord& AdvertisingId::record() { return engine::Context::Current().Get<AdvertisingIdState>().record; }

void AdvertisingId::RequestAdvertisingIdentifierAsync(Answer answer) {
    std::string id = record().Scripted("id", engine::SystemInfo::deviceUniqueIdentifier());
    std::string error = record().Scripted("error", std::string());
    bool tracking = record().Scripted("tracking", true);
    record().Add({{"call", "requestAdvertisingId"}});
    record().AnswerOnMainThread(0, [id, tracking, error, answer = std::move(answer)] {
        // Without a receiver the request stays the only entry. With one, the entry tells whether
        // an id was given, not the id itself.
        if (!answer) return;
        record().Add({{"call", "answer"}, {"idGiven", !id.empty()}, {"error", error}});
        answer(id, tracking, error);
    });
}

}  // namespace sdk
