// The remote configuration's source document from any bytes: a JSON object becomes the fetched
// values, each key reading back its text (and as a number or flag without fault); anything
// else is a failed fetch that changes no value.
#include "FuzzSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/platform/Application.h"
#include "sdk/RemoteConfig.h"
#include "sdk/SdkSettings.h"

using namespace sdk;
using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    engine::Application::Init(fuzz::ScratchDir() + "/data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = fuzz::ScratchDir() + "/remote.json";
    fuzz::WriteFile(source, fuzz::Text(data, size));
    engine::Context::Scope run;  // each input a run of its own: nothing fetched before
    SdkSettings::Set({{"remoteConfig", {{"source", source}}}});
    RemoteConfig::SetDefaults({{"kept", std::string("default")}});
    int answers = 0;
    RemoteConfig::FetchAsync(0, [&](RemoteConfig::TaskOutcome o) {
        Check(o == RemoteConfig::TaskOutcome::Completed);
        ++answers;
    });
    engine::Clock::Current().Advance(0);  // no host: the answers, due at once, run here
    Check(answers == 1);
    auto parsed = engine::OutsideJson::Parse(fuzz::Text(data, size), source);
    const nlohmann::json document = parsed ? *parsed : nlohmann::json();
    const auto info = RemoteConfig::Info();
    if (!document.is_object()) {
        Check(info.lastFetchStatus == RemoteConfig::LastFetchStatus::Failure);
        Check(!RemoteConfig::ActivateFetched());
        Check(RemoteConfig::GetValue("kept").StringValue() == "default");
        return 0;
    }
    Check(info.lastFetchStatus == RemoteConfig::LastFetchStatus::Success);
    Check(RemoteConfig::ActivateFetched());
    for (auto& [key, value] : document.items()) {
        auto v = RemoteConfig::GetValue(key);
        if (value.is_string()) Check(v.StringValue() == value.get<std::string>());
        else if (value.is_boolean()) Check(v.BooleanValue() == value.get<bool>());
        else Check(v.StringValue() == value.dump());
        (void)v.LongValue();
        (void)v.DoubleValue();
    }
    if (!document.contains("kept")) Check(RemoteConfig::GetValue("kept").StringValue() == "default");
    return 0;
}
