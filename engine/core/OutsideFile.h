#pragma once
#include "engine/core/Result.h"
#include <cstddef>
#include <string>

namespace engine {

// Reads a file that comes from outside the program (a command line, the data folder, a
// settings path) with its size bounded where it enters, so a device or an endless pipe cannot
// hold the reader. The error names the file and the cause, never the content.
class OutsideFile {
public:
    // Limits for the kinds of file the program reads; the error states the one that applied.
    static constexpr size_t kMaxSettingsBytes = 1u << 20;  // settings and configuration documents
    static constexpr size_t kMaxContentBytes = 64u << 20;  // MIDI and content files
    static constexpr size_t kMaxRecordBytes = 256u << 20;  // the stand-ins' record files

    // The whole file, or the reason: missing (`missing()`), a directory, not a regular file (a FIFO, a
    // device), unreadable, empty (unless `allowEmpty`), or larger than `maxBytes`.
    static Result<std::string> Read(const std::string& path, size_t maxBytes, bool allowEmpty = false);
    // Whether `path` can be written: its folder exists and it is not a directory.
    static Result<void> CheckWritable(const std::string& path);
};

}  // namespace engine
