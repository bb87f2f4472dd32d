// A preference value as `tennis prefs set` takes it from the command line: the first byte picks
// the type, the rest (up to a NUL, which no argument holds) is the value. A value is refused
// with exit 1, or stored so that `prefs get --json` prints a JSON document holding it.
#include "CommandLine.h"
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include <cmath>
#include <nlohmann/json.hpp>

using fuzz::Check;

namespace {
const char* kTypes[] = {"int", "float", "string"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string type = kTypes[data[0] % 3];
    std::string value(fuzz::Text(data + 1, size - 1));
    value = value.substr(0, value.find('\0'));
    const std::string dir = fuzz::ScratchDir() + "/data";
    auto set = fuzz::RunCommand(AddPrefsCommands, dir, {"prefs", "set", "K", value, "--type", type});
    if (set.exitCode != 0) return 0;
    auto get = fuzz::RunCommand(AddPrefsCommands, dir, {"prefs", "get", "K", "--json"});
    Check(get.exitCode == 0);
    auto doc = nlohmann::json::parse(get.out, nullptr, false);
    Check(doc.is_object() && doc.value("type", "") == type && doc.contains("value"));
    const auto& v = doc["value"];
    if (type == "int") Check(v.is_number_integer() && std::to_string(v.get<int64_t>()) == std::to_string(std::stoll(value)));
    else if (type == "float") Check(v.is_number() && v.get<float>() == std::stof(value));
    else Check(v.is_string());
    return 0;
}
