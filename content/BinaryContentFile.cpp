#include "content/BinaryContentFile.h"
#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

namespace Kestrova::Synth::BinaryContent {

namespace {

using ChannelEvent = BinaryContentHelper::MidiChannelEvent;
using MetaEvent = BinaryContentHelper::MidiMetaEvent;

[[noreturn]] void Fail(std::string cause) { throw BinaryContentLoadError(std::move(cause)); }

uint32_t ReadBig32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t ReadBig16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Reads one track chunk's data in place. Every read is checked against `end`, so malformed
// data fails the load instead of reading past the track.
class TrackParser {
public:
    TrackParser(const uint8_t* begin, const uint8_t* end, size_t trackIndex) : _begin(begin), _end(end), _track(trackIndex) {}

    void Parse(BinaryContentTrack& track) {
        // An event takes at least two bytes, so this bounds the count by what the data can
        // hold and the list never moves while it fills. Pages of the reserve that typical
        // files (three to four bytes an event) leave unused are never touched.
        auto& events = track.midiEvents;
        events.reserve(static_cast<size_t>(_end - _begin) / 2 + 1);
        std::bitset<256> seenPrograms, seenDrums;
        seenPrograms.set(0);
        seenDrums.set(0);
        const uint8_t* trackName = nullptr;
        uint32_t trackNameSize = 0;
        const uint8_t* lyric = nullptr;
        uint32_t lyricSize = 0;
        const uint8_t* marker = nullptr;
        uint32_t markerSize = 0;

        // Reading is bound by the instructions an event takes, so the position is a local
        // that stays in a register, and the common events (a channel event, one-byte delta,
        // running status or not) take branches that real files make easy to predict: a
        // predicted branch also lets the next event start before this one's bytes are in.
        const uint8_t* p = _begin;
        const uint8_t* const end = _end;
        // Only channel statuses set the running status; meta and system-exclusive events
        // leave it as it was, which real files rely on.
        uint8_t running = 0;
        uint64_t tick = 0;
        uint32_t notesPlayed = 0;

        while (p < end) {
            const uint8_t* eventStart = p;
            uint32_t delta;
            // Nearly every delta time and size is a single byte.
            if (!(*p & 0x80)) [[likely]] {
                delta = *p++;
            } else {
                auto [value, next] = ReadLongQuantity(p);
                delta = value;
                p = next;
            }
            tick += delta;
            if (p == end) Fail(Where(eventStart) + " has a delta time but no event");

            const uint8_t first = *p;
            uint8_t status = running;
            if (first & 0x80) {
                status = first;
                ++p;
            }

            if (static_cast<uint8_t>(status - 0x80) < 0x70) [[likely]] {
                static constexpr ChannelEvent kinds[8] = {ChannelEvent::Note_Off,        ChannelEvent::Note_On,
                                                          ChannelEvent::Note_Aftertouch, ChannelEvent::Controller,
                                                          ChannelEvent::Program_Change,  ChannelEvent::Channel_Aftertouch,
                                                          ChannelEvent::Pitch_Bend,      ChannelEvent::Unknown};
                running = status;
                const unsigned kind = (status >> 4) & 7;
                const uint8_t channel = status & 0x0F;
                uint8_t d1, d2 = 0;
                // Program change (0xC0) and channel aftertouch (0xD0) have one data byte.
                if ((status & 0xE0) != 0xC0) [[likely]] {
                    if (end - p < 2) [[unlikely]]
                        NeedFailed(2, p, eventStart);
                    d1 = p[0];
                    d2 = p[1];
                    p += 2;
                } else {
                    if (end - p < 1) [[unlikely]]
                        NeedFailed(1, p, eventStart);
                    d1 = p[0];
                    p += 1;
                }
                const bool noteOn = kind == 1;
                notesPlayed += noteOn;
                // Every field is set in place rather than copied from an event built aside,
                // which would be read back in pieces.
                BinaryContentEvent& ev = events.emplace_back();
                ev.sampleTime = delta;
                ev.deltaTime = delta;
                ev.deltaTimeFromStart = tick;
                ev.channel = channel;
                // A note-on of velocity 0 ends the note, but still counts as a note-on.
                ev.midiChannelEvent = noteOn && d2 == 0 ? ChannelEvent::Note_Off : kinds[kind];
                ev.parameter1 = d1;
                ev.parameter2 = d2;
                if (kind == 4) [[unlikely]] {
                    if (channel == 9) {
                        if (!seenDrums.test(d1)) {
                            seenDrums.set(d1);
                            track.drumPrograms.push_back(d1);
                        }
                    } else if (!seenPrograms.test(d1)) {
                        seenPrograms.set(d1);
                        track.programs.push_back(d1);
                    }
                }
                continue;
            }

            if (status < 0x80) Fail(Where(eventStart) + " starts with data byte " + Hex(first) + " before any status byte");
            BinaryContentEvent ev;
            ev.sampleTime = delta;
            ev.deltaTime = delta;
            ev.deltaTimeFromStart = tick;
            if (status == 0xFF) {
                Need(1, p, eventStart);
                uint8_t type = *p++;
                uint32_t size;
                std::tie(size, p) = ReadQuantity(p);
                Need(size, p, eventStart);
                ev.metaData = p;
                ev.metaSize = size;
                ev.midiMetaEvent = MetaKind(type);
                switch (ev.midiMetaEvent) {
                case MetaEvent::Text_Event:
                case MetaEvent::Copyright_Notice:
                case MetaEvent::Midi_Channel_Prefix_Assignment:
                    ev.parameter1 = static_cast<uint8_t>(std::min<uint32_t>(size, 0xFF));
                    break;
                case MetaEvent::Sequence_Or_Track_Name:
                    ev.parameter1 = static_cast<uint8_t>(std::min<uint32_t>(size, 0xFF));
                    trackName = p;
                    trackNameSize = size;
                    break;
                case MetaEvent::Lyric_Text:
                    lyric = p;
                    lyricSize = size;
                    break;
                case MetaEvent::Marker_Text:
                    marker = p;
                    markerSize = size;
                    break;
                default: break;
                }
                if (ev.midiMetaEvent == MetaEvent::Midi_Channel_Prefix_Assignment && size < 1)
                    Fail(Where(eventStart) + ": channel prefix event has no channel byte");
                if (ev.midiMetaEvent == MetaEvent::Tempo && size < 3)
                    Fail(Where(eventStart) + ": tempo event is shorter than three bytes");
                p += size;
            } else if (status == 0xF0 || status == 0xF7) {
                uint32_t size;
                std::tie(size, p) = ReadQuantity(p);
                Need(size, p, eventStart);
                p += size;
            } else {
                // System common and real-time messages have no place in a file, but their
                // lengths are fixed, so they can be stepped over like system-exclusive data.
                int length = SystemMessageLength(status);
                if (length < 0) Fail(Where(eventStart) + " has undefined status byte " + Hex(status));
                Need(static_cast<uint32_t>(length), p, eventStart);
                p += length;
            }
            events.push_back(ev);
        }

        track.notesPlayed = notesPlayed;
        track.totalTime = tick;  // the sum of the delta times, which is what sampleTime holds
        if (trackName) track.trackName = BinaryContentHelper::DecodeUtf8({trackName, trackNameSize});
        if (lyric) track.lyricText = BinaryContentHelper::DecodeUtf8({lyric, lyricSize});
        if (marker) track.markerText = BinaryContentHelper::DecodeUtf8({marker, markerSize});
    }

private:
    // A quantity at p, and the position after it. The position goes in and out by value, so
    // that the caller's stays in a register.
    std::pair<uint32_t, const uint8_t*> ReadQuantity(const uint8_t* p) const {
        if (p < _end && !(*p & 0x80)) return {*p, p + 1};
        return ReadLongQuantity(p);
    }

    [[gnu::noinline]] std::pair<uint32_t, const uint8_t*> ReadLongQuantity(const uint8_t* p) const {
        uint32_t value = 0;
        for (int count = 1;; ++count) {
            if (p == _end) Fail(Where(p) + ": variable-length quantity runs past the end of the track data");
            uint8_t b = *p++;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return {value, p};
            if (count == 4) Fail("Invalid Var Int");
        }
    }

    void Need(uint32_t bytes, const uint8_t* p, const uint8_t* eventStart) const {
        if (static_cast<size_t>(_end - p) < bytes) [[unlikely]]
            NeedFailed(bytes, p, eventStart);
    }

    [[noreturn]] void NeedFailed(uint32_t bytes, const uint8_t* p, const uint8_t* eventStart) const {
        Fail(Where(eventStart) + " needs " + std::to_string(bytes) + " more bytes but the track data has " +
             std::to_string(_end - p));
    }

    std::string Where(const uint8_t* at) const {
        return "Event at byte " + std::to_string(at - _begin) + " of track " + std::to_string(_track);
    }

    static std::string Hex(uint8_t b) {
        static const char digits[] = "0123456789ABCDEF";
        return std::string("0x") + digits[b >> 4] + digits[b & 15];
    }

    static MetaEvent MetaKind(uint8_t type) {
        switch (type) {
        case 0x00: return MetaEvent::Sequence_Number;
        case 0x01: return MetaEvent::Text_Event;
        case 0x02: return MetaEvent::Copyright_Notice;
        case 0x03: return MetaEvent::Sequence_Or_Track_Name;
        case 0x04: return MetaEvent::Instrument_Name;
        case 0x05: return MetaEvent::Lyric_Text;
        case 0x06: return MetaEvent::Marker_Text;
        case 0x07: return MetaEvent::Cue_Point;
        case 0x20: return MetaEvent::Midi_Channel_Prefix_Assignment;
        case 0x2F: return MetaEvent::End_of_Track;
        case 0x51: return MetaEvent::Tempo;
        case 0x54: return MetaEvent::Smpte_Offset;
        case 0x58: return MetaEvent::Time_Signature;
        case 0x59: return MetaEvent::Key_Signature;
        case 0x7F: return MetaEvent::Sequencer_Specific_Event;
        default: return MetaEvent::None;
        }
    }

    static int SystemMessageLength(uint8_t status) {
        switch (status) {
        case 0xF1:
        case 0xF3: return 1;
        case 0xF2: return 2;
        case 0xF4:
        case 0xF5: return -1;
        default: return 0;  // 0xF6 and real-time 0xF8..0xFE
        }
    }

    const uint8_t* _begin;
    const uint8_t* _end;
    size_t _track;
};

}  // namespace

BinaryContentFile::BinaryContentFile(std::span<const uint8_t> byteArray) { loadStream(byteArray); }

void BinaryContentFile::loadStream(std::span<const uint8_t> stream) {
    std::vector<uint8_t> bytes(stream.begin(), stream.end());
    const uint8_t* p = bytes.data();
    const uint8_t* end = p + bytes.size();

    if (bytes.size() < 4 || std::memcmp(p, "MThd", 4) != 0) Fail("Not a valid midi file!");
    if (bytes.size() < 14) Fail("Header chunk ends before its format, track count and division");
    // The header length is not trusted: the fields are read from their fixed places and the
    // first track follows them, as the content tools write it.
    BinaryContentHeader header;
    header.setMidiFormat(ReadBig16(p + 8));
    uint16_t trackCount = ReadBig16(p + 10);
    uint16_t division = ReadBig16(p + 12);
    header.deltaTicksPerQuarterNote = division & 0x7FFF;
    header.TimeFormat = (division & 0x8000) ? BinaryContentHelper::MidiTimeFormat::FamesPerSecond
                                            : BinaryContentHelper::MidiTimeFormat::TicksPerBeat;
    p += 14;

    // The track count comes from the file; each track needs eight bytes of chunk header, so
    // that bounds what is reserved up front.
    std::vector<BinaryContentTrack> readTracks;
    readTracks.reserve(std::min<size_t>(trackCount, static_cast<size_t>(end - p) / 8));
    for (size_t t = 0; t < trackCount; ++t) {
        if (end - p < 8) {
            if (end - p >= 4 && std::memcmp(p, "MTrk", 4) != 0) Fail("Invalid track!");
            Fail("Data end before the chunk header of track " + std::to_string(t) + " of " + std::to_string(trackCount));
        }
        if (std::memcmp(p, "MTrk", 4) != 0) Fail("Invalid track!");
        uint32_t length = ReadBig32(p + 4);
        p += 8;
        if (static_cast<size_t>(end - p) < length)
            Fail("Data end before the declared length of track " + std::to_string(t) + " (" + std::to_string(length) +
                 " bytes declared, " + std::to_string(end - p) + " present)");
        TrackParser(p, p + length, t).Parse(readTracks.emplace_back());
        p += length;
    }

    mheader = header;
    tracks = std::move(readTracks);
    combinedTrack.reset();
    _bytes = std::move(bytes);
}

void BinaryContentFile::CombineTracks() {
    if (tracks.size() < 2) return;

    BinaryContentTrack combined;
    std::bitset<256> seenPrograms, seenDrums;
    seenPrograms.set(0);
    seenDrums.set(0);
    size_t eventCount = 0;
    for (const auto& track : tracks) {
        for (uint8_t program : track.programs)
            if (!seenPrograms.test(program)) {
                seenPrograms.set(program);
                combined.programs.push_back(program);
            }
        for (uint8_t program : track.drumPrograms)
            if (!seenDrums.test(program)) {
                seenDrums.set(program);
                combined.drumPrograms.push_back(program);
            }
        combined.notesPlayed += track.notesPlayed;
        eventCount += track.midiEvents.size();
    }

    auto& out = combined.midiEvents;
    out.reserve(eventCount);
    uint64_t previous = 0, totalTime = 0;
    // Copied first and changed after: reading an event straight after a narrow store into it
    // would stall on store forwarding.
    ForEachEventInCombinedOrder([&](BinaryContentEvent& ev) {
        const uint64_t tick = ev.deltaTimeFromStart;
        const auto gap = static_cast<uint32_t>(tick - previous);
        out.push_back(ev);
        out.back().sampleTime = gap;
        ev.sampleTime = gap;
        totalTime += gap;
        previous = tick;
    });
    combined.totalTime = totalTime;
    combinedTrack = std::move(combined);
}

const BinaryContentTrack* BinaryContentFile::CombinedTrack() {
    if (!combinedTrack) CombineTracks();
    return combinedTrack ? &*combinedTrack : nullptr;
}

std::vector<BinaryContentEvent> BinaryContentFile::getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                                          BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                                          bool isRequireOriginal) const {
    std::vector<BinaryContentEvent> found;
    auto collect = [&](const BinaryContentTrack& track) {
        for (const auto& ev : track.midiEvents)
            if (ev.midiChannelEvent == eventChannelType && ev.midiMetaEvent == eventMetaType) found.push_back(ev);
    };
    if (!combinedTrack || isRequireOriginal) {
        for (const auto& track : tracks) collect(track);
    } else {
        collect(*combinedTrack);
    }
    return found;
}

}  // namespace Kestrova::Synth::BinaryContent
