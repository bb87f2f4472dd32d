#pragma once
#include "content/BinaryContentHelper.h"

namespace Kestrova::Synth::BinaryContent {

class BinaryContentHeader {
public:
    int deltaTicksPerQuarterNote = 0;  // low 15 bits of the division field
    BinaryContentHelper::MidiFormat MidiFormat = BinaryContentHelper::MidiFormat::SingleTrack;
    BinaryContentHelper::MidiTimeFormat TimeFormat = BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

    // Keeps the format only when it is one the file format defines (0, 1 or 2).
    void setMidiFormat(int format) {
        if (format >= 0 && format <= 2) MidiFormat = static_cast<BinaryContentHelper::MidiFormat>(format);
    }
};

}  // namespace Kestrova::Synth::BinaryContent
