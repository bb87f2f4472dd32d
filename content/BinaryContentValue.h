#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace Kestrova::Synth::BinaryContent {

// One parameter slot of an event: empty, or one byte, unsigned 32-bit number, double, text or
// byte array. Text and byte arrays view the bytes of the file that read the event.
struct BinaryContentValue {
    enum class Kind : uint8_t { Empty, Byte, UInt, Double, Text, Bytes };

    Kind kind = Kind::Empty;
    uint32_t number = 0;             // Byte and UInt
    double real = 0;                 // Double
    std::span<const uint8_t> bytes;  // Text (undecoded) and Bytes

    static BinaryContentValue Byte(uint8_t v) { return {Kind::Byte, v, 0, {}}; }
    static BinaryContentValue UInt(uint32_t v) { return {Kind::UInt, v, 0, {}}; }
    static BinaryContentValue Double(double v) { return {Kind::Double, 0, v, {}}; }
    static BinaryContentValue Text(std::span<const uint8_t> v) { return {Kind::Text, 0, 0, v}; }
    static BinaryContentValue Bytes(std::span<const uint8_t> v) { return {Kind::Bytes, 0, 0, v}; }

    bool HasValue() const { return kind != Kind::Empty; }
    // The text decoded as UTF-8; empty for other kinds.
    std::string AsText() const;
};

}  // namespace Kestrova::Synth::BinaryContent
