/*
 * Checks how MIDI bytes are read into tracks and events, and how malformed input is refused. Tests
 * assemble a file from byte lists, load it and inspect event kinds, parameter slots and track
 * summaries. An event has two compact parameter bytes as well as a row of typed slots, and which
 * slots are filled depends on its kind. Loading either completes or throws one error type whose
 * cause text tells the failures apart, and a failed reload must leave the object as it was.
 */
#include "content/BinaryContentFile.h"
#include "tests/content/MidiBytes.h"
#include <gtest/gtest.h>

using namespace Kestrova::Synth::BinaryContent;
using namespace MidiBytes;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;
using Kind = BinaryContentValue::Kind;

namespace {

BinaryContentFile Read(const Bytes& bytes) { return BinaryContentFile(bytes); }

// Loads the bytes and returns the reason for failure. The error's what() is the same fixed text
// for these failures, so the detail has to come from Cause(). When nothing is thrown the result is
// "loaded", which then shows up in the failed comparison.
std::string CauseOf(const Bytes& bytes) {
    try {
        BinaryContentFile file(bytes);
    } catch (const BinaryContentLoadError& e) {
        EXPECT_STREQ(e.what(), "Midi Failed to Load!");
        return e.Cause();
    }
    return "loaded";
}

}  // namespace

TEST(BinaryContentFile, RunningStatusContinuesTheLastChannelStatus) {
    // After the first note-on the bytes are 0x00 for the delta and 0x3E. The latter is below 0x80,
    // so it is data and not a status; the reader reuses 0x90 and takes 0x3E and 0x40 as note and
    // velocity.
    auto file = Read(File(0, 96, {{0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40}}));
    const auto& events = file.tracks.at(0).midiEvents;
    ASSERT_EQ(events.size(), 2u);
    for (const auto& ev : events) {
        EXPECT_EQ(ev.midiChannelEvent, Channel::Note_On);
        EXPECT_EQ(ev.channel, 0);
    }
    EXPECT_EQ(events[1].deltaTime, 0u);
    EXPECT_EQ(events[1].parameter1, 0x3E);
    EXPECT_EQ(events[1].parameter2, 0x40);
}

// A meta or system-exclusive event between two channel events must not take over the running
// status: the data byte after it still continues the note-on on channel 3.
TEST(BinaryContentFile, MetaAndSysExLeaveRunningStatusAlone) {
    const Bytes between[] = {
        {0x00, 0xFF, 0x01, 0x00},        // empty text event
        {0x00, 0xFF, 0x2F, 0x00},        // end of track (parsing goes on to the chunk end)
        {0x00, 0xF0, 0x02, 0x7E, 0xF7},  // system exclusive
        {0x00, 0xF7, 0x01, 0x43},        // escaped system exclusive
    };
    for (const auto& middle : between) {
        // The last three bytes carry a delta of 5 and two data bytes but no status, so they can be
        // read as a note just by remembering 0x93 across the middle event.
        auto file = Read(File(1, 96, {Cat({{0x00, 0x93, 0x3C, 0x40}, middle, {0x05, 0x3E, 0x41}})}));
        const auto& events = file.tracks.at(0).midiEvents;
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[2].midiChannelEvent, Channel::Note_On);
        EXPECT_EQ(events[2].channel, 3);
        EXPECT_EQ(events[2].parameter1, 0x3E);
        EXPECT_EQ(events[2].parameter2, 0x41);
        EXPECT_EQ(events[2].deltaTimeFromStart, 5u);
        EXPECT_EQ(events[1].midiChannelEvent, Channel::None);
    }
}

TEST(BinaryContentFile, ChannelEventsKeepTheirDataAndSlots) {
    auto file = Read(File(0, 96,
                          {Cat({
                              NoteOn(0, 60, 0, 2),  // velocity 0: a note-off, still counted
                              NoteOn(10, 61, 90, 2),
                              {0x00, 0x82, 61, 64},      // note-off
                              {0x00, 0xA1, 62, 33},      // note aftertouch
                              {0x00, 0xB1, 7, 100},      // controller
                              {0x00, 0xD4, 55},          // channel aftertouch
                              {0x00, 0xE5, 0x00, 0x40},  // pitch bend centre
                              {0x00, 0xE5, 0x00, 0x00},  // pitch bend bottom
                              {0x00, 0xE5, 0x7F, 0x7F},  // pitch bend top
                          })}));
    const auto& track = file.tracks.at(0);
    const auto& e = track.midiEvents;
    ASSERT_EQ(e.size(), 9u);
    // Both events sent with a note-on status count, whatever their velocity; the explicit note-off
    // does not.
    EXPECT_EQ(track.notesPlayed, 2u);
    EXPECT_EQ(track.totalTime, 10u);

    EXPECT_EQ(e[0].midiChannelEvent, Channel::Note_Off);
    EXPECT_EQ(e[1].midiChannelEvent, Channel::Note_On);
    EXPECT_EQ(e[2].midiChannelEvent, Channel::Note_Off);
    // Notes use slot 0 for the channel, slot 1 for the note and slot 2 for the velocity, and leave
    // slot 3 empty.
    for (int i : {0, 1, 2}) {
        auto p = e[i].Parameters();
        EXPECT_EQ(p[0].kind, Kind::Byte);
        EXPECT_EQ(p[0].number, 2u);
        EXPECT_EQ(p[1].number, e[i].parameter1);
        EXPECT_EQ(p[2].number, e[i].parameter2);
        EXPECT_FALSE(p[3].HasValue());
    }
    EXPECT_EQ(e[3].midiChannelEvent, Channel::Note_Aftertouch);
    // The pressure is kept in parameter2, while slot 1 stays empty for this kind, unlike for
    // notes.
    EXPECT_EQ(e[3].parameter2, 33);
    EXPECT_FALSE(e[3].Parameter(1).HasValue());
    EXPECT_EQ(e[4].midiChannelEvent, Channel::Controller);
    EXPECT_EQ(e[4].Parameter(2).number, 100u);
    EXPECT_EQ(e[5].midiChannelEvent, Channel::Channel_Aftertouch);
    EXPECT_EQ(e[5].channel, 4);
    EXPECT_EQ(e[5].parameter1, 55);
    EXPECT_EQ(e[6].midiChannelEvent, Channel::Pitch_Bend);
    EXPECT_EQ(e[6].Parameter(1).kind, Kind::Double);
    // The two data bytes form a 14-bit number, low seven bits first, which is scaled around 8192.
    // The bytes 0x00 0x40 give 64 * 128 = 8192 and thus 0; two zero bytes give -1; 0x7F 0x7F gives
    // 16383 and thus 8191 / 8192, so the top never quite reaches 1.
    EXPECT_DOUBLE_EQ(e[6].Parameter(1).real, 0.0);
    EXPECT_DOUBLE_EQ(e[7].Parameter(1).real, -1.0);
    EXPECT_DOUBLE_EQ(e[8].Parameter(1).real, 8191.0 / 8192.0);
}

TEST(BinaryContentFile, ProgramsAreDistinctInFirstSeenOrderAndDrumsApart) {
    auto file = Read(File(1, 96,
                          {
                              {0x00, 0xC0, 5, 0x00, 0xC1, 0, 0x00, 0xC2, 5, 0x00, 0xC9, 3, 0x00, 0xC0, 2},
                              {0x00, 0xC0, 7, 0x00, 0xC9, 3, 0x00, 0xC9, 1},
                          }));
    // Program 0 heads the list although 5 is read first, and track 1 has it without any such
    // event, so a list starts out with 0. Repeated programs are not added again.
    EXPECT_EQ(file.tracks[0].programs, (std::vector<uint8_t>{0, 5, 2}));
    // Program changes on status 0xC9, the channel with index 9, go to the drum list, which also
    // starts with 0.
    EXPECT_EQ(file.tracks[0].drumPrograms, (std::vector<uint8_t>{0, 3}));
    EXPECT_EQ(file.tracks[1].programs, (std::vector<uint8_t>{0, 7}));
    EXPECT_EQ(file.tracks[0].midiEvents[0].Parameter(1).number, 5u);
    const auto* combined = file.CombinedTrack();
    ASSERT_NE(combined, nullptr);
    // The tracks' lists are joined in track order without duplicates, so track 1 contributes just
    // 7 here and 1 to the drums.
    EXPECT_EQ(combined->programs, (std::vector<uint8_t>{0, 5, 2, 7}));
    EXPECT_EQ(combined->drumPrograms, (std::vector<uint8_t>{0, 3, 1}));
}

TEST(BinaryContentFile, HeaderDivisionAndFormat) {
    struct Case {
        uint16_t format, division;
        BinaryContentHelper::MidiFormat midiFormat;
        BinaryContentHelper::MidiTimeFormat timeFormat;
        int ticks;
    };
    using F = BinaryContentHelper::MidiFormat;
    using T = BinaryContentHelper::MidiTimeFormat;
    // Formats above 2 are read as a single track. The top bit of the division selects the time
    // format, and the lower 15 bits are kept as the tick value in either case: 0xE728 without its
    // top bit is 0x6728.
    const Case cases[] = {
        {0, 480, F::SingleTrack, T::TicksPerBeat, 480},
        {1, 0x7FFF, F::MultiTrack, T::TicksPerBeat, 0x7FFF},
        {2, 96, F::MultiSong, T::TicksPerBeat, 96},
        {3, 96, F::SingleTrack, T::TicksPerBeat, 96},
        {0xFFFF, 96, F::SingleTrack, T::TicksPerBeat, 96},
        {1, 0x8000, F::MultiTrack, T::FamesPerSecond, 0},
        {1, 0xE728, F::MultiTrack, T::FamesPerSecond, 0x6728},  // -25 fps, 40 subframes
    };
    for (const auto& c : cases) {
        // A header declaring zero tracks is a complete file, so no track chunk is needed to test
        // it.
        Bytes bytes = Header(c.format, 0, c.division);
        auto file = Read(bytes);
        EXPECT_EQ(file.MidiHeader().MidiFormat, c.midiFormat) << c.format;
        EXPECT_EQ(file.MidiHeader().TimeFormat, c.timeFormat) << c.division;
        EXPECT_EQ(file.MidiHeader().deltaTicksPerQuarterNote, c.ticks) << c.division;
        EXPECT_TRUE(file.tracks.empty());
    }
}

TEST(BinaryContentFile, MetaEventsFillTheirSlotsAndTrackTexts) {
    // Longer than a byte can count, so its size takes a two-byte quantity in the file and does not
    // fit parameter1.
    Bytes longText(300, 'x');
    auto file = Read(File(1, 96,
                          {Cat({
                              {0x00, 0xFF, 0x03, 0x03, 'O', 'n', 'e'},
                              {0x00, 0xFF, 0x03, 0x03, 'T', 'w', 'o'},  // the last name wins
                              {0x00, 0xFF, 0x05, 0x02, 'l', 'a'},
                              {0x00, 0xFF, 0x06, 0x01, 'A'},
                              {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                              {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8},
                              {0x00, 0xFF, 0x59, 0x02, 0xFD, 0x01},
                              {0x00, 0xFF, 0x20, 0x01, 0x09},
                              {0x00, 0xFF, 0x7F, 0x03, 0x00, 0x00, 0x41},
                              {0x00, 0xFF, 0x01},
                              Quantity(300),
                              longText,
                              {0x00, 0xFF, 0x01, 0x04, 0xC3, 0xA9, 0xFF, 'z'},  // é, then a stray byte
                              {0x00, 0xFF, 0x60, 0x01, 0x00},                   // unknown meta type
                              EndOfTrack(),
                          })}));
    const auto& t = file.tracks.at(0);
    const auto& e = t.midiEvents;
    ASSERT_EQ(e.size(), 13u);
    EXPECT_EQ(t.trackName, "Two");
    EXPECT_EQ(t.lyricText, "la");
    EXPECT_EQ(t.markerText, "A");

    EXPECT_EQ(e[1].midiMetaEvent, Meta::Sequence_Or_Track_Name);
    // For meta events parameter1 holds the data size, here the three letters of the name.
    EXPECT_EQ(e[1].parameter1, 3);
    EXPECT_EQ(e[1].Parameter(0).number, 3u);
    EXPECT_EQ(e[1].Parameter(1).AsText(), "Two");
    EXPECT_EQ(e[2].Parameter(0).AsText(), "la");
    EXPECT_FALSE(e[2].isChannelEvent());

    EXPECT_EQ(e[4].midiMetaEvent, Meta::Tempo);
    EXPECT_EQ(e[4].Parameter(0).kind, Kind::UInt);
    // Three bytes, most significant first: 0x07 * 65536 + 0xA1 * 256 + 0x20 = 458752 + 41216 + 32
    // = 500000.
    EXPECT_EQ(e[4].Parameter(0).number, 500000u);
    // Slot 4 holds the data size for this kind, whereas text events such as the track name keep it
    // in slot 0.
    EXPECT_EQ(e[4].Parameter(4).number, 3u);

    EXPECT_EQ(e[5].midiMetaEvent, Meta::Time_Signature);
    EXPECT_EQ(e[5].Parameter(2).number, 24u);
    EXPECT_EQ(e[5].Parameter(3).number, 8u);
    EXPECT_EQ(e[6].midiMetaEvent, Meta::Key_Signature);
    // The byte is stored unsigned as it was read, 253; a caller wanting the signed number of
    // sharps or flats has to convert it.
    EXPECT_EQ(e[6].Parameter(0).number, 0xFDu);
    EXPECT_FALSE(e[6].Parameter(2).HasValue());  // only two data bytes

    EXPECT_EQ(e[7].midiMetaEvent, Meta::Midi_Channel_Prefix_Assignment);
    EXPECT_EQ(e[7].Parameter(1).number, 9u);
    EXPECT_EQ(e[8].midiMetaEvent, Meta::Sequencer_Specific_Event);
    EXPECT_EQ(e[8].Parameter(0).kind, Kind::Bytes);
    // Kept as raw bytes, so the leading zero bytes are not lost as they might be in text.
    EXPECT_EQ(e[8].Parameter(0).bytes.size(), 3u);
    EXPECT_EQ(e[8].Parameter(4).number, 3u);

    // A size beyond a byte: parameter1 saturates, the slot keeps the whole size.
    EXPECT_EQ(e[9].parameter1, 255);
    EXPECT_EQ(e[9].Parameter(0).kind, Kind::UInt);
    EXPECT_EQ(e[9].Parameter(0).number, 300u);
    EXPECT_EQ(e[9].Parameter(1).AsText(), std::string(300, 'x'));

    // The valid two-byte character stays, the stray 0xFF becomes the replacement character U+FFFD
    // in UTF-8, and reading goes on with 'z'.
    EXPECT_EQ(e[10].Parameter(1).AsText(), "\xC3\xA9\xEF\xBF\xBDz");
    EXPECT_EQ(e[11].midiMetaEvent, Meta::None);
    EXPECT_TRUE(e[11].isChannelEvent());  // an unknown meta type is kept with both kinds None
    EXPECT_EQ(e[11].midiChannelEvent, Channel::None);
    EXPECT_EQ(e[12].midiMetaEvent, Meta::End_of_Track);
}

TEST(BinaryContentFile, VariableLengthQuantities) {
    struct Case {
        Bytes bytes;
        uint32_t value;
        uint16_t length;
    };
    // Each byte adds seven bits, and a set top bit means another byte follows: 0x81 0x00 gives 1 *
    // 128 + 0 = 0x80. In the last case the fourth byte has its top bit clear, so reading stops
    // there and 0x55 is not touched.
    const Case cases[] = {
        {{0x00}, 0, 1},
        {{0x7F}, 0x7F, 1},
        {{0x81, 0x00}, 0x80, 2},
        {{0xC0, 0x00}, 0x2000, 2},
        {{0xFF, 0xFF, 0x7F}, 0x1FFFFF, 3},
        {{0xFF, 0xFF, 0xFF, 0x7F, 0x55}, 0x0FFFFFFF, 4},
    };
    for (const auto& c : cases) {
        uint16_t n = 0;
        EXPECT_EQ(BinaryContentHelper::ReadDeltaTime(c.bytes, 0, n), c.value);
        EXPECT_EQ(n, c.length);
    }
    uint16_t n = 0;
    Bytes tooLong{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    // From offset 0 the first byte is a whole quantity by itself. From offset 1 four bytes in a
    // row ask for another, which is more than the four allowed.
    EXPECT_EQ(BinaryContentHelper::ReadDeltaTime(tooLong, 0, n), 0u);
    EXPECT_THROW(BinaryContentHelper::ReadDeltaTime(tooLong, 1, n), BinaryContentLoadError);
    Bytes cut{0x81, 0x80};
    // Both bytes announce a successor, so the data end in the middle of the quantity, and this
    // must throw instead of reading past the end.
    EXPECT_THROW(BinaryContentHelper::ReadDeltaTime(cut, 0, n), BinaryContentLoadError);

    // The same limits inside a file: a 28-bit delta reads, a fifth byte fails the load.
    auto file = Read(File(0, 96, {{0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1}}));
    EXPECT_EQ(file.tracks[0].midiEvents[0].deltaTime, 0x0FFFFFFFu);
    EXPECT_EQ(CauseOf(File(0, 96, {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x90, 60, 1}})), "Invalid Var Int");
    // The size of a meta event is the same kind of quantity and is held to the same limit as a
    // delta.
    EXPECT_EQ(CauseOf(File(0, 96, {{0x00, 0xFF, 0x01, 0x80, 0x80, 0x80, 0x80, 0x00}})), "Invalid Var Int");
}

TEST(BinaryContentFile, MalformedDataFailsTheLoadWithItsCause) {
    Bytes good = File(0, 96, {{0x00, 0x90, 60, 1}});
    // A header chunk is 14 bytes long, so 12 bytes cut it before the division.
    Bytes cutHeader(good.begin(), good.begin() + 12);
    // The chunk still declares four bytes of events while three are present.
    Bytes cutTrack(good.begin(), good.end() - 1);
    // Leaves 4 of the 8 bytes of the first track's chunk header: its tag without its length.
    Bytes cutChunkHeader(good.begin(), good.begin() + 18);
    // Declares 65535 tracks with no data behind them. The load has to fail at the first missing
    // chunk, whatever count the header claims.
    Bytes manyTracks = Header(1, 0xFFFF, 96);
    Bytes wrongChunk = Cat({Header(1, 1, 96), {'M', 'T', 'r', 'x', 0, 0, 0, 0}});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* cause;
    };
    // Each input breaks at a different point of the reading. The byte counts in the causes tell
    // how much the failing step required: a size of 0x10 asks for 16 bytes, and a note without its
    // velocity is reported as needing 2.
    const Case cases[] = {
        {"empty", {}, "Not a valid midi file!"},
        {"RIFF", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Not a valid midi file!"},
        {"cut header", cutHeader, "Header chunk ends"},
        {"not MTrk", wrongChunk, "Invalid track!"},
        {"cut chunk header", cutChunkHeader, "Data end before the chunk header of track 0"},
        {"more tracks than data", manyTracks, "Data end before the chunk header of track 0 of 65535"},
        {"cut track data", cutTrack, "Data end before the declared length of track 0"},
        {"data byte first", File(0, 96, {{0x00, 0x3C, 0x40}}), "before any status byte"},
        {"note cut", File(0, 96, {{0x00, 0x90, 0x3C}}), "needs 2 more bytes"},
        {"program cut", File(0, 96, {{0x00, 0xC0}}), "needs 1 more bytes"},
        {"delta only", File(0, 96, {{0x00, 0x90, 0x3C, 0x40, 0x00}}), "has a delta time but no event"},
        {"meta size past end", File(0, 96, {{0x00, 0xFF, 0x01, 0x05, 'a'}}), "needs 5 more bytes"},
        {"meta type cut", File(0, 96, {{0x00, 0xFF}}), "needs 1 more bytes"},
        {"meta size cut", File(0, 96, {{0x00, 0xFF, 0x01, 0x81}}), "variable-length quantity runs past"},
        {"sysex past end", File(0, 96, {{0x00, 0xF0, 0x10, 0x01}}), "needs 16 more bytes"},
        {"short tempo", File(0, 96, {{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x00, 0x90, 1, 1}}), "tempo event is shorter"},
        {"empty channel prefix", File(0, 96, {{0x00, 0xFF, 0x20, 0x00}}), "no channel byte"},
        {"undefined status", File(0, 96, {{0x00, 0xF4}}), "undefined status byte 0xF4"},
        {"second track bad", File(1, 96, {{0x00, 0x90, 60, 1}, {0x00, 0x3C}}), "of track 1"},
    };
    for (const auto& c : cases) {
        std::string cause = CauseOf(c.bytes);
        // Searches for a fragment, so the full cause may carry more detail, such as a position,
        // without breaking the test.
        EXPECT_NE(cause.find(c.cause), std::string::npos) << c.name << ": " << cause;
    }
}

TEST(BinaryContentFile, SystemMessagesAreSteppedOver) {
    // 0xF2 is followed by two data bytes and 0xF8 by none. If either length were wrong, the reader
    // would lose its place. The final 61 and 1 have no status byte, so the note-on status must
    // also survive both messages.
    auto file = Read(File(0, 96, {{0x00, 0x90, 60, 1, 0x00, 0xF2, 0x01, 0x02, 0x00, 0xF8, 0x00, 61, 1}}));
    const auto& e = file.tracks[0].midiEvents;
    ASSERT_EQ(e.size(), 4u);
    // The messages are not dropped from the list: each leaves an event without a channel kind,
    // which is why four events are counted.
    EXPECT_EQ(e[1].midiChannelEvent, Channel::None);
    EXPECT_EQ(e[3].midiChannelEvent, Channel::Note_On);
    EXPECT_EQ(e[3].parameter1, 61);
}

TEST(BinaryContentFile, FailedReloadKeepsThePreviousContent) {
    auto file = Read(File(1, 96, {{0x00, 0x90, 60, 1}, {0x00, 0x90, 61, 1}}));
    file.CombineTracks();
    // The new data fail inside their track, after a valid header. Neither the tracks nor the
    // combined track may have been replaced by then.
    EXPECT_THROW(file.loadStream(File(0, 96, {{0x00, 0x3C}})), BinaryContentLoadError);
    EXPECT_EQ(file.tracks.size(), 2u);
    EXPECT_TRUE(file.combinedTrack.has_value());
    file.loadStream(File(0, 480, {{0x00, 0x90, 62, 1}}));
    EXPECT_EQ(file.tracks.size(), 1u);
    // A successful load discards the combined track, since it was merged from events that are
    // gone.
    EXPECT_FALSE(file.combinedTrack.has_value());
    EXPECT_EQ(file.MidiHeader().deltaTicksPerQuarterNote, 480);
}

TEST(BinaryContentFile, TempoPropertySetsBeatsPerMinute) {
    auto file = Read(Header(0, 0, 96));
    // A file without tempo events stands at 120 beats per minute, and 60000000 / 120 gives the
    // 500000 microseconds below.
    EXPECT_EQ(file.BPM, 120u);
    EXPECT_EQ(file.MicroSecondsPerQuarterNote(), 500000u);
    file.MicroSecondsPerQuarterNote(400000);
    EXPECT_EQ(file.BPM, 150u);
    file.MicroSecondsPerQuarterNote(700000);
    // 60000000 / 700000 is about 85.7, and the fraction is dropped.
    EXPECT_EQ(file.BPM, 85u);  // integer division
    // Zero would be a division by zero; it is accepted and gives 0 beats per minute.
    file.MicroSecondsPerQuarterNote(0);
    EXPECT_EQ(file.BPM, 0u);
}
