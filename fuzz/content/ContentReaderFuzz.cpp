// Any bytes either load or fail with BinaryContentLoadError; a loaded file's events, slots and
// combined track hold together, and combining twice gives the same order.
#include "content/BinaryContentFile.h"
#include "engine/core/Log.h"
#include <cstdlib>

using namespace Kestrova::Synth::BinaryContent;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        // Only the load error is caught below; another exception type escapes and ends the run.
        BinaryContentFile file({data, size});
        size_t events = 0;
        for (const auto& track : file.tracks) {
            uint64_t tick = 0;
            for (const auto& e : track.midiEvents) {
                tick += e.deltaTime;
                Check(e.deltaTimeFromStart == tick);
                for (const auto& slot : e.Parameters()) {
                    // The text is discarded: the call is there to run the conversion on whatever
                    // bytes the slot holds.
                    if (slot.kind == BinaryContentValue::Kind::Text) (void)slot.AsText();
                }
            }
            events += track.midiEvents.size();
        }
        file.CombineTracks();
        // With fewer than two tracks there is nothing to merge, and no combined track may appear.
        if (file.tracks.size() < 2) {
            Check(!file.combinedTrack);
            return 0;
        }
        const auto& combined = file.combinedTrack->midiEvents;
        Check(combined.size() == events);
        uint64_t previous = 0;
        for (const auto& e : combined) {
            Check(e.deltaTimeFromStart >= previous);
            // After merging, sampleTime is the gap to the preceding merged event: ticks 0, 10, 10,
            // 25 give 0, 10, 0, 15.
            Check(e.sampleTime == e.deltaTimeFromStart - previous);
            previous = e.deltaTimeFromStart;
        }
        // The ticks are copied out before the second merge, since `combined` refers to the track
        // that merge works on again.
        std::vector<uint64_t> first;
        for (const auto& e : combined) first.push_back(e.deltaTimeFromStart);
        file.CombineTracks();
        Check(file.combinedTrack->midiEvents.size() == first.size());
        for (size_t i = 0; i < first.size(); ++i) Check(file.combinedTrack->midiEvents[i].deltaTimeFromStart == first[i]);
    } catch (const BinaryContentLoadError& e) {
        // A refused file must also say why.
        Check(!e.Cause().empty());
    }
    return 0;
}
