#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Kestrova::Synth::BinaryContent {

// Enumerations and small decoding helpers shared by the MIDI content reader. The enumeration
// names and values are part of the content tools' interface (the JSON dump prints the names).
class BinaryContentHelper {
public:
    enum class MidiTimeFormat : uint8_t { TicksPerBeat = 0, FamesPerSecond = 1 };
    enum class MidiFormat : uint8_t { SingleTrack = 0, MultiTrack = 1, MultiSong = 2 };
    enum class MidiChannelEvent : uint8_t {
        None = 0,
        Note_On = 1,
        Note_Off = 2,
        Note_Aftertouch = 3,
        Controller = 4,
        Program_Change = 5,
        Channel_Aftertouch = 6,
        Pitch_Bend = 7,
        Unknown = 8
    };
    enum class MidiMetaEvent : uint8_t {
        None = 0,
        Sequence_Number = 1,
        Text_Event = 2,
        Copyright_Notice = 3,
        Sequence_Or_Track_Name = 4,
        Instrument_Name = 5,
        Lyric_Text = 6,
        Marker_Text = 7,
        Cue_Point = 8,
        Midi_Channel_Prefix_Assignment = 9,
        End_of_Track = 10,
        Tempo = 11,
        Smpte_Offset = 12,
        Time_Signature = 13,
        Key_Signature = 14,
        Sequencer_Specific_Event = 15,
        Unknown = 16
    };

    static const char* Name(MidiTimeFormat value);
    static const char* Name(MidiFormat value);
    static const char* Name(MidiChannelEvent value);
    static const char* Name(MidiMetaEvent value);

    // One variable-length quantity starting at currentIndex; numOfBytes gets its length.
    // Throws BinaryContentLoadError ("Invalid Var Int") after four continuation bytes, or when
    // the quantity runs past the data.
    static uint32_t ReadDeltaTime(std::span<const uint8_t> data, int currentIndex, uint16_t& numOfBytes);

    static int GetChannel(uint8_t statusbyte) { return statusbyte & 0x0F; }

    // UTF-8 text with every ill-formed sequence replaced by U+FFFD, one per maximal invalid
    // subpart, so that the result is always valid UTF-8 and agrees with other decoders.
    static std::string DecodeUtf8(std::span<const uint8_t> bytes);
};

}  // namespace Kestrova::Synth::BinaryContent
