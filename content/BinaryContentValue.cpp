/*
 * Decodes a text slot's bytes anew on each call, so callers own the string.
 */
#include "content/BinaryContentValue.h"
#include "content/BinaryContentHelper.h"

namespace Kestrova::Synth::BinaryContent {

std::string BinaryContentValue::AsText() const {
    return kind == Kind::Text ? BinaryContentHelper::DecodeUtf8(bytes) : std::string();
}

}  // namespace Kestrova::Synth::BinaryContent
