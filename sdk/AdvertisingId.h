#pragma once
#include "sdk/SdkRecord.h"
#include <functional>
#include <string>

namespace sdk {

// The platform's advertising-id request. The answer (id, tracking flag, error text) arrives on
// the main thread in a later frame. The "advertisingId" member of the stand-in settings gives
// the answer: "id" (default: this device's identifier; "" for none), "error", "tracking".
class AdvertisingId {
public:
    using Answer = std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

    static void RequestAdvertisingIdentifierAsync(Answer answer);

    static SdkRecord& record();
};

}  // namespace sdk
