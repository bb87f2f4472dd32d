/*
 * Turns enumeration values into printable names and decodes two byte formats, variable-length
 * numbers and UTF-8 text. The functions share no state, so they can be called in any order. Bad
 * input is handled in two ways: a malformed number throws, while malformed text is patched and
 * decoding goes on.
 */
#include "content/BinaryContentHelper.h"
#include "content/BinaryContentLoadError.h"

namespace Kestrova::Synth::BinaryContent {

const char* BinaryContentHelper::Name(MidiTimeFormat value) {
    return value == MidiTimeFormat::FamesPerSecond ? "FamesPerSecond" : "TicksPerBeat";
}

const char* BinaryContentHelper::Name(MidiFormat value) {
    switch (value) {
    case MidiFormat::SingleTrack: return "SingleTrack";
    case MidiFormat::MultiTrack: return "MultiTrack";
    case MidiFormat::MultiSong: return "MultiSong";
    }
    return "SingleTrack";
}

const char* BinaryContentHelper::Name(MidiChannelEvent value) {
    static const char* const names[] = {"None",       "Note_On",        "Note_Off",           "Note_Aftertouch",
                                        "Controller", "Program_Change", "Channel_Aftertouch", "Pitch_Bend",
                                        "Unknown"};
    // The value is the index, so the table must keep the enumeration's order; a value past its end
    // gives "Unknown".
    auto i = static_cast<size_t>(value);
    return i < std::size(names) ? names[i] : "Unknown";
}

const char* BinaryContentHelper::Name(MidiMetaEvent value) {
    static const char* const names[] = {"None",
                                        "Sequence_Number",
                                        "Text_Event",
                                        "Copyright_Notice",
                                        "Sequence_Or_Track_Name",
                                        "Instrument_Name",
                                        "Lyric_Text",
                                        "Marker_Text",
                                        "Cue_Point",
                                        "Midi_Channel_Prefix_Assignment",
                                        "End_of_Track",
                                        "Tempo",
                                        "Smpte_Offset",
                                        "Time_Signature",
                                        "Key_Signature",
                                        "Sequencer_Specific_Event",
                                        "Unknown"};
    auto i = static_cast<size_t>(value);
    return i < std::size(names) ? names[i] : "Unknown";
}

uint32_t BinaryContentHelper::ReadDeltaTime(std::span<const uint8_t> data, int currentIndex, uint16_t& numOfBytes) {
    numOfBytes = 0;
    uint32_t value = 0;
    // A negative index starts at the end of the data, so the check below throws instead of reading
    // out of bounds.
    for (size_t i = currentIndex < 0 ? data.size() : static_cast<size_t>(currentIndex);; ++i) {
        if (i >= data.size()) throw BinaryContentLoadError("Variable-length quantity runs past the end of the data");
        uint8_t b = data[i];
        // Seven bits per byte, high group first: 0x81 0x48 gives 1, then 128 + 72 = 200, with
        // numOfBytes 2.
        value = (value << 7) | (b & 0x7F);
        ++numOfBytes;
        if (!(b & 0x80)) return value;
        // Tested after the return, so a fourth byte may still end the quantity; the largest result
        // is 0x0FFFFFFF.
        if (numOfBytes == 4) throw BinaryContentLoadError("Invalid Var Int");
    }
}

std::string BinaryContentHelper::DecodeUtf8(std::span<const uint8_t> bytes) {
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0, n = bytes.size();
    while (i < n) {
        uint8_t b = bytes[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte (Unicode table 3-7).
        size_t len = 0;
        // Narrowed for four lead bytes: 0xE0 and 0xF0 raise the minimum to refuse overlong forms,
        // 0xED lowers the maximum to refuse surrogates, 0xF4 to refuse code points above U+10FFFF.
        uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b == 0xE0) {
            len = 3;
            lo = 0xA0;
        } else if (b >= 0xE1 && b <= 0xEC) len = 3;
        else if (b == 0xED) {
            len = 3;
            hi = 0x9F;
        } else if (b >= 0xEE && b <= 0xEF) len = 3;
        else if (b == 0xF0) {
            len = 4;
            lo = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) len = 4;
        else if (b == 0xF4) {
            len = 4;
            hi = 0x8F;
        }
        // Stray continuation bytes, 0xC0, 0xC1 and 0xF5 upward cannot start a sequence and are
        // replaced one by one.
        if (len == 0) {
            out += replacement;
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j < len && i + j < n; ++j) {
            uint8_t c = bytes[i + j];
            uint8_t min = j == 1 ? lo : 0x80, max = j == 1 ? hi : 0xBF;
            if (c < min || c > max) break;
        }
        if (j == len) out.append(reinterpret_cast<const char*>(bytes.data() + i), len);
        else out += replacement;
        // The byte that broke the sequence is not skipped but read as a new start: E2 82 41 gives
        // one U+FFFD, then "A". As j is at least 1, the loop always advances.
        i += j;
    }
    return out;
}

}  // namespace Kestrova::Synth::BinaryContent
