#pragma once
#include <cstdint>

namespace Kestrova::Data {

// The generator makes Single and Multi notes only.
enum class NoteDataType : uint8_t { Single = 0, Multi = 1, Slash = 2, Shake = 3 };

}  // namespace Kestrova::Data
