/*
 * Records the calls made to an attribution SDK and keeps, under one mutex, whether it was started
 * and given a key. Keys are reduced to a yes or no before they reach the record. Only conversion
 * data is sent back, from a worker thread.
 */
#include "sdk/AttributionSdk.h"
#include <stdexcept>

namespace sdk {

SdkRecord& AttributionSdk::record() { return S().record; }

void AttributionSdk::SetDevKey(const std::string& devKey) {
    {
        std::lock_guard guard(S()._mutex);
        S()._hasKey = !devKey.empty();
    }
    record().Add({{"call", "setDevKey"}, {"keyGiven", !devKey.empty()}});
}

void AttributionSdk::SetAppId(const std::string& appId) { record().Add({{"call", "setAppId"}, {"appId", appId}}); }

void AttributionSdk::Start(const std::string& devKey) {
    {
        std::lock_guard guard(S()._mutex);
        S()._started = true;
        // An empty key here keeps one given earlier through SetDevKey, whereas SetDevKey
        // overwrites the flag. The entry below reports this call's argument alone.
        S()._hasKey = S()._hasKey || !devKey.empty();
    }
    record().Add({{"call", "start"}, {"keyGiven", !devKey.empty()}});
}

bool AttributionSdk::started() {
    std::lock_guard guard(S()._mutex);
    return S()._started;
}

void AttributionSdk::GetConversionData(const std::string& moment,
                                       std::function<void(std::map<std::string, std::string>)> receiver) {
    record().Add({{"call", "getConversionData"}, {"moment", moment}});
    // The request is already recorded by now, even when there is no one to answer.
    if (!receiver) return;
    record().AnswerOnWorker([receiver = std::move(receiver)] {
        receiver({{"af_status", "Organic"}, {"is_first_launch", "true"}});
    });
}

void AttributionSdk::TrackAppLaunch() { record().Add({{"call", "trackAppLaunch"}}); }

void AttributionSdk::TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    // Thrown before recording, so a rejected event leaves no entry.
    if (record().Told("failEvents")) throw std::runtime_error("attribution stand-in: event rejected");
    record().Add({{"call", "trackRichEvent"}, {"name", name}, {"values", values}});
}

}  // namespace sdk
