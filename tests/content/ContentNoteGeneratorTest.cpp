/*
 * Feeds hand-built MIDI bytes to the note generator and checks the notes, progress and errors that
 * come back through its callbacks. Song wraps event bytes in a file, and Generate runs it and
 * gathers what the callbacks deliver into a Result. The tests read that Result at once, so they
 * depend on the callbacks running before GenerateNotes returns. Event times are deltas, so an
 * expected tick is the sum of the deltas up to that event in its track.
 */
#include "content/ContentNoteGenerator.h"
#include "engine/core/Log.h"
#include "tests/content/MidiBytes.h"
#include <gtest/gtest.h>

using namespace Kestrova::Data;
using namespace MidiBytes;

namespace {

// completed tells a run that ended with no notes from one that failed, since notes is empty in
// both.
struct Result {
    std::vector<NoteData> notes;
    std::vector<float> progress;
    std::string error;
    bool completed = false;
};

// The lambdas hold references to the local r, so none of them may be called after this function
// returns.
Result Generate(const Bytes& midi, Difficulty difficulty) {
    Result r;
    ContentNoteGenerator generator;
    generator.GenerateNotes(
        midi, difficulty, [&](float p, const std::vector<NoteData>&) { r.progress.push_back(p); },
        [&](const std::vector<NoteData>& notes) {
            r.completed = true;
            r.notes = notes;
        },
        [&](const std::string& e) { r.error = e; });
    return r;
}

// 480 ticks per quarter note: with 500000 us per quarter, one tick is 0.5 / 480 s.
Bytes Song(std::initializer_list<Bytes> tracks) { return File(tracks.size() > 1 ? 1 : 0, 480, tracks); }

std::vector<int> Ids(const Result& r) {
    std::vector<int> ids;
    for (const auto& n : r.notes) ids.push_back(n.nodeID);
    return ids;
}

}  // namespace

TEST(ContentNoteGenerator, BandsOfNoteNumbers) {
    struct Case {
        int note;
        Difficulty difficulty;
    };
    // Easy is also the answer for numbers outside the other bands: 59 and 65 lie just beside the
    // SuperEasy values 60 and 64, and 103 just past Advanced. 255 is above MIDI's limit of 127 and
    // still gets an answer.
    const Case cases[] = {
        {0, Difficulty::Easy},    {59, Difficulty::Easy},       {60, Difficulty::SuperEasy},  {64, Difficulty::SuperEasy},
        {65, Difficulty::Easy},   {72, Difficulty::Easy},       {76, Difficulty::Easy},       {84, Difficulty::Normal},
        {88, Difficulty::Normal}, {89, Difficulty::Easy},       {96, Difficulty::Advanced},   {102, Difficulty::Advanced},
        {103, Difficulty::Easy},  {120, Difficulty::SuperHard}, {124, Difficulty::SuperHard}, {127, Difficulty::Easy},
        {255, Difficulty::Easy},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentNoteGenerator::GetSuitableDifficulty(static_cast<uint8_t>(c.note)), c.difficulty) << c.note;
}

TEST(ContentNoteGenerator, LongNotesAreThoseHeldMoreThan86Ticks) {
    // Both notes start at tick 960, which is 960 * 0.5 / 480 = 1.0 s. 97 ends at 1046 after 86
    // ticks, the longest hold that still counts as short, and 96 ends at 1047 after 87.
    auto r = Generate(Song({Cat({NoteOn(960, 96), NoteOn(0, 97), NoteOff(86, 97), NoteOff(1, 96)})}), Difficulty::Advanced);
    ASSERT_TRUE(r.completed);
    ASSERT_EQ(r.notes.size(), 2u);
    const auto& shortNote = r.notes[0];
    const auto& longNote = r.notes[1];
    EXPECT_EQ(shortNote.nodeID, 97);
    EXPECT_FLOAT_EQ(shortNote.timeAppear, 1.0f);
    EXPECT_EQ(shortNote.duration, 0.0f);
    EXPECT_EQ(shortNote.type, NoteDataType::Single);
    EXPECT_EQ(longNote.nodeID, 96);
    EXPECT_FLOAT_EQ(longNote.timeAppear, 1.0f);
    EXPECT_NEAR(longNote.duration, 87 * 0.5 / 480, 1e-6);
    EXPECT_EQ(longNote.type, NoteDataType::Multi);
    EXPECT_EQ(longNote.noteOrder, 1);
    EXPECT_FALSE(longNote.isSlash);
    EXPECT_FALSE(longNote.isShake);
    EXPECT_EQ(r.progress, (std::vector<float>{1.0f}));
}

TEST(ContentNoteGenerator, NotesComeInTheOrderOfTheirEnds) {
    // 98 starts first and ends last; the two 100s overlap and close last-opened first; the
    // note-off of 99 has nothing open and ends nothing.
    auto r = Generate(Song({Cat({NoteOn(0, 98), NoteOn(10, 100), NoteOn(10, 100, 90, 9), NoteOff(10, 99), NoteOff(10, 100),
                                 NoteOn(10, 101, 0), NoteOn(0, 101), NoteOff(100, 100), NoteOff(0, 101), NoteOff(500, 98)})}),
                      Difficulty::Advanced);
    ASSERT_TRUE(r.completed);
    // The ends fall at tick 40 for the 100 opened at 20, at 150 for the 100 opened at 10, at 150
    // for 101 and at 650 for 98. The two ends at 150 keep their order in the track.
    EXPECT_EQ(Ids(r), (std::vector<int>{100, 100, 101, 98}));
    const float tick = 0.5f / 480;
    EXPECT_FLOAT_EQ(r.notes[0].timeAppear, 20 * tick);  // the later of the two 100s
    EXPECT_EQ(r.notes[0].duration, 0.0f);
    EXPECT_FLOAT_EQ(r.notes[1].timeAppear, 10 * tick);
    EXPECT_FLOAT_EQ(r.notes[1].duration, 140 * tick);
    EXPECT_FLOAT_EQ(r.notes[2].timeAppear, 50 * tick);  // opened after the velocity-0 note-on
    EXPECT_FLOAT_EQ(r.notes[3].duration, 650 * tick);
    // The index counts up from the start of the band: 98 - 96 is 2, and by the same rule 102 gives
    // 6.
    EXPECT_EQ(r.notes[3].stringIndex, 2);
    for (size_t i = 0; i < r.notes.size(); ++i) EXPECT_EQ(r.notes[i].noteOrder, static_cast<int>(i));
}

TEST(ContentNoteGenerator, EachDifficultyTakesItsBand) {
    auto song = Song({Cat({NoteOn(0, 60), NoteOff(10, 60), NoteOn(0, 65), NoteOff(10, 65), NoteOn(0, 0), NoteOff(10, 0),
                           NoteOn(0, 74), NoteOff(10, 74), NoteOn(0, 86), NoteOff(10, 86), NoteOn(0, 102), NoteOff(10, 102),
                           NoteOn(0, 122), NoteOff(10, 122)})});
    EXPECT_EQ(Ids(Generate(song, Difficulty::SuperEasy)), (std::vector<int>{60}));
    // 0 is outside the other bands and so falls to Easy; it stays between 65 and 74 because the
    // list goes by end time, not by number.
    EXPECT_EQ(Ids(Generate(song, Difficulty::Easy)), (std::vector<int>{65, 0, 74}));
    EXPECT_EQ(Ids(Generate(song, Difficulty::Normal)), (std::vector<int>{86}));
    EXPECT_EQ(Ids(Generate(song, Difficulty::Advanced)), (std::vector<int>{102}));
    EXPECT_EQ(Ids(Generate(song, Difficulty::SuperHard)), (std::vector<int>{122}));
    EXPECT_EQ(Generate(song, Difficulty::Advanced).notes[0].stringIndex, 6);
    EXPECT_EQ(Generate(song, Difficulty::SuperEasy).notes[0].stringIndex, 0);
}

TEST(ContentNoteGenerator, FirstTempoTimesTheWholeSong) {
    // 250000 us per quarter at 480 ticks: 960 ticks are half a second. Later tempos (also the
    // tempo at tick 0 of the second track) change nothing.
    auto r = Generate(Song({Cat({Tempo(0, 250000), Tempo(480, 1000000), NoteOn(480, 96), NoteOff(480, 96)}),
                            Cat({Tempo(0, 2000000), NoteOn(1920, 97), NoteOff(96, 97)})}),
                      Difficulty::Advanced);
    ASSERT_EQ(r.notes.size(), 2u);
    // If the tempo at tick 480 counted, this note would appear at 0.25 + 1.0 = 1.25 s.
    EXPECT_FLOAT_EQ(r.notes[0].timeAppear, 0.5f);
    EXPECT_FLOAT_EQ(r.notes[0].duration, 0.25f);
    EXPECT_FLOAT_EQ(r.notes[1].timeAppear, 1.0f);

    // Without any tempo the song runs at 120 beats per minute.
    auto plain = Generate(Song({Cat({NoteOn(960, 96), NoteOff(480, 96)})}), Difficulty::Advanced);
    ASSERT_EQ(plain.notes.size(), 1u);
    EXPECT_FLOAT_EQ(plain.notes[0].timeAppear, 1.0f);
    EXPECT_FLOAT_EQ(plain.notes[0].duration, 0.5f);
}

TEST(ContentNoteGenerator, NotesPairAcrossTracksAndChannels) {
    // The note-on is in one track and the note-off in another: pairing goes by the combined
    // order and the note number only.
    auto r = Generate(Song({Cat({NoteOn(0, 99, 100, 9), EndOfTrack(1000)}), Cat({NoteOff(200, 99, 3)}),
                            Cat({NoteOn(100, 96), NoteOff(10, 96)})}),
                      Difficulty::Advanced);
    // 96 ends at tick 110 and 99 at 200, so 96 comes first although 99 opened at tick 0.
    EXPECT_EQ(Ids(r), (std::vector<int>{96, 99}));
    EXPECT_FLOAT_EQ(r.notes[1].duration, 200 * 0.5f / 480);
}

TEST(ContentNoteGenerator, FailuresReachTheErrorCallback) {
    int warnings = 0;
    int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Warning && text == "Trying to parse note data from empty MIDI content, stopping progress...")
            ++warnings;
    });
    engine::Log::SetMainThread();
    auto empty = Generate({}, Difficulty::Easy);
    // The hook refers to the local counter, so it must go before the test returns; removing it
    // here also keeps the later cases out of the count.
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(empty.error, "MIDI file is empty");
    EXPECT_FALSE(empty.completed);
    EXPECT_TRUE(empty.progress.empty());
    EXPECT_EQ(warnings, 1);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // In the bad track, 0x00 is the delta and 0x3C a data byte with no earlier status byte to
    // apply to. The tempo and division cases are well-formed, but their zero leaves no usable tick
    // length.
    const Case cases[] = {
        {"not MIDI", {'n', 'o', 'p', 'e'}, "Midi Failed to Load! Not a valid midi file!"},
        {"bad track", File(0, 480, {{0x00, 0x3C, 0x40}}), "Midi Failed to Load! Event at byte 0 of track 0"},
        {"zero tempo", Song({Cat({Tempo(0, 0), NoteOn(0, 96), NoteOff(10, 96)})}), "tempo of 0"},
        {"zero division", File(0, 0, {Cat({NoteOn(0, 96), NoteOff(10, 96)})}), "0 ticks per quarter note"},
    };
    for (const auto& c : cases) {
        auto r = Generate(c.bytes, Difficulty::Advanced);
        EXPECT_EQ(r.error.rfind(c.error, 0) == 0 || r.error.find(c.error) != std::string::npos, true)
            << c.name << ": " << r.error;
        EXPECT_FALSE(r.completed) << c.name;
    }

    // Callbacks are optional.
    ContentNoteGenerator generator;
    // The empty input takes the error path and the song the completion path, so null callbacks are
    // tried on both; an exception would fail the test.
    generator.GenerateNotes({}, Difficulty::Easy, nullptr, nullptr, nullptr);
    generator.GenerateNotes(Song({Cat({NoteOn(0, 96), NoteOff(10, 96)})}), Difficulty::Easy, nullptr, nullptr, nullptr);
}

TEST(ContentNoteGenerator, FileWithoutTracksGivesNoNotes) {
    // A header that declares zero tracks is a valid song with an empty result, unlike empty bytes,
    // which are an error.
    auto r = Generate(Header(0, 0, 480), Difficulty::Easy);
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(r.notes.empty());
}
