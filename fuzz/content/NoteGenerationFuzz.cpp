// The first byte picks the difficulty, the rest is the decrypted chart. Generation ends in
// exactly one of OnComplete or OnError, and the notes it makes are well formed.
#include "content/ContentNoteGenerator.h"
#include "engine/core/Log.h"
#include <cmath>
#include <cstdlib>

using namespace Kestrova::Data;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The remainder keeps each byte value within the enumerators below NUM_TYPE. The empty input
    // has returned already, as it has no byte to pick with.
    const auto difficulty = static_cast<Difficulty>(data[0] % static_cast<int>(Difficulty::NUM_TYPE));
    int completions = 0, errors = 0, progress = 0;
    ContentNoteGenerator generator;
    // Counts only reports of exactly 1.0, so partial progress is ignored.
    generator.GenerateNotes(
        {data + 1, size - 1}, difficulty, [&](float p, const std::vector<NoteData>&) { progress += p == 1.0f; },
        [&](const std::vector<NoteData>& notes) {
            ++completions;
            for (size_t i = 0; i < notes.size(); ++i) {
                const NoteData& n = notes[i];
                // The order numbers run from 0 without gaps, matching positions in the list.
                Check(n.noteOrder == static_cast<int>(i));
                Check(ContentNoteGenerator::GetSuitableDifficulty(static_cast<uint8_t>(n.nodeID)) == difficulty);
                // The string repeats every 12 node ids: 61 gives 1, as does 73.
                Check(n.stringIndex == n.nodeID % 12);
                Check(std::isfinite(n.timeAppear) && n.timeAppear >= 0);
                Check(std::isfinite(n.duration) && n.duration >= 0);
                // This holds both ways: a Multi note has a length, and a note of another type has
                // a duration of zero.
                Check((n.type == NoteDataType::Multi) == (n.duration > 0));
            }
        },
        [&](const std::string& message) {
            ++errors;
            Check(!message.empty());
        });
    Check(completions + errors == 1);
    // Full progress is reported once on success and not at all when generation ends in an error.
    Check(progress == completions);
    return 0;
}
