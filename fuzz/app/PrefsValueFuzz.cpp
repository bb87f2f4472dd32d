// A preference value as `tennis prefs set` takes it from the command line: the first byte picks
// the type, the rest (up to a NUL, which no argument holds) is the value. A value is refused
// with exit 1, or stored so that `prefs get --json` prints a JSON document holding it, the
// same document that `prefs set --json` printed for the value it was given.
#include "CommandLine.h"
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

using fuzz::Check;

namespace {
const char* kTypes[] = {"int", "float", "string"};
fuzz::CommandLine* commands = nullptr;

std::string DataDir() { return fuzz::ScratchDir() + "/data"; }

// A connection of the target's own, open for the whole run. The commands still open, read and
// close the store as they do in a process of their own, but no longer as its last user, so
// closing it neither checkpoints nor removes the journal files that the next command would
// make again. It also empties the store after a value was stored, so every input starts
// from none.
engine::SqlitePreferenceStore* held = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    // SQLite's own count of its memory takes a lock on every allocation; nothing here reads it.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    commands = new fuzz::CommandLine(AddPrefsCommands);
    engine::Application::Init(DataDir());
    held = new engine::SqlitePreferenceStore(engine::PlayerPrefs::DefaultPath());
    Check(held->ok());
    held->DeleteAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string type = kTypes[data[0] % 3];
    std::string value(fuzz::Text(data + 1, size - 1));
    value = value.substr(0, value.find('\0'));
    auto set = commands->Run(DataDir(), {"prefs", "set", "K", value, "--type", type, "--json"});
    if (set.exitCode != 0) return 0;
    auto get = commands->Run(DataDir(), {"prefs", "get", "K", "--json"});
    held->DeleteAll();
    Check(get.exitCode == 0 && get.out == set.out);
    auto doc = nlohmann::json::parse(get.out, nullptr, false);
    Check(doc.is_object() && doc.value("type", "") == type && doc.contains("value"));
    const auto& v = doc["value"];
    // strtof, not stof: a value too small for a normal float is still a float (stof throws).
    if (type == "int") Check(v.is_number_integer() && std::to_string(v.get<int64_t>()) == std::to_string(std::stoll(value)));
    else if (type == "float") Check(v.is_number() && v.get<float>() == std::strtof(value.c_str(), nullptr));
    else Check(v.is_string());
    return 0;
}
