// Reading, combining and note generation in MB/s of MIDI data, beside libsmf loading the same
// files and a plain pass over their bytes in the same run. The files are the Debian MIDI files the content tests cache under
// the build folder (TENNIS_MIDI_DIR overrides); without them a generated song stands in.
#include "content/BinaryContentFile.h"
#include "content/ContentNoteGenerator.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#ifdef TENNIS_WITH_LIBSMF
#include <glib.h>
#include <smf.h>
#endif

using namespace Kestrova::Synth::BinaryContent;
using namespace Kestrova::Data;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Byte by byte: GCC 12 at -O3 takes a range insert of a few bytes for a copy out of bounds.
void Put(Bytes& b, std::initializer_list<uint8_t> v) {
    for (uint8_t x : v) b.push_back(x);
}
void Put32(Bytes& b, uint32_t v) { Put(b, {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); }

// Sixteen tracks of chords with running status and velocity-0 note-offs, like exported songs.
Bytes GeneratedSong() {
    Bytes file{'M', 'T', 'h', 'd'};
    Put32(file, 6);
    Put(file, {0, 1, 0, 16, 0x01, 0xE0});
    for (int t = 0; t < 16; ++t) {
        Bytes track;
        Put(track, {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, uint8_t(0xC0 | t), uint8_t(t * 7)});
        Put(track, {0, uint8_t(0x90 | t), 60, 100});
        for (int i = 0; i < 4000; ++i) {
            uint8_t note = uint8_t(48 + (i * 7 + t) % 60);
            Put(track, {uint8_t(i % 3 ? 0 : 0x78), note, 100, 0x3C, note, 0});
            if (i % 50 == 0) Put(track, {0, uint8_t(0xB0 | t), 7, uint8_t(i % 128)});
        }
        Put(track, {0, 0xFF, 0x2F, 0});
        Put(file, {'M', 'T', 'r', 'k'});
        Put32(file, static_cast<uint32_t>(track.size()));
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

bool LibsmfReads(const Bytes& b) {
#ifdef TENNIS_WITH_LIBSMF
    smf_t* smf = smf_load_from_memory(b.data(), static_cast<int>(b.size()));
    if (!smf) return false;
    smf_delete(smf);
#endif
    return true;
}

bool WeRead(const Bytes& b) {
    try {
        BinaryContentFile file(b);
        return true;
    } catch (const BinaryContentLoadError&) {
        return false;
    }
}

struct Corpus {
    std::vector<Bytes> files;
    size_t bytes = 0;
    std::string label;

    Corpus() {
#ifdef TENNIS_WITH_LIBSMF
        // libsmf reports every oddity of real files through GLib's log; the numbers are the point here.
        g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
#endif
        const char* env = std::getenv("TENNIS_MIDI_DIR");
        std::string dir = env && *env ? env : TENNIS_CONTENT_MIDI_DIR;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
            std::ifstream in(it->path(), std::ios::binary);
            Bytes b(std::istreambuf_iterator<char>(in), {});
            // Only files both readers take, so that both read the same bytes.
            if (b.size() >= 4 && std::equal(b.begin(), b.begin() + 4, "MThd") && WeRead(b) && LibsmfReads(b)) Add(std::move(b));
        }
        label = std::to_string(files.size()) + " files from " + dir;
        if (files.empty()) {
            Add(GeneratedSong());
            label = "generated 16-track song (no files under " + dir + ")";
        }
    }
    void Add(Bytes b) {
        bytes += b.size();
        files.push_back(std::move(b));
    }
};

const Corpus& Files() {
    static Corpus corpus;
    return corpus;
}

void Report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files().bytes));
    state.SetLabel(Files().label);
}

}  // namespace

// The yardstick for reading: a pass over the same bytes in memory that touches each byte once,
// one byte at a time as a reader steps (the sum is kept in a register but kept from being
// vectorised, which would measure the memory's width rather than a walk over the data).
static void BM_BytePass(benchmark::State& state) {
    const auto& corpus = Files();
    for (auto _ : state)
        for (const auto& b : corpus.files) {
            uint32_t sum = 0;
            for (uint8_t byte : b) {
                sum += byte;
                benchmark::DoNotOptimize(sum);
            }
        }
    Report(state);
}
BENCHMARK(BM_BytePass)->Unit(benchmark::kMillisecond);

static void BM_ContentRead(benchmark::State& state) {
    const auto& corpus = Files();
    for (auto _ : state)
        for (const auto& b : corpus.files) {
            BinaryContentFile file(b);
            benchmark::DoNotOptimize(file.tracks.data());
        }
    Report(state);
}
BENCHMARK(BM_ContentRead)->Unit(benchmark::kMillisecond);

static void BM_ContentReadAndCombine(benchmark::State& state) {
    const auto& corpus = Files();
    for (auto _ : state)
        for (const auto& b : corpus.files) {
            BinaryContentFile file(b);
            file.CombineTracks();
            benchmark::DoNotOptimize(file.combinedTrack);
        }
    Report(state);
}
BENCHMARK(BM_ContentReadAndCombine)->Unit(benchmark::kMillisecond);

// The whole way from bytes to notes: read, first tempo, combine, pair notes (Easy takes every
// note outside the other bands, so it makes the most notes).
static void BM_ContentReadCombineAndGenerateNotes(benchmark::State& state) {
    size_t notes = 0;
    const auto& corpus = Files();
    for (auto _ : state)
        for (const auto& b : corpus.files) {
            ContentNoteGenerator generator;
            generator.GenerateNotes(
                b, Difficulty::Easy, nullptr, [&](const std::vector<NoteData>& n) { notes += n.size(); }, nullptr);
        }
    benchmark::DoNotOptimize(notes);
    Report(state);
}
BENCHMARK(BM_ContentReadCombineAndGenerateNotes)->Unit(benchmark::kMillisecond);

#ifdef TENNIS_WITH_LIBSMF
// libsmf's load alone: its free is quadratic in the events, so it is left out of the timing.
static void BM_LibsmfLoad(benchmark::State& state) {
    const auto& corpus = Files();
    for (auto _ : state) {
        for (const auto& b : corpus.files) {
            smf_t* smf = smf_load_from_memory(b.data(), static_cast<int>(b.size()));
            state.PauseTiming();
            smf_delete(smf);
            state.ResumeTiming();
        }
    }
    Report(state);
}
BENCHMARK(BM_LibsmfLoad)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
