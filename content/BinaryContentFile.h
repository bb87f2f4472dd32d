#pragma once
#include "content/BinaryContentHeader.h"
#include "content/BinaryContentLoadError.h"
#include "content/BinaryContentTrack.h"
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Kestrova::Synth::BinaryContent {

// A Standard MIDI File read from memory: its header, one event list per track and, once
// combined, one event list of all tracks in time order. The file keeps its own copy of the
// bytes (meta payloads point into it), so it can be moved but not copied.
class BinaryContentFile {
public:
    uint32_t BPM = 120;
    uint32_t MPQN = 500000;
    BinaryContentHeader mheader;
    std::vector<BinaryContentTrack> tracks;
    std::optional<BinaryContentTrack> combinedTrack;

    // Throws BinaryContentLoadError when the bytes are not a readable MIDI file; no partly
    // read file is ever handed out.
    explicit BinaryContentFile(std::span<const uint8_t> byteArray);
    BinaryContentFile(BinaryContentFile&&) noexcept = default;
    BinaryContentFile& operator=(BinaryContentFile&&) noexcept = default;
    BinaryContentFile(const BinaryContentFile&) = delete;
    BinaryContentFile& operator=(const BinaryContentFile&) = delete;

    // Reads a whole file, replacing the header and tracks; the combined track is cleared.
    // On failure the object is left as it was.
    void loadStream(std::span<const uint8_t> stream);

    // Merges the tracks into combinedTrack by absolute tick, earlier tracks first at equal
    // ticks. Does nothing with fewer than two tracks. Repeating it gives the same result.
    void CombineTracks();
    // The combined track, combining first when needed; null with fewer than two tracks.
    const BinaryContentTrack* CombinedTrack();

    uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
    // Also sets BPM; a tempo of 0 has no BPM and leaves it 0.
    void MicroSecondsPerQuarterNote(uint32_t value) {
        MPQN = value;
        BPM = value ? 60000000u / value : 0;
    }
    const BinaryContentHeader& MidiHeader() const { return mheader; }

    // Events of the given kinds, from the tracks in file order when nothing is combined or
    // isRequireOriginal is set, otherwise from the combined track.
    std::vector<BinaryContentEvent> getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                           BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                           bool isRequireOriginal) const;

private:
    std::vector<uint8_t> _bytes;
};

}  // namespace Kestrova::Synth::BinaryContent
