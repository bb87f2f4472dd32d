/*
 * Answers identifier requests from the settings, recording the request at once and the answer when
 * SdkMainThread runs it. Reset raises the epoch, which drops requests still waiting.
 */
#include "engine/sdk/AdvertisingId.h"
#include "engine/platform/Application.h"
#include "engine/sdk/SdkMainThread.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

SdkRecord& AdvertisingId::record() {
    static SdkRecord* r = new SdkRecord("advertisingId");
    return *r;
}

void AdvertisingId::RequestAdvertisingIdentifierAsync(Answer answer) {
    auto script = SdkSettings::Section("advertisingId");
    std::string id = SdkSettings::Value(script, "id", SystemInfo::deviceUniqueIdentifier());
    std::string error = SdkSettings::Value(script, "error", std::string());
    bool tracking = SdkSettings::Value(script, "tracking", true);
    record().Add({{"call", "requestAdvertisingId"}});
    SdkMainThread::After(0, [epoch = _epoch, id, tracking, error, answer = std::move(answer)] {
        // A request made in epoch 3 finds 4 after a Reset and ends here, leaving the cleared
        // record empty.
        if (epoch != _epoch || !answer) return;
        // Records whether an id was given, not the id.
        record().Add({{"call", "answer"}, {"idGiven", !id.empty()}, {"error", error}});
        answer(id, tracking, error);
    });
}

void AdvertisingId::Reset() {
    ++_epoch;
    record().Clear();
}

} // namespace engine::sdk
