#pragma once
#include "content/BinaryContentEvent.h"
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrova::Synth::BinaryContent {

class BinaryContentTrack {
public:
    uint32_t notesPlayed = 0;              // note-on status events, velocity 0 included
    uint64_t totalTime = 0;                // sum of the events' sampleTime
    std::vector<uint8_t> programs{0};      // distinct programs off channel 9, first-seen order
    std::vector<uint8_t> drumPrograms{0};  // the same for channel 9
    std::vector<BinaryContentEvent> midiEvents;
    std::string trackName;
    std::string lyricText;
    std::string markerText;
};

}  // namespace Kestrova::Synth::BinaryContent
