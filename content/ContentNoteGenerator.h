#pragma once
#include "content/Difficulty.h"
#include "content/NoteData.h"
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Kestrova::Data {

// Turns a decrypted MIDI chart into the notes of one difficulty: note-ons paired with their
// note-offs, timed with the file's first tempo.
class ContentNoteGenerator {
public:
    using ProgressCallback = std::function<void(float, const std::vector<NoteData>&)>;
    using CompleteCallback = std::function<void(const std::vector<NoteData>&)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    // Band of each difficulty, both bounds included, indexed by difficulty value.
    static constexpr uint8_t lowestNotes[] = {60, 72, 84, 96, 120};
    static constexpr uint8_t highestNotes[] = {64, 76, 88, 102, 124};
    // Notes held longer than this many ticks are long notes, whatever the file's resolution.
    static constexpr uint64_t longNoteTicks = 86;

    // The tempo the last generation timed its notes with.
    uint32_t BPM = 120;
    uint32_t MPQN = 500000;

    // All callbacks are optional and run before this returns. Data that is empty or not a
    // usable MIDI file ends in OnError with the reason; OnComplete is then not called.
    void GenerateNotes(std::span<const uint8_t> source, Difficulty difficulty, const ProgressCallback& OnProgress,
                       const CompleteCallback& OnComplete, const ErrorCallback& OnError);

    // The band of a note; notes in no band are Easy.
    static Difficulty GetSuitableDifficulty(uint8_t note);
};

}  // namespace Kestrova::Data
