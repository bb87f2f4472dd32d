#pragma once
#include "engine/core/Behaviour.h"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Kestrova::Data {

// Sample screen behaviour: fetches the sample content file from the streaming assets,
// generates its Advanced notes and writes them to the log.
class SampleReadContents : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override;
    static constexpr const char* fileName = "Content_Sample.bin";

    void Load();
    void LoadContent(std::span<const uint8_t> data);
    // The file's bytes when the path is non-empty and the file exists.
    static std::optional<std::vector<uint8_t>> LoadFile(const std::string& filePath);

private:
    engine::Routine Fetch(std::string path);
};

}  // namespace Kestrova::Data
