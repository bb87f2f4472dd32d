// The stand-ins' sdk/settings.json from any bytes, and the push messages it injects: reading
// it never throws out of a stand-in, a file that is no JSON object counts as no settings, and
// every message object in "push.messages" reaches the handler once, as written. Delays and
// the remote source are taken out before the calls: a settings file may ask for a stall by
// design, and the remote source has a target of its own.
#include "FuzzSupport.h"
#include "engine/core/Context.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/platform/Application.h"
#include "sdk/AttributionSdk.h"
#include "sdk/DependencyChecker.h"
#include "sdk/PushMessaging.h"
#include "sdk/RemoteConfig.h"
#include "sdk/SdkSettings.h"
#include <atomic>
#include <mutex>

using namespace sdk;
using fuzz::Check;

namespace {
const char* kSections[] = {"dependencies", "analytics", "push", "remoteConfig", "attribution"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    engine::Application::Init(fuzz::ScratchDir() + "/data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input a run of its own, which reads the file afresh; what the calls recorded goes
    // with it (memory that grows from one input to the next makes the fuzzer run its full leak
    // check after every input, at several times the input's cost).
    engine::Context::Scope run;
    fuzz::WriteFile(SdkSettings::FilePath(), fuzz::Text(data, size));
    nlohmann::json settings = nlohmann::json::object();
    for (const char* name : kSections) {
        nlohmann::json section = SdkSettings::Section(name);
        Check(section.is_object());
        section.erase("delayMs");
        section.erase("source");
        settings[name] = section;
    }
    auto file = engine::OutsideJson::Parse(fuzz::Text(data, size), "settings");
    if (!file || !file->is_object()) Check(SdkSettings::Section("push").empty());
    SdkSettings::Set(settings);

    size_t expected = 0;
    nlohmann::json messages = SdkSettings::Value(settings["push"], "messages", nlohmann::json::array());
    if (messages.is_array())
        for (auto& m : messages) expected += m.is_object();
    std::mutex mutex;
    std::vector<std::pair<std::string, PushMessaging::Message>> received;
    int id = PushMessaging::AddMessageReceived([&](const std::string& from, const PushMessaging::Message& m) {
        std::lock_guard guard(mutex);
        received.emplace_back(from, m);
    });
    std::atomic<int> dependencyAnswers{0};
    DependencyChecker::CheckAndFixDependenciesAsync([&](DependencyChecker::Status s) {
        Check(int(s) >= 0 && int(s) <= 7);
        ++dependencyAnswers;
    });
    AttributionSdk::GetConversionData("fuzz", [](std::map<std::string, std::string>) {});
    engine::Clock::Current().Advance(0);  // no host: the answers, due at once, run here
    PushMessaging::RemoveMessageReceived(id);
    Check(dependencyAnswers == 1);
    Check(received.size() == expected);
    // The clock runs the answers in the order they were asked for: the messages arrive as
    // written, each naming its sender and keeping its data members.
    size_t next = 0;
    for (auto& j : messages) {
        if (!j.is_object()) continue;
        const auto& [from, m] = received[next++];
        auto d = j.find("data");
        size_t members = d != j.end() && d->is_object() ? d->size() : 0;
        Check(SdkSettings::Value(j, "from", std::string()) == from && m.data.size() == members &&
              m.notification.has_value() == (j.contains("title") || j.contains("body")));
    }
    return 0;
}
