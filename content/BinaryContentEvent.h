#pragma once
#include "content/BinaryContentHelper.h"
#include "content/BinaryContentValue.h"
#include <array>
#include <cstdint>

namespace Kestrova::Synth::BinaryContent {

// One event of a track. The five parameter slots are not stored: they follow from the kind,
// the data bytes and the meta payload, so they are worked out when asked for. That keeps an
// event at 32 bytes, and the bytes written per event are what bounds the reading speed.
struct BinaryContentEvent {
    using MidiChannelEvent = BinaryContentHelper::MidiChannelEvent;
    using MidiMetaEvent = BinaryContentHelper::MidiMetaEvent;

    uint32_t sampleTime = 0;            // ticks since the previous event; rewritten by combining
    uint32_t deltaTime = 0;             // ticks since the previous event of the track, as read
    uint64_t deltaTimeFromStart = 0;    // ticks since the start of the track
    const uint8_t* metaData = nullptr;  // a meta event's payload, inside the file's bytes
    uint32_t metaSize : 28 = 0;         // its declared size (a quantity has at most 28 bits)
    uint32_t channel : 4 = 0;           // channel 0-15 of a channel event
    MidiMetaEvent midiMetaEvent = MidiMetaEvent::None;
    MidiChannelEvent midiChannelEvent = MidiChannelEvent::None;
    uint8_t parameter1 = 0;
    uint8_t parameter2 = 0;

    bool isChannelEvent() const { return midiMetaEvent == MidiMetaEvent::None; }

    // Slot 0 to 4; an index outside that range is empty.
    BinaryContentValue Parameter(int slot) const;
    std::array<BinaryContentValue, 5> Parameters() const;
};
static_assert(sizeof(BinaryContentEvent) == 32);

}  // namespace Kestrova::Synth::BinaryContent
