/*
 * Turns MIDI bytes into the timed notes of one difficulty: it loads the file, takes a tempo, then
 * walks one event list and closes open note-ons with note-offs. A failure ends in OnError before
 * any note is built; otherwise OnProgress runs once, followed by OnComplete with the same list.
 * BPM and MPQN are set before the tempo and resolution checks, so they can change even in a run
 * that fails.
 */
#include "content/ContentNoteGenerator.h"
#include "content/BinaryContentFile.h"
#include "engine/core/Log.h"
#include <array>

namespace Kestrova::Data {

using namespace Kestrova::Synth::BinaryContent;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

// Notes between bands count as Easy: 74 lies in 72..76, while 70 lies in no band, yet both give
// Easy.
Difficulty ContentNoteGenerator::GetSuitableDifficulty(uint8_t note) {
    for (int d = 0; d < static_cast<int>(Difficulty::NUM_TYPE); ++d)
        if (lowestNotes[d] <= note && note <= highestNotes[d]) return static_cast<Difficulty>(d);
    return Difficulty::Easy;
}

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

    // Optional because the file has no default constructor and must outlive the try block; the
    // track pointer used below points into it.
    std::optional<BinaryContentFile> file;
    try {
        file.emplace(source);
    } catch (const BinaryContentLoadError& e) {
        fail(e.FullMessage());
        return;
    }

    auto tempos = file->getAllMidiEventsofType(Channel::None, Meta::Tempo, false);
    if (!tempos.empty()) file->MicroSecondsPerQuarterNote(tempos.front().Parameter(0).number);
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
    // With 500000 microseconds and 480 ticks per quarter note, a tick lasts 0.5 / 480, about
    // 0.00104 s, so tick 960 falls at 1 s.
    const float secondsPerTick =
        (static_cast<float>(file->MPQN) / 1000000.0f) / static_cast<float>(file->mheader.deltaTicksPerQuarterNote);

    // A single-track file has no combined track; its one track is already in time order.
    const BinaryContentTrack* track = file->CombinedTrack();
    if (!track && !file->tracks.empty()) track = &file->tracks.front();

    std::vector<NoteData> notes;
    std::array<std::vector<uint64_t>, 256> open;  // start ticks of the open note-ons, per note number
    if (track) {
        for (const auto& ev : track->midiEvents) {
            if (ev.midiMetaEvent != Meta::None) continue;
            const uint8_t n = ev.parameter1;
            if (ev.midiChannelEvent == Channel::Note_On) {
                open[n].push_back(ev.deltaTimeFromStart);
            } else if (ev.midiChannelEvent == Channel::Note_Off) {
                // A note-off with nothing open to close has no note to end.
                if (open[n].empty()) continue;
                // The latest open note-on closes first: starts at 0 and 100 with ends at 150 and
                // 300 give 100..150, then 0..300. The list and noteOrder therefore follow note
                // ends, not starts.
                const uint64_t start = open[n].back();
                open[n].pop_back();
                if (GetSuitableDifficulty(n) != difficulty) continue;
                const uint64_t length = ev.deltaTimeFromStart - start;
                NoteData note;
                note.timeAppear = secondsPerTick * static_cast<float>(start);
                note.nodeID = n;
                // The limit itself is still short: 86 ticks give duration 0 and Single, 87 give a
                // real duration and Multi.
                note.duration = length > longNoteTicks ? secondsPerTick * static_cast<float>(length) : 0.0f;
                note.type = note.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
                note.stringIndex = n % 12;
                note.noteOrder = static_cast<int>(notes.size());
                notes.push_back(note);
            }
        }
    }
    // Note-ons still open are dropped. A chart without matching notes still completes, with an
    // empty list.
    if (OnProgress) OnProgress(1.0f, notes);
    if (OnComplete) OnComplete(notes);
}

} // namespace Kestrova::Data
