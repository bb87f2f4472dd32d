/*
 * Checks how the tracks of a MIDI file are merged into one track ordered by absolute tick. Files
 * are built in memory from byte helpers, loaded, combined, and the result is compared by tick,
 * note and sampleTime. Combining also writes sampleTime, the distance to the preceding event in
 * combined order, into the tracks' own events, so the tests look at both places. The last test
 * compares the merge with a stable sort over generated tracks.
 */
#include "content/BinaryContentFile.h"
#include "tests/content/MidiBytes.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace Kestrova::Synth::BinaryContent;
using namespace MidiBytes;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

namespace {

// (absolute tick, note) of each note event of the combined track, and the sampleTimes.
std::vector<std::pair<uint64_t, int>> Order(const BinaryContentTrack& track) {
    std::vector<std::pair<uint64_t, int>> order;
    for (const auto& e : track.midiEvents) order.emplace_back(e.deltaTimeFromStart, e.parameter1);
    return order;
}
// Collects the distance of each event from the one before it in the given track.
std::vector<uint32_t> Samples(const BinaryContentTrack& track) {
    std::vector<uint32_t> s;
    for (const auto& e : track.midiEvents) s.push_back(e.sampleTime);
    return s;
}

}  // namespace

TEST(BinaryContentCombine, SingleTrackHasNoCombinedTrack) {
    BinaryContentFile file(File(0, 96, {Cat({NoteOn(0, 60), NoteOff(10, 60)})}));
    file.CombineTracks();
    EXPECT_FALSE(file.combinedTrack.has_value());
    // Asking for the combined track does not create one for a single track either; callers get
    // null and have to use the track itself.
    EXPECT_EQ(file.CombinedTrack(), nullptr);
    // With no merge to change it, sampleTime equals the delta that was read.
    EXPECT_EQ(file.tracks[0].midiEvents[1].sampleTime, 10u);
}

TEST(BinaryContentCombine, MergesByTickWithEarlierTracksFirstAtEqualTicks) {
    BinaryContentFile file(File(1, 96,
                                {
                                    Cat({NoteOn(0, 1), NoteOn(10, 2), NoteOn(0, 3), NoteOn(20, 4)}),       // 0 10 10 30
                                    Cat({NoteOn(10, 11), NoteOn(0, 12), NoteOn(5, 13), NoteOn(100, 14)}),  // 10 10 15 115
                                    Cat({NoteOn(0, 21), NoteOn(30, 22)}),                                  // 0 30
                                }));
    // CombineTracks was not called before: the accessor merges by itself when there are several
    // tracks.
    const auto* combined = file.CombinedTrack();
    ASSERT_NE(combined, nullptr);
    using P = std::pair<uint64_t, int>;
    EXPECT_EQ(Order(*combined),
              (std::vector<P>{{0, 1}, {0, 21}, {10, 2}, {10, 3}, {10, 11}, {10, 12}, {15, 13}, {30, 4}, {30, 22}, {115, 14}}));
    // These are the differences between neighbouring ticks 0, 0, 10, 10, 10, 10, 15, 30, 30, 115.
    // For example, 30 - 15 = 15 and 115 - 30 = 85.
    EXPECT_EQ(Samples(*combined), (std::vector<uint32_t>{0, 0, 10, 0, 0, 0, 5, 15, 0, 85}));
    EXPECT_EQ(combined->totalTime, 115u);
    // The counts of the tracks are added up: 4 + 4 + 2.
    EXPECT_EQ(combined->notesPlayed, 10u);
    EXPECT_EQ(combined->midiEvents.size(), 10u);

    // The tracks' own events now carry their distance in the combined order too; what was
    // read stays in deltaTime and deltaTimeFromStart.
    EXPECT_EQ(file.tracks[1].midiEvents[3].sampleTime, 85u);
    EXPECT_EQ(file.tracks[1].midiEvents[3].deltaTime, 100u);
    // This note was read with a delta of 30, but in combined order it follows track 0's note at
    // the same tick, so its distance is 0.
    EXPECT_EQ(file.tracks[2].midiEvents[1].sampleTime, 0u);
    EXPECT_EQ(file.tracks[2].midiEvents[1].deltaTimeFromStart, 30u);
}

// Merging overwrites sampleTime in the source tracks, so a second merge must take its order from
// values that are left alone. If it built on sampleTime, the result would drift from one pass to
// the next.
TEST(BinaryContentCombine, RepeatingGivesTheSameResult) {
    BinaryContentFile file(File(1, 96,
                                {
                                    Cat({NoteOn(5, 1), NoteOn(7, 2), EndOfTrack(50)}),
                                    Cat({NoteOn(6, 11), NoteOn(1, 12), NoteOn(40, 13), EndOfTrack(0)}),
                                }));
    file.CombineTracks();
    auto firstOrder = Order(*file.combinedTrack);
    auto firstSamples = Samples(*file.combinedTrack);
    for (int i = 0; i < 3; ++i) {
        file.CombineTracks();
        EXPECT_EQ(Order(*file.combinedTrack), firstOrder);
        EXPECT_EQ(Samples(*file.combinedTrack), firstSamples);
    }
    // Track 0 ends at 5 + 7 + 50 = 62 and track 1 at 6 + 1 + 40 = 47; the later end counts.
    EXPECT_EQ(file.combinedTrack->totalTime, 62u);
}

TEST(BinaryContentCombine, EventsOfATypeComeFromTracksOrTheCombinedTrack) {
    BinaryContentFile file(File(1, 96,
                                {
                                    Cat({Tempo(50, 400000), NoteOn(0, 1)}),
                                    Cat({Tempo(0, 600000), Tempo(100, 300000)}),
                                }));
    // Lists the tempo values in the order returned. Passing true asks for the tracks' own order
    // even when a combined track exists.
    auto tempos = [&](bool original) {
        std::vector<uint32_t> v;
        for (const auto& e : file.getAllMidiEventsofType(Channel::None, Meta::Tempo, original))
            v.push_back(e.Parameter(0).number);
        return v;
    };
    EXPECT_EQ(tempos(false), (std::vector<uint32_t>{400000, 600000, 300000}));  // nothing combined yet
    file.CombineTracks();
    // By tick the tempos are 600000 at 0, 400000 at 50 and 300000 at 100, whereas file order puts
    // track 0's 400000 first.
    EXPECT_EQ(tempos(false), (std::vector<uint32_t>{600000, 400000, 300000}));
    EXPECT_EQ(tempos(true), (std::vector<uint32_t>{400000, 600000, 300000}));
    EXPECT_EQ(file.getAllMidiEventsofType(Channel::Note_On, Meta::None, false).size(), 1u);
}

// Songs have a few tracks, but a file may have thousands: both sizes merge in the same order
// as a stable sort by tick over the tracks in file order.
TEST(BinaryContentCombine, ManyTracksMergeLikeAStableSortByTick) {
    // Small and large track counts, with 16 and 17 as neighbours, run through the same comparison.
    for (int trackCount : {3, 16, 17, 40}) {
        Bytes file = Header(1, static_cast<uint16_t>(trackCount), 96);
        struct Key {
            uint64_t tick;
            int track, index;
        };
        std::vector<Key> expected;
        // A fixed seed makes the sequence the same in every run, and unsigned arithmetic lets the
        // multiplication below wrap without undefined behaviour.
        uint32_t seed = 12345;
        for (int t = 0; t < trackCount; ++t) {
            Bytes events;
            uint64_t tick = 0;
            for (int i = 0; i < 30; ++i) {
                seed = seed * 1103515245 + 12345;
                // Deltas lie between 0 and 6 and are often 0, which produces many equal ticks
                // within and across tracks. A value of 9 gives 9 % 7 = 2, while 8 is divisible by
                // 4 and gives 0.
                uint32_t delta = (seed >> 16) % 4 == 0 ? 0 : (seed >> 16) % 7;
                tick += delta;
                // The note number carries the event's index and the velocity carries its track, so
                // a merged event can be traced to its origin. The 1 is added because a note-on
                // with velocity 0 would be read as a note-off.
                events = Cat({events, NoteOn(delta, static_cast<uint8_t>(i), static_cast<uint8_t>(t + 1))});
                expected.push_back({tick, t, i});
            }
            Bytes chunk = Chunk(events);
            file.insert(file.end(), chunk.begin(), chunk.end());
        }
        // The keys were added track by track in event order, and a stable sort keeps that order
        // among equal ticks. This is the tie rule the merge has to meet.
        std::stable_sort(expected.begin(), expected.end(), [](const Key& a, const Key& b) { return a.tick < b.tick; });

        BinaryContentFile midi(file);
        const auto* combined = midi.CombinedTrack();
        ASSERT_NE(combined, nullptr);
        // Stops here on a mismatch, since the loop below indexes both sequences by the same
        // position.
        ASSERT_EQ(combined->midiEvents.size(), expected.size());
        uint64_t previous = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto& e = combined->midiEvents[i];
            EXPECT_EQ(e.deltaTimeFromStart, expected[i].tick) << trackCount << " tracks, event " << i;
            EXPECT_EQ(e.parameter1, expected[i].index) << trackCount << " tracks, event " << i;
            EXPECT_EQ(e.parameter2, expected[i].track + 1) << trackCount << " tracks, event " << i;
            // Checked against a running tick, so the distances must add up to the absolute
            // position without gaps.
            EXPECT_EQ(e.sampleTime, e.deltaTimeFromStart - previous);
            previous = e.deltaTimeFromStart;
        }
        EXPECT_EQ(combined->totalTime, expected.back().tick);
    }
}
