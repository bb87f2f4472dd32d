#include "content/ContentNoteGenerator.h"
#include "content/BinaryContentFile.h"
#include "engine/core/Log.h"
#include <array>
#include <memory>

namespace Kestrova::Data {

using namespace Kestrova::Synth::BinaryContent;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

namespace {

// The band of every note number, worked out once from the band tables: generation asks for it
// at every note, and a lookup costs no branches.
constexpr std::array<Difficulty, 256> bandOfNote = [] {
    std::array<Difficulty, 256> band{};
    for (int note = 0; note < 256; ++note) {
        band[note] = Difficulty::Easy;
        for (int d = 0; d < static_cast<int>(Difficulty::NUM_TYPE); ++d)
            if (ContentNoteGenerator::lowestNotes[d] <= note && note <= ContentNoteGenerator::highestNotes[d]) {
                band[note] = static_cast<Difficulty>(d);
                break;
            }
    }
    return band;
}();

}  // namespace

Difficulty ContentNoteGenerator::GetSuitableDifficulty(uint8_t note) { return bandOfNote[note]; }

void ContentNoteGenerator::GenerateNotes(std::span<const uint8_t> source, Difficulty difficulty,
                                         const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                                         const ErrorCallback& OnError) {
    auto fail = [&](const std::string& message) {
        if (OnError) OnError(message);
    };
    if (source.empty()) {
        engine::Log::Warning("Trying to parse note data from empty MIDI content, stopping progress...");
        fail("MIDI file is empty");
        return;
    }

    std::optional<BinaryContentFile> file;
    try {
        file.emplace(source);
    } catch (const BinaryContentLoadError& e) {
        fail(e.FullMessage());
        return;
    }

    // Only the first tempo event counts, in file order as nothing is combined yet. It is
    // nearly always among a song's first events, so the search stops there instead of
    // collecting every tempo change of every track.
    auto firstTempo = [&]() -> const BinaryContentEvent* {
        for (const auto& t : file->tracks)
            for (const auto& ev : t.midiEvents)
                if (ev.midiChannelEvent == Channel::None && ev.midiMetaEvent == Meta::Tempo) return &ev;
        return nullptr;
    };
    if (const BinaryContentEvent* tempo = firstTempo()) file->MicroSecondsPerQuarterNote(tempo->Parameter(0).number);
    BPM = file->BPM;
    MPQN = file->MPQN;
    // Either would put every note at time 0 or at infinity.
    if (file->MPQN == 0) {
        fail("MIDI content has a tempo of 0 microseconds per quarter note");
        return;
    }
    if (file->mheader.deltaTicksPerQuarterNote == 0) {
        fail("MIDI content has 0 ticks per quarter note");
        return;
    }
    const float secondsPerTick =
        (static_cast<float>(file->MPQN) / 1000000.0f) / static_cast<float>(file->mheader.deltaTicksPerQuarterNote);

    // The notes come from the events in combined order, walked straight from the tracks:
    // storing the combined track would copy every event for a single look at each.
    size_t notesPlayed = 0;
    for (const auto& t : file->tracks) notesPlayed += t.notesPlayed;

    std::vector<NoteData> notes;
    // Every note closes a note-on, and the tracks count those, so the list never moves.
    notes.reserve(notesPlayed);
    // The open note-ons of every note number, as stacks linked through one pool: pushing and
    // popping never allocates per note number. No more notes than the tracks' note-ons are
    // ever open, so the pool is taken whole and never moves.
    struct OpenNote {
        uint64_t start;
        uint32_t below;  // the pool index of the note-on opened before it, or noneOpen
    };
    constexpr uint32_t noneOpen = UINT32_MAX;
    // Left uninitialised, as every entry is written before it is read (the browser build's
    // library has no make_unique_for_overwrite).
    const std::unique_ptr<OpenNote[]> poolStorage(new OpenNote[notesPlayed]);
    std::array<uint32_t, 256> top;
    top.fill(noneOpen);
    OpenNote* const pool = poolStorage.get();
    uint32_t used = 0;
    uint32_t freeSlot = noneOpen;  // closed entries, linked the same way, reused first
    // Inlined where the walk calls it, so that the open notes stay in registers.
    file->ForEachEventInCombinedOrder([&](const BinaryContentEvent& ev) __attribute__((always_inline)) {
        if (ev.midiMetaEvent != Meta::None) return;
        const uint8_t n = ev.parameter1;
        if (ev.midiChannelEvent == Channel::Note_On) {
            uint32_t slot = freeSlot;
            if (slot != noneOpen) freeSlot = pool[slot].below;
            else slot = used++;
            pool[slot] = {ev.deltaTimeFromStart, top[n]};
            top[n] = slot;
        } else if (ev.midiChannelEvent == Channel::Note_Off) {
            // A note-off with nothing open to close has no note to end.
            const uint32_t slot = top[n];
            if (slot == noneOpen) return;
            const uint64_t start = pool[slot].start;
            top[n] = pool[slot].below;
            pool[slot].below = freeSlot;
            freeSlot = slot;
            if (GetSuitableDifficulty(n) != difficulty) return;
            const uint64_t length = ev.deltaTimeFromStart - start;
            // Filled where it lies: a note built aside and copied in would be read back
            // right after its narrow stores, which stalls on store forwarding.
            const float duration = length > longNoteTicks ? secondsPerTick * static_cast<float>(length) : 0.0f;
            NoteData& note = notes.emplace_back();
            note.timeAppear = secondsPerTick * static_cast<float>(start);
            note.nodeID = n;
            note.duration = duration;
            note.type = duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
            note.stringIndex = n % 12;
            note.noteOrder = static_cast<int>(notes.size() - 1);
        }
    });
    if (OnProgress) OnProgress(1.0f, notes);
    if (OnComplete) OnComplete(notes);
}

}  // namespace Kestrova::Data
