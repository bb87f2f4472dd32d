#pragma once
#include <stdexcept>
#include <string>

namespace Kestrova::Synth::BinaryContent {

// A MIDI file that could not be read. what() is always "Midi Failed to Load!"; Cause() names
// what was wrong with the data.
class BinaryContentLoadError : public std::runtime_error {
public:
    explicit BinaryContentLoadError(std::string cause) : std::runtime_error("Midi Failed to Load!"), _cause(std::move(cause)) {}

    const std::string& Cause() const { return _cause; }
    std::string FullMessage() const { return std::string(what()) + " " + _cause; }

private:
    std::string _cause;
};

}  // namespace Kestrova::Synth::BinaryContent
