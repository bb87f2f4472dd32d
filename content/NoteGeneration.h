#pragma once
#include "content/Difficulty.h"
#include "content/NoteData.h"
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Kestrova::Data {

class NoteGeneration {
public:
    // Decrypts a content file and generates the notes of `difficulty`. Every failure (wrong
    // password, corrupt padding, unreadable MIDI) reaches errorLog; callbacks are optional.
    static void LoadFileContent(std::span<const uint8_t> data, Difficulty difficulty,
                                const std::function<void(const std::vector<NoteData>&)>& callbackNoteData,
                                const std::function<void(const std::string&)>& errorLog);
};

}  // namespace Kestrova::Data
