#include "content/NoteGeneration.h"
#include "content/ContentCryptoError.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"

namespace Kestrova::Data {

void NoteGeneration::LoadFileContent(std::span<const uint8_t> data, Difficulty difficulty,
                                     const std::function<void(const std::vector<NoteData>&)>& callbackNoteData,
                                     const std::function<void(const std::string&)>& errorLog) {
    std::vector<uint8_t> midi;
    // Empty content goes on to the generator, which reports it as empty rather than as a
    // decryption failure.
    if (!data.empty()) {
        try {
            midi = Content::CryptoHelper::DeCryptContentFile(data);
        } catch (const Content::ContentCryptoError& e) {
            if (errorLog) errorLog(e.what());
            return;
        }
    }
    ContentNoteGenerator generator;
    generator.GenerateNotes(midi, difficulty, nullptr, callbackNoteData, errorLog);
}

}  // namespace Kestrova::Data
