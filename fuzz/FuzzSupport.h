#pragma once
// What every target needs: a check that stops the run where a property breaks, and a scratch
// folder of the process for the readers that take files.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include "engine/core/Assets.h"
#include <unistd.h>

namespace fuzz {

inline void Check(bool ok) {
    if (!ok) std::abort();
}

// Under /dev/shm when there is one: the readers write and read files on every run.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto d = base / ("tennis-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// A copy of the designer data in the scratch folder, made the asset folder, so a target can
// write the file it reads beside the real scenes, templates and materials they name.
inline void UseScratchAssets() {
    const std::string copy = ScratchDir() + "/assets";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(engine::Assets::Root(), copy, std::filesystem::copy_options::recursive);
    engine::Assets::SetRoot(copy);
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
