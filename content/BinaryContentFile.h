#pragma once
#include "content/BinaryContentHeader.h"
#include "content/BinaryContentLoadError.h"
#include "content/BinaryContentTrack.h"
#include <cstdint>
#include <algorithm>
#include <functional>
#include <optional>
#include <queue>
#include <span>
#include <vector>

namespace Kestrova::Synth::BinaryContent {

// A Standard MIDI File read from memory: its header, one event list per track and, once
// combined, one event list of all tracks in time order. The file keeps its own copy of the
// bytes (meta payloads point into it), so it can be moved but not copied.
class BinaryContentFile {
public:
    uint32_t BPM = 120;
    uint32_t MPQN = 500000;
    BinaryContentHeader mheader;
    std::vector<BinaryContentTrack> tracks;
    std::optional<BinaryContentTrack> combinedTrack;

    // Throws BinaryContentLoadError when the bytes are not a readable MIDI file; no partly
    // read file is ever handed out.
    explicit BinaryContentFile(std::span<const uint8_t> byteArray);
    BinaryContentFile(BinaryContentFile&&) noexcept = default;
    BinaryContentFile& operator=(BinaryContentFile&&) noexcept = default;
    BinaryContentFile(const BinaryContentFile&) = delete;
    BinaryContentFile& operator=(const BinaryContentFile&) = delete;

    // Reads a whole file, replacing the header and tracks; the combined track is cleared.
    // On failure the object is left as it was.
    void loadStream(std::span<const uint8_t> stream);

    // Merges the tracks into combinedTrack by absolute tick, earlier tracks first at equal
    // ticks. Does nothing with fewer than two tracks. Repeating it gives the same result.
    void CombineTracks();
    // The combined track, combining first when needed; null with fewer than two tracks.
    const BinaryContentTrack* CombinedTrack();
    // Hands every event of every track to `visit` in the combined order, without storing
    // anything: combining is this walk with each event copied into the combined track.
    template <class Visit>
    void ForEachEventInCombinedOrder(Visit&& visit);

    uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
    // Also sets BPM; a tempo of 0 has no BPM and leaves it 0.
    void MicroSecondsPerQuarterNote(uint32_t value) {
        MPQN = value;
        BPM = value ? 60000000u / value : 0;
    }
    const BinaryContentHeader& MidiHeader() const { return mheader; }

    // Events of the given kinds, from the tracks in file order when nothing is combined or
    // isRequireOriginal is set, otherwise from the combined track.
    std::vector<BinaryContentEvent> getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                           BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                           bool isRequireOriginal) const;

private:
    std::vector<uint8_t> _bytes;
};

template <class Visit>
void BinaryContentFile::ForEachEventInCombinedOrder(Visit&& visit) {
    // A k-way merge on the absolute tick read from the file (deltaTimeFromStart, which
    // combining never changes), earlier tracks first at equal ticks.
    const size_t k = tracks.size();
    if (k <= 16) {
        // Few tracks, as songs have: the merge goes tick by tick. At the earliest tick left,
        // each track in file order hands over its events at that tick, which is the order of
        // a stable sort, and the least of the heads left behind is the next tick. Looking at
        // every track at every tick costs less than keeping them in order, since which track
        // comes next follows no pattern a branch predictor could learn.
        struct Cursor {
            BinaryContentEvent* at;
            BinaryContentEvent* end;
            uint64_t head;  // the tick at `at`, UINT64_MAX once the track is done
        };
        std::vector<Cursor> cursors(k);
        uint64_t tick = UINT64_MAX;
        for (size_t t = 0; t < k; ++t) {
            auto& events = tracks[t].midiEvents;
            Cursor& c = cursors[t];
            c.at = events.data();
            c.end = c.at + events.size();
            c.head = c.at < c.end ? c.at->deltaTimeFromStart : UINT64_MAX;
            tick = std::min(tick, c.head);
        }
        while (tick != UINT64_MAX) {
            uint64_t next = UINT64_MAX;
            for (Cursor& c : cursors) {
                if (c.head == tick) {
                    do {
                        visit(*c.at);
                        ++c.at;
                    } while (c.at < c.end && c.at->deltaTimeFromStart == tick);
                    c.head = c.at < c.end ? c.at->deltaTimeFromStart : UINT64_MAX;
                }
                next = std::min(next, c.head);
            }
            tick = next;
        }
        return;
    }
    // Many tracks: a heap of the heads, so that a pass does not visit every track. The
    // leading track keeps going for as long as its events come before the next head.
    std::vector<size_t> cursor(k, 0);
    auto headOf = [&](size_t t) {
        const auto& events = tracks[t].midiEvents;
        return cursor[t] < events.size() ? events[cursor[t]].deltaTimeFromStart : UINT64_MAX;
    };
    auto visitRun = [&](size_t t, uint64_t limit, bool tieGoesHere) {
        auto& events = tracks[t].midiEvents;
        size_t i = cursor[t];
        do {
            visit(events[i]);
            ++i;
        } while (i < events.size() &&
                 (events[i].deltaTimeFromStart < limit || (events[i].deltaTimeFromStart == limit && tieGoesHere)));
        cursor[t] = i;
    };
    using Head = std::pair<uint64_t, size_t>;  // (tick, track)
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    for (size_t t = 0; t < k; ++t)
        if (!tracks[t].midiEvents.empty()) heads.emplace(headOf(t), t);
    while (!heads.empty()) {
        const size_t t = heads.top().second;
        heads.pop();
        if (heads.empty()) visitRun(t, UINT64_MAX, true);
        else visitRun(t, heads.top().first, t < heads.top().second);
        if (cursor[t] < tracks[t].midiEvents.size()) heads.emplace(headOf(t), t);
    }
}

}  // namespace Kestrova::Synth::BinaryContent
