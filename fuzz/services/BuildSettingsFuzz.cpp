// The build settings as the field reader takes them from any text: not JSON (an error naming
// the source), no object (nothing), or a record that writes back to JSON which reads back to the same
// record, and writes the same again.
#include "FuzzSupport.h"
#include "RecordWriter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "services/bootstrap/InitialSettingData.h"

using fuzz::Check;
using Kestrova::Utils::InitialSettingData;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<InitialSettingData> read;
    try {
        read = engine::JsonReader::FromJson<InitialSettingData>(std::string(fuzz::Text(data, size)), "BuildSetting.json");
    } catch (const std::runtime_error& e) {
        Check(std::string(e.what()).rfind("BuildSetting.json", 0) == 0);
        return 0;
    }
    if (!read) return 0;
    const nlohmann::json written = fuzz::RecordWriter::Write(*read);
    auto again = engine::JsonReader::FromJson<InitialSettingData>(written.dump());
    Check(again.has_value());
    Check(fuzz::RecordWriter::Write(*again) == written);
    return 0;
}
