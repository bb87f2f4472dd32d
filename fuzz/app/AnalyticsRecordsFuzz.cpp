// The stand-ins' record lines as `tennis analytics` reads them, from any bytes written to each
// back end's sdk/*.jsonl: the report is made in both forms, the JSON one is one document, and
// the text one counts the same events and user properties.
#include "CommandLine.h"
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include <nlohmann/json.hpp>

using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::ScratchDir() + "/data";
    for (const char* file : {"analytics", "engine_analytics", "attribution", "event_tracker"})
        fuzz::WriteFile(dir + "/sdk/" + file + ".jsonl", fuzz::Text(data, size));
    // The flag is set explicitly each time: once given it stays set for the process.
    auto text = fuzz::RunCommand(AddServiceCommands, dir, {"analytics", "--json=false"});
    auto json = fuzz::RunCommand(AddServiceCommands, dir, {"analytics", "--json"});
    Check(text.exitCode == 0 && json.exitCode == 0);
    auto doc = nlohmann::json::parse(json.out, nullptr, false);
    Check(doc.is_object() && doc["backends"].is_object() && doc["userProperties"].is_object());
    for (auto& [name, events] : doc["backends"].items()) {
        const std::string count = name + ": " + std::to_string(events.size()) + " event";
        Check(text.out.rfind(count, 0) == 0 || text.out.find("\n" + count) != std::string::npos);
    }
    Check(text.out.find("user properties: " + std::to_string(doc["userProperties"].size()) + "\n") != std::string::npos);
    return 0;
}
