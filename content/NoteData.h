#pragma once
#include "content/NoteDataType.h"

namespace Kestrova::Data {

// One generated note.
struct NoteData {
    float timeAppear = 0;  // seconds from the start of the song to the note's start
    int nodeID = 0;        // MIDI note number
    float duration = 0;    // seconds for a long note, 0 for a short one
    int stringIndex = 0;   // lane: note number mod 12
    int noteOrder = 0;     // position in the generated list
    NoteDataType type = NoteDataType::Single;
    bool isSlash = false;
    bool isShake = false;
};

}  // namespace Kestrova::Data
