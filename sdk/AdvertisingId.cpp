#include "sdk/AdvertisingId.h"
#include "engine/platform/Application.h"

namespace sdk {

SdkRecord& AdvertisingId::record() {
    static SdkRecord* r = new SdkRecord("advertisingId", "advertisingId");
    return *r;
}

void AdvertisingId::RequestAdvertisingIdentifierAsync(Answer answer) {
    std::string id = record().Scripted("id", engine::SystemInfo::deviceUniqueIdentifier());
    std::string error = record().Scripted("error", std::string());
    bool tracking = record().Scripted("tracking", true);
    record().Add({{"call", "requestAdvertisingId"}});
    record().AnswerOnMainThread(0, [id, tracking, error, answer = std::move(answer)] {
        if (!answer) return;
        record().Add({{"call", "answer"}, {"idGiven", !id.empty()}, {"error", error}});
        answer(id, tracking, error);
    });
}

void AdvertisingId::Reset() { record().Clear(); }

}  // namespace sdk
