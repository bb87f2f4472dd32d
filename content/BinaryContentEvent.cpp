/*
 * Works out an event's parameter slots on demand from its kind, data bytes and meta payload. The
 * meta kind is tested first, and only None goes on to the channel kinds. Slots that a kind does
 * not use come back as an empty value.
 */
#include "content/BinaryContentEvent.h"
#include <algorithm>

namespace Kestrova::Synth::BinaryContent {

namespace {

// Sizes above 255 do not fit the byte-wide size slot; such a slot holds the size as a 32-bit
// number instead, so nothing is lost.
BinaryContentValue SizeValue(uint32_t size) {
    return size <= 0xFF ? BinaryContentValue::Byte(static_cast<uint8_t>(size)) : BinaryContentValue::UInt(size);
}

}  // namespace

// For a meta event, metaData must still point at live bytes, since the payload is read here and
// not when the file is loaded.
BinaryContentValue BinaryContentEvent::Parameter(int slot) const {
    using V = BinaryContentValue;
    std::span<const uint8_t> payload(metaData, metaSize);
    switch (midiMetaEvent) {
    // The sole case that leaves the switch; an event that is neither meta nor channel then ends in
    // the empty default below.
    case MidiMetaEvent::None: break;
    case MidiMetaEvent::Text_Event:
    case MidiMetaEvent::Copyright_Notice:
    case MidiMetaEvent::Sequence_Or_Track_Name:
        if (slot == 0) return SizeValue(metaSize);
        if (slot == 1) return V::Text(payload);
        return {};
    case MidiMetaEvent::Instrument_Name:
    case MidiMetaEvent::Lyric_Text:
    case MidiMetaEvent::Marker_Text:
    case MidiMetaEvent::Cue_Point: return slot == 0 ? V::Text(payload) : V{};
    case MidiMetaEvent::Midi_Channel_Prefix_Assignment:
        if (slot == 0) return SizeValue(metaSize);
        if (slot == 1) return V::Byte(payload[0]);  // the reader requires one data byte
        return {};
    case MidiMetaEvent::Tempo:
        if (slot == 4) return SizeValue(metaSize);
        // Three bytes, highest first: 07 A1 20 gives 500000. The reader rejects tempo events with
        // fewer.
        if (slot == 0) return V::UInt(uint32_t(payload[0]) << 16 | uint32_t(payload[1]) << 8 | payload[2]);
        return {};
    case MidiMetaEvent::Smpte_Offset:
    case MidiMetaEvent::Time_Signature:
    case MidiMetaEvent::Key_Signature:
        // The reader sets no minimum length for these kinds, so the size check keeps a short
        // payload from being read past its end; its remaining slots are empty.
        if (slot >= 0 && slot < 4 && static_cast<uint32_t>(slot) < metaSize) return V::Byte(payload[slot]);
        return {};
    case MidiMetaEvent::Sequencer_Specific_Event:
        if (slot == 4) return SizeValue(metaSize);
        if (slot == 0) return V::Bytes(payload);
        return {};
    default: return {};
    }

    switch (midiChannelEvent) {
    case MidiChannelEvent::Note_On:
    case MidiChannelEvent::Note_Off:
    case MidiChannelEvent::Controller:
        if (slot == 0) return V::Byte(channel);
        if (slot == 1) return V::Byte(parameter1);
        if (slot == 2) return V::Byte(parameter2);
        return {};
    case MidiChannelEvent::Program_Change:
        if (slot == 0) return V::Byte(channel);
        if (slot == 1) return V::Byte(parameter1);
        return {};
    case MidiChannelEvent::Note_Aftertouch:
    case MidiChannelEvent::Channel_Aftertouch: return slot == 0 ? V::Byte(channel) : V{};
    case MidiChannelEvent::Pitch_Bend:
        if (slot == 0) return V::Byte(channel);
        // Joins two 7-bit halves, low one first, and scales around the centre 8192: bytes 0 and 64
        // give 0.0, 0 and 0 give -1.0, and 127 and 127 give 8191/8192, just under 1.
        if (slot == 1) return V::Double(((parameter2 * 128.0 + parameter1) - 8192.0) / 8192.0);
        return {};
    default: return {};
    }
}

std::array<BinaryContentValue, 5> BinaryContentEvent::Parameters() const {
    return {Parameter(0), Parameter(1), Parameter(2), Parameter(3), Parameter(4)};
}

}  // namespace Kestrova::Synth::BinaryContent
