#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

// Builds Standard MIDI File bytes for tests: a header and one chunk per track, each given as
// its raw event bytes so that a test shows exactly what the reader sees.
namespace MidiBytes {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    Bytes b{'M', 'T', 'h', 'd'};
    Put32(b, 6);
    Put16(b, format);
    Put16(b, tracks);
    Put16(b, division);
    return b;
}

inline Bytes Chunk(const Bytes& events) {
    Bytes b{'M', 'T', 'r', 'k'};
    Put32(b, static_cast<uint32_t>(events.size()));
    b.insert(b.end(), events.begin(), events.end());
    return b;
}

inline Bytes File(uint16_t format, uint16_t division, std::initializer_list<Bytes> tracks) {
    Bytes b = Header(format, static_cast<uint16_t>(tracks.size()), division);
    for (const auto& t : tracks) {
        Bytes c = Chunk(t);
        b.insert(b.end(), c.begin(), c.end());
    }
    return b;
}

// A variable-length quantity.
inline Bytes Quantity(uint32_t v) {
    Bytes b{static_cast<uint8_t>(v & 0x7F)};
    while (v >>= 7) b.insert(b.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
    return b;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// Delta time, then a note-on (or off) of `channel`.
inline Bytes NoteOn(uint32_t delta, uint8_t note, uint8_t velocity = 100, uint8_t channel = 0) {
    return Cat({Quantity(delta), {static_cast<uint8_t>(0x90 | channel), note, velocity}});
}
inline Bytes NoteOff(uint32_t delta, uint8_t note, uint8_t channel = 0) {
    return Cat({Quantity(delta), {static_cast<uint8_t>(0x80 | channel), note, 0}});
}
inline Bytes Tempo(uint32_t delta, uint32_t mpqn) {
    return Cat(
        {Quantity(delta),
         {0xFF, 0x51, 0x03, static_cast<uint8_t>(mpqn >> 16), static_cast<uint8_t>(mpqn >> 8), static_cast<uint8_t>(mpqn)}});
}
inline Bytes EndOfTrack(uint32_t delta = 0) { return Cat({Quantity(delta), {0xFF, 0x2F, 0x00}}); }

}  // namespace MidiBytes
