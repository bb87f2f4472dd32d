#pragma once
#include <cstdint>

namespace Kestrova::Data {

// Each difficulty is a band of note numbers in the same chart; NUM_TYPE counts them.
enum class Difficulty : uint8_t { SuperEasy = 0, Easy = 1, Normal = 2, Advanced = 3, SuperHard = 4, NUM_TYPE = 5 };

}  // namespace Kestrova::Data
