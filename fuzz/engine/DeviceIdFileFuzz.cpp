// The device-id file as found in the data folder. Whatever it holds, the id read from it is
// its first line and only letters, digits and dashes, 16 to 64 of them, or there is none; the
// device id the service layer makes of it ("anr_", lower case, no dashes) carries nothing else.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include <cctype>

using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::ScratchDir() + "/device-id";
    const std::string_view input = fuzz::Text(data, size);
    fuzz::WriteFile(file, input);
    auto id = engine::SystemInfo::ReadDeviceId(file);
    Check(id == engine::SystemInfo::ReadDeviceId(file));
    if (!id) return 0;
    Check(id->size() >= 16 && id->size() <= 64);
    Check(input.substr(0, input.find('\n')) == *id);
    std::string made = "anr_";
    for (unsigned char c : *id) {
        Check(std::isalnum(c) || c == '-');
        if (c != '-') made += char(std::tolower(c));
    }
    for (unsigned char c : made) Check(std::islower(c) || std::isdigit(c) || c == '_');
    return 0;
}
