/*
 * Handles the subcommands that inspect MIDI content, turn it into notes, encrypt or decrypt it,
 * and time the parser. AddContentCommands ties each subcommand to an options struct that its
 * callback shares; the argument parser fills the struct, then the callback hands it to the
 * matching handler. The handlers load whole files through ReadFile, work on the bytes in memory
 * and print the result to standard output, or for encryption write it to a second file. A failure
 * they catch becomes one line on standard error and exit code 1 in the AppContext; on success the
 * code is left as it was.
 */
#include "app/Commands.h"
#include "content/BinaryContentFile.h"
#include "content/ContentCryptoError.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/Printable.h"
#include <cerrno>
#include <charconv>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

using namespace Kestrova::Synth::BinaryContent;
using Kestrova::Data::ContentNoteGenerator;
using Kestrova::Data::Difficulty;
using Kestrova::Data::NoteData;
using Kestrova::Data::NoteDataType;
using json = nlohmann::json;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

namespace {

// An empty result means the reason has already been printed, so callers just set the exit code.
// The content size limit goes to the read itself, and a file beyond it is meant to come back as an
// error like any other.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, const char* command) {
    auto text = engine::OutsideFile::Read(path, engine::OutsideFile::kMaxContentBytes);
    if (!text) {
        std::fprintf(stderr, "tennis %s: %s\n", command, text.error().c_str());
        return std::nullopt;
    }
    // Copying into uint8_t turns plain chars into byte values: 0xFF, which is -1 in a signed char,
    // becomes 255.
    return std::vector<uint8_t>(text->begin(), text->end());
}

// Returns false once it has printed the reason. The path is checked before the stream is opened
// because opening with trunc already empties an existing file.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, const char* command) {
    if (auto writable = engine::OutsideFile::CheckWritable(path); !writable) {
        std::fprintf(stderr, "tennis %s: %s\n", command, writable.error().c_str());
        return false;
    }
    // Cleared so the message below cannot name an error left by some earlier call. Streams need
    // not set errno, so if it is still 0 the text falls back to "write failed".
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing comes before the test because buffered bytes may reach the disk only here. A full
    // disk can therefore show up first in close(), which sets the fail bit that the next line
    // reads.
    out.close();
    if (!out) {
        std::fprintf(stderr, "tennis %s: %s: cannot be written (%s)\n", command, path.c_str(),
                     errno ? std::strerror(errno) : "write failed");
        return false;
    }
    return true;
}

// Texts may hold any bytes; invalid UTF-8 is already replaced when decoding, so dump() is safe.
void Print(const json& j) { std::printf("%s\n", j.dump(-1, ' ', false, json::error_handler_t::replace).c_str()); }

// Turns the parser's exception into an empty optional, after printing its message and cause. Other
// exception types pass through. The path serves the message alone; the bytes are already in
// memory.
std::optional<BinaryContentFile> Load(std::span<const uint8_t> bytes, const std::string& path, const char* command) {
    try {
        return BinaryContentFile(bytes);
    } catch (const BinaryContentLoadError& e) {
        std::fprintf(stderr, "tennis %s: %s: %s %s\n", command, path.c_str(), e.what(), e.Cause().c_str());
        return std::nullopt;
    }
}

// The dump of a large file runs to millions of values, so it is written straight into one
// buffer rather than built as a document first.
class JsonWriter {
public:
    // The document grows here, and the caller writes it out at the end. The class does not check
    // structure: braces and the commas between members are up to the caller.
    std::string out;

    // Appends without escaping, so it suits JSON syntax and fixed names. Text that comes from a
    // file has to go through String.
    void Raw(std::string_view s) { out += s; }
    // Writes the quoted name and the colon but no comma before it.
    void Key(std::string_view key) {
        String(key);
        out += ':';
    }
    void Number(uint64_t v) {
        // The largest uint64_t has 20 digits, so 24 characters are enough and the result of
        // to_chars needs no error check.
        char buf[24];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void Number(double v) {
        // Without a precision, to_chars writes the shortest form that reads back as the same
        // double: 0.1 gives 0.1 and 120.0 gives 120. The longest such form, like
        // -2.2250738585072014e-308, takes 24 characters.
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void String(std::string_view s) {
        static const char digits[] = "0123456789abcdef";
        out += '"';
        for (char c : s) {
            // The conversion must come before the comparison with 0x20. As a signed char, a UTF-8
            // byte such as 0xC3 is negative and would be taken for a control character.
            auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (u < 0x20) {
                out += "\\u00";
                out += digits[u >> 4];
                out += digits[u & 15];
            } else {
                out += c;
            }
        }
        out += '"';
    }
    // The cast picks the integer overload: an element of type uint8_t or int converts equally well
    // to uint64_t and double, and the call would be ambiguous without it. An empty list gives [].
    template <class List>
    void Numbers(const List& list) {
        out += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            Number(static_cast<uint64_t>(list[i]));
        }
        out += ']';
    }
};

// The kind decides the JSON type: null, a number, a string, or an array of byte values. Byte and
// UInt share the number field, while Double has its own.
void SlotJson(JsonWriter& w, const BinaryContentValue& v) {
    switch (v.kind) {
    case BinaryContentValue::Kind::Empty: return w.Raw("null");
    case BinaryContentValue::Kind::Byte:
    case BinaryContentValue::Kind::UInt: return w.Number(static_cast<uint64_t>(v.number));
    case BinaryContentValue::Kind::Double: return w.Number(v.real);
    case BinaryContentValue::Kind::Text: return w.String(v.AsText());
    case BinaryContentValue::Kind::Bytes: return w.Numbers(v.bytes);
    }
}

// Writes one track as an object with a fixed key order, used for the single tracks and the
// combined one alike. The comma operators run from left to right, so each line appends its key,
// value and separator in that order.
void TrackJson(JsonWriter& w, const BinaryContentTrack& track) {
    w.Raw("{");
    w.Key("trackName"), w.String(track.trackName), w.Raw(",");
    w.Key("lyricText"), w.String(track.lyricText), w.Raw(",");
    w.Key("markerText"), w.String(track.markerText), w.Raw(",");
    w.Key("notesPlayed"), w.Number(static_cast<uint64_t>(track.notesPlayed)), w.Raw(",");
    w.Key("totalTime"), w.Number(track.totalTime), w.Raw(",");
    w.Key("programs"), w.Numbers(track.programs), w.Raw(",");
    w.Key("drumPrograms"), w.Numbers(track.drumPrograms), w.Raw(",");
    w.Key("events"), w.Raw("[");
    bool first = true;
    for (const auto& e : track.midiEvents) {
        // The separator is part of the text that opens an event, so the first event gets none and
        // a track without events ends up with an empty array.
        w.Raw(first ? "{\"deltaTime\":" : ",{\"deltaTime\":");
        first = false;
        w.Number(static_cast<uint64_t>(e.deltaTime));
        w.Raw(",\"deltaTimeFromStart\":"), w.Number(e.deltaTimeFromStart);
        w.Raw(",\"sampleTime\":"), w.Number(static_cast<uint64_t>(e.sampleTime));
        // The quotes are written by hand and the names go in unescaped, so Name must return text
        // that needs no escaping in JSON.
        w.Raw(",\"channelEvent\":\""), w.Raw(BinaryContentHelper::Name(e.midiChannelEvent));
        w.Raw("\",\"metaEvent\":\""), w.Raw(BinaryContentHelper::Name(e.midiMetaEvent));
        w.Raw("\",\"channel\":"), w.Number(static_cast<uint64_t>(e.channel));
        w.Raw(",\"parameter1\":"), w.Number(static_cast<uint64_t>(e.parameter1));
        w.Raw(",\"parameter2\":"), w.Number(static_cast<uint64_t>(e.parameter2));
        w.Raw(",\"parameters\":[");
        // Five slots are written for every event, with null for an empty one, so a reader of the
        // JSON can rely on the position in the array.
        for (int slot = 0; slot < 5; ++slot) {
            if (slot) w.Raw(",");
            SlotJson(w, e.Parameter(slot));
        }
        w.Raw("]}");
    }
    w.Raw("]}");
}

// The listing's counterpart of SlotJson. Bytes are shown by their count alone, such as [12 bytes],
// to keep an event on one line, and text goes through Printable before it is quoted.
std::string SlotText(const BinaryContentValue& v) {
    switch (v.kind) {
    case BinaryContentValue::Kind::Empty: return "-";
    case BinaryContentValue::Kind::Byte:
    case BinaryContentValue::Kind::UInt: return std::to_string(v.number);
    case BinaryContentValue::Kind::Double: return std::to_string(v.real);
    case BinaryContentValue::Kind::Text: return '"' + engine::Printable(v.AsText()) + '"';
    case BinaryContentValue::Kind::Bytes: return "[" + std::to_string(v.bytes.size()) + " bytes]";
    }
    // Every listed kind has returned by now; this line gives a value outside the enumeration a
    // result too.
    return "-";
}

// Names and texts come from the file: shown escaped, so they cannot rewrite the terminal.
void PrintTrack(const char* title, const BinaryContentTrack& track) {
    std::printf("%s: \"%s\", %zu events, %u notes played, total time %llu\n", title, engine::Printable(track.trackName).c_str(),
                track.midiEvents.size(), track.notesPlayed, static_cast<unsigned long long>(track.totalTime));
    for (const auto& e : track.midiEvents) {
        // The meta event's name wins if there is one, then the channel event's. An event with
        // neither is listed as (system).
        const char* kind = e.midiMetaEvent != Meta::None         ? BinaryContentHelper::Name(e.midiMetaEvent)
                           : e.midiChannelEvent != Channel::None ? BinaryContentHelper::Name(e.midiChannelEvent)
                                                                 : "(system)";
        std::string slots;
        for (const auto& slot : e.Parameters()) slots += " " + SlotText(slot);
        std::printf("  %8llu +%-6u %-24s ch %2u  %3u %3u %s\n", static_cast<unsigned long long>(e.deltaTimeFromStart),
                    e.deltaTime, kind, e.channel, e.parameter1, e.parameter2, slots.c_str());
    }
}

// The first tempo, as the note generator takes it.
void ApplyFirstTempo(BinaryContentFile& file) {
    // Slot 0 of a tempo event holds the microseconds per quarter note: 500000 there means 60000000
    // / 500000 = 120 quarter notes a minute. A file without tempo events keeps the values it was
    // loaded with.
    auto tempos = file.getAllMidiEventsofType(Channel::None, Meta::Tempo, true);
    if (!tempos.empty()) file.MicroSecondsPerQuarterNote(tempos.front().Parameter(0).number);
}

// The match is exact and case-sensitive: "Easy" is found, "easy" gives an empty result, which
// Notes reports along with the list of valid names.
std::optional<Difficulty> ParseDifficulty(const std::string& name) {
    static const std::pair<const char*, Difficulty> names[] = {
        {"SuperEasy", Difficulty::SuperEasy}, {"Easy", Difficulty::Easy},           {"Normal", Difficulty::Normal},
        {"Advanced", Difficulty::Advanced},   {"SuperHard", Difficulty::SuperHard},
    };
    for (const auto& [n, d] : names)
        if (name == n) return d;
    return std::nullopt;
}

struct DumpOptions {
    std::string file;
    bool combined = false, asJson = false;
};

// Loads the file, sets the tempo and combines the tracks if asked, all before the first output, so
// both output forms show the same final state of the file. A file that cannot be read or parsed
// leaves standard output empty.
void Dump(const DumpOptions& o, AppContext& ctx) {
    auto bytes = ReadFile(o.file, "midi dump");
    // Assigns the code and leaves the void function in one statement. ReadFile has already printed
    // the reason, so nothing is added here.
    if (!bytes) return void(ctx.exitCode = 1);
    auto file = Load(*bytes, o.file, "midi dump");
    if (!file) return void(ctx.exitCode = 1);
    ApplyFirstTempo(*file);
    if (o.combined) file->CombineTracks();
    const auto& h = file->MidiHeader();
    if (o.asJson) {
        JsonWriter w;
        w.Raw("{\"header\":{\"format\":"), w.Number(static_cast<uint64_t>(h.MidiFormat));
        w.Raw(",\"tracks\":"), w.Number(static_cast<uint64_t>(file->tracks.size()));
        w.Raw(",\"ticksPerQuarterNote\":"), w.Number(static_cast<uint64_t>(h.deltaTicksPerQuarterNote));
        w.Raw(",\"timeFormat\":"), w.String(BinaryContentHelper::Name(h.TimeFormat));
        w.Raw("},\"bpm\":"), w.Number(static_cast<uint64_t>(file->BPM));
        w.Raw(",\"mpqn\":"), w.Number(static_cast<uint64_t>(file->MPQN));
        w.Raw(",\"tracks\":[");
        for (size_t i = 0; i < file->tracks.size(); ++i) {
            if (i) w.Raw(",");
            TrackJson(w, file->tracks[i]);
        }
        w.Raw("],\"combined\":");
        // Tests the track itself rather than the option, so the key is present in either case and
        // holds null when no combined track exists.
        if (file->combinedTrack) TrackJson(w, *file->combinedTrack);
        else w.Raw("null");
        w.Raw("}\n");
        std::fwrite(w.out.data(), 1, w.out.size(), stdout);
        return;
    }
    std::printf("%s: format %d (%s), %zu tracks, %d %s, %u bpm (%u us per quarter note)\n", engine::Printable(o.file).c_str(),
                static_cast<int>(h.MidiFormat), BinaryContentHelper::Name(h.MidiFormat), file->tracks.size(),
                h.deltaTicksPerQuarterNote,
                h.TimeFormat == BinaryContentHelper::MidiTimeFormat::TicksPerBeat ? "ticks per quarter note"
                                                                                  : "(frames per second division)",
                file->BPM, file->MPQN);
    // The temporary title string lives until the end of the full statement, so the pointer from
    // c_str() stays valid for the whole PrintTrack call.
    for (size_t i = 0; i < file->tracks.size(); ++i) PrintTrack(("Track " + std::to_string(i)).c_str(), file->tracks[i]);
    if (file->combinedTrack) PrintTrack("Combined", *file->combinedTrack);
}

struct NotesOptions {
    std::string file, difficulty;
    bool encrypted = false, asJson = false;
};

// The difficulty is checked before the file is read, so a mistyped name fails at once. Decryption,
// if asked for, comes next, then the generator runs on the plain MIDI bytes.
void Notes(const NotesOptions& o, AppContext& ctx) {
    auto difficulty = ParseDifficulty(o.difficulty);
    if (!difficulty) {
        std::fprintf(stderr, "tennis notes: unknown difficulty %s (SuperEasy, Easy, Normal, Advanced, SuperHard)\n",
                     o.difficulty.c_str());
        return void(ctx.exitCode = 1);
    }
    auto bytes = ReadFile(o.file, "notes");
    if (!bytes) return void(ctx.exitCode = 1);
    if (o.encrypted) {
        try {
            // The decrypted bytes replace the encrypted ones in the same variable, so the code
            // below is the same for both kinds of input.
            bytes = Kestrova::Content::CryptoHelper::DeCryptContentFile(*bytes);
        } catch (const Kestrova::Content::ContentCryptoError& e) {
            std::fprintf(stderr, "tennis notes: %s: %s\n", o.file.c_str(), e.what());
            return void(ctx.exitCode = 1);
        }
    }
    ContentNoteGenerator generator;
    std::vector<NoteData> notes;
    std::string error;
    bool done = false;
    // The callbacks write to locals captured by reference, and those locals are read right after
    // the call, so GenerateNotes has to run them before it returns.
    generator.GenerateNotes(
        *bytes, *difficulty, nullptr,
        [&](const std::vector<NoteData>& n) {
            notes = n;
            done = true;
        },
        [&](const std::string& e) { error = e; });
    // Success is judged by the flag, not by the list: a file that yields no notes still counts as
    // done and prints an empty list.
    if (!done) {
        std::fprintf(stderr, "tennis notes: %s: %s\n", o.file.c_str(), error.c_str());
        return void(ctx.exitCode = 1);
    }
    if (o.asJson) {
        json list = json::array();
        for (const auto& n : notes)
            list.push_back({{"timeAppear", n.timeAppear},
                            {"nodeID", n.nodeID},
                            {"duration", n.duration},
                            {"stringIndex", n.stringIndex},
                            {"noteOrder", n.noteOrder},
                            {"type", n.type == NoteDataType::Multi ? "Multi" : "Single"}});
        Print({{"bpm", generator.BPM}, {"mpqn", generator.MPQN}, {"notes", std::move(list)}});
        return;
    }
    std::printf("%s: %zu %s notes at %u bpm\n", engine::Printable(o.file).c_str(), notes.size(), o.difficulty.c_str(),
                generator.BPM);
    // The heading is spaced to fit the widths in the row format below, for instance 9 characters
    // for the time and 11 for the duration. Change both together.
    std::printf("order  note  lane  time(s)    duration(s)  type\n");
    for (const auto& n : notes)
        std::printf("%5d  %4d  %4d  %9.4f  %11.4f  %s\n", n.noteOrder, n.nodeID, n.stringIndex, n.timeAppear, n.duration,
                    n.type == NoteDataType::Multi ? "Multi" : "Single");
}

struct CryptOptions {
    std::string in, out;
};

// Serves both directions; the flag picks the helper and the command name used in messages. The
// output path is first touched after the conversion has succeeded, so a failed decryption leaves
// an existing output file as it was. The input is wholly in memory by then.
void Crypt(const CryptOptions& o, bool encrypt, AppContext& ctx) {
    const char* command = encrypt ? "content encrypt" : "content decrypt";
    auto bytes = ReadFile(o.in, command);
    if (!bytes) return void(ctx.exitCode = 1);
    std::vector<uint8_t> result;
    try {
        result = encrypt ? Kestrova::Content::CryptoHelper::EnCryptContentFile(*bytes)
                         : Kestrova::Content::CryptoHelper::DeCryptContentFile(*bytes);
    } catch (const Kestrova::Content::ContentCryptoError& e) {
        std::fprintf(stderr, "tennis %s: %s: %s\n", command, o.in.c_str(), e.what());
        return void(ctx.exitCode = 1);
    }
    if (!WriteFile(o.out, result, command)) ctx.exitCode = 1;
}

struct BenchOptions {
    std::vector<std::string> files;
    // The --repeat option sets the same default of 20, so a change belongs in both places.
    int repeat = 20;
    bool asJson = false;
};

// Reads every file into memory before the first clock starts, so disk access is not measured. Then
// it times two loops over the same data: parsing alone, and note generation from the raw bytes.
void Bench(const BenchOptions& o, AppContext& ctx) {
    std::vector<std::vector<uint8_t>> data;
    size_t bytes = 0;
    for (const auto& path : o.files) {
        auto b = ReadFile(path, "midi bench");
        if (!b) return void(ctx.exitCode = 1);
        // A trial parse whose result is dropped. It reports a broken file by name here, because
        // the timed loop below builds its objects without catching the load error.
        if (!Load(*b, path, "midi bench")) return void(ctx.exitCode = 1);
        // The size is added before the next line moves the buffer out of b.
        bytes += b->size();
        data.push_back(std::move(*b));
    }
    const int repeat = std::max(1, o.repeat);
    // Every read builds its lists in fresh memory. By default glibc hands large freed blocks
    // back to the kernel, so each read would also pay for zeroed pages; a game keeps its heap,
    // and so does this measurement.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    using clock = std::chrono::steady_clock;

    // Counted over all repeats and printed at the end, which also gives the parsed data a use.
    // Files with 1000 events between them and 20 repeats show 20000.
    size_t events = 0;
    auto start = clock::now();
    for (int r = 0; r < repeat; ++r)
        for (const auto& d : data) {
            // Built and destroyed within each turn, so the measured time includes releasing the
            // parsed lists.
            BinaryContentFile file(d);
            for (const auto& t : file.tracks) events += t.midiEvents.size();
        }
    double readSeconds = std::chrono::duration<double>(clock::now() - start).count();

    size_t notes = 0;
    // The same clock variable is restarted for the second phase. Its work starts again from the
    // raw bytes with a new generator per file, so no state carries over from one turn to the next.
    start = clock::now();
    for (int r = 0; r < repeat; ++r)
        for (const auto& d : data) {
            ContentNoteGenerator generator;
            generator.GenerateNotes(
                d, Difficulty::Easy, nullptr, [&](const std::vector<NoteData>& n) { notes += n.size(); }, nullptr);
        }
    double pipelineSeconds = std::chrono::duration<double>(clock::now() - start).count();

    // The byte count covers one pass, so it is multiplied by the repeats. With 2000000 bytes, 20
    // repeats and 0.5 seconds, that is 40 MB in half a second, or 80 MB/s, where 1 MB is a million
    // bytes.
    const double total = static_cast<double>(bytes) * repeat;
    const double readMBps = total / 1e6 / readSeconds, pipelineMBps = total / 1e6 / pipelineSeconds;
    if (o.asJson) {
        Print({{"files", data.size()}, {"bytes", bytes}, {"readMBps", readMBps}, {"pipelineMBps", pipelineMBps}});
        return;
    }
    std::printf("%zu files, %zu bytes, %d repeats (%zu events, %zu notes in all; freed memory kept by the allocator)\n",
                data.size(), bytes, repeat, events, notes);
    std::printf("read:                     %8.3f s  %9.1f MB/s\n", readSeconds, readMBps);
    std::printf("read, combine, notes:     %8.3f s  %9.1f MB/s\n", pipelineSeconds, pipelineMBps);
}

}  // namespace

// The parser writes through references into the options structs, so these must stay at one address
// until the callbacks have run. Each callback holds a shared pointer to its struct for that
// reason. The context is captured by reference and must outlive the parsing.
void AddContentCommands(CLI::App& app, AppContext& ctx) {
    auto* midi = app.add_subcommand("midi", "Inspect MIDI content");
    // Exactly one subcommand has to follow, so "midi" alone is a usage error.
    midi->require_subcommand(1);

    auto dump = std::make_shared<DumpOptions>();
    auto* dumpCmd = midi->add_subcommand("dump", "Print a MIDI file's header, tracks and events (tempo: the first one)");
    dumpCmd->add_option("FILE", dump->file, "MIDI file")->required();
    dumpCmd->add_flag("--combined", dump->combined, "Also combine the tracks into one");
    dumpCmd->add_flag("--json", dump->asJson, "Print one JSON document");
    dumpCmd->callback([dump, &ctx] { Dump(*dump, ctx); });

    auto bench = std::make_shared<BenchOptions>();
    auto* benchCmd = midi->add_subcommand("bench", "Measure reading, and reading with note generation, in MB/s");
    AddOperandList(benchCmd, "FILE", bench->files, "MIDI files");
    benchCmd->add_option("--repeat", bench->repeat, "How often each file is read")->default_val(20)->check(FiniteRange(1, 1e6));
    benchCmd->add_flag("--json", bench->asJson, "Print one JSON document");
    benchCmd->callback([bench, &ctx] { Bench(*bench, ctx); });

    auto notes = std::make_shared<NotesOptions>();
    auto* notesCmd = app.add_subcommand("notes", "Generate the notes of one difficulty from MIDI content");
    notesCmd->add_option("FILE", notes->file, "MIDI file, or content file with --encrypted")->required();
    notesCmd->add_option("--difficulty", notes->difficulty, "SuperEasy, Easy, Normal, Advanced or SuperHard")->required();
    notesCmd->add_flag("--encrypted", notes->encrypted, "FILE is an encrypted content file");
    notesCmd->add_flag("--json", notes->asJson, "Print one JSON document");
    notesCmd->callback([notes, &ctx] { Notes(*notes, ctx); });

    auto* content = app.add_subcommand("content", "Encrypt and decrypt content files");
    content->require_subcommand(1);
    // Each turn makes its own options and captures the flag by value, so the two commands share
    // nothing but the context.
    for (bool encrypt : {true, false}) {
        auto options = std::make_shared<CryptOptions>();
        auto* cmd = content->add_subcommand(encrypt ? "encrypt" : "decrypt", encrypt ? "Encrypt a MIDI file into a content file"
                                                                                     : "Decrypt a content file into a MIDI file");
        cmd->add_option("IN", options->in, "Input file")->required();
        cmd->add_option("OUT", options->out, "Output file")->required();
        cmd->callback([options, encrypt, &ctx] { Crypt(*options, encrypt, ctx); });
    }
}
