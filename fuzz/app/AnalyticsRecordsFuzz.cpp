// The stand-ins' record lines as `tennis analytics` reads them, from any bytes: the input is cut
// at each 0x1E byte (ASCII's record separator, which no JSON text holds raw) into the back ends'
// sdk/*.jsonl files in turn, the last taking the rest; a file left without a part is not there.
// The report is one JSON document, and the text form of a report with anything in it counts
// the same events and user properties.
#include "CommandLine.h"
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include <iterator>
#include <nlohmann/json.hpp>

using fuzz::Check;

namespace {
fuzz::CommandLine* commands = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    commands = new fuzz::CommandLine(AddServiceCommands);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::ScratchDir() + "/data";
    const char* files[] = {"analytics", "engine_analytics", "attribution", "event_tracker"};
    std::string_view rest = fuzz::Text(data, size);
    bool partsLeft = true;
    for (size_t i = 0; i < std::size(files); ++i) {
        const std::string path = dir + "/sdk/" + files[i] + ".jsonl";
        if (!partsLeft) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            continue;
        }
        const size_t cut = i + 1 < std::size(files) ? rest.find('\x1e') : std::string_view::npos;
        fuzz::WriteFile(path, rest.substr(0, cut));
        partsLeft = cut != std::string_view::npos;
        if (partsLeft) rest.remove_prefix(cut + 1);
    }
    auto json = commands->Run(dir, {"analytics", "--json"});
    Check(json.exitCode == 0);
    auto doc = nlohmann::json::parse(json.out, nullptr, false);
    Check(doc.is_object() && doc["backends"].is_object() && doc["userProperties"].is_object());
    // Without an event or a property the text form is the same few lines whatever the files
    // hold: only a report with something in it is made again as text.
    size_t entries = doc["userProperties"].size();
    for (auto& [name, events] : doc["backends"].items()) entries += events.size();
    if (entries == 0) return 0;
    auto text = commands->Run(dir, {"analytics", "--json=false"});
    Check(text.exitCode == 0);
    for (auto& [name, events] : doc["backends"].items()) {
        const std::string count = name + ": " + std::to_string(events.size()) + " event";
        Check(text.out.rfind(count, 0) == 0 || text.out.find("\n" + count) != std::string::npos);
    }
    Check(text.out.find("user properties: " + std::to_string(doc["userProperties"].size()) + "\n") != std::string::npos);
    return 0;
}
