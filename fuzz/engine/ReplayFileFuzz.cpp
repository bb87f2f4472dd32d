// A replay file as found on disk or attached to a bug report. The input is tried as it is, and
// again sealed with its right checksum (so the fuzzer reaches the header, frames and outcome
// behind the seal, as a tool that rewrote a file would). Either it is refused with one line
// naming it, or it is a replay that writes back to the same bytes' meaning: read again, the
// same header, frames, network answers and outcome.
#include "FuzzSupport.h"
#include "engine/replay/Checksum.h"
#include "engine/replay/ReplayFile.h"
#include <bit>

using fuzz::Check;

namespace {

void Try(std::string_view bytes) {
    auto read = engine::ReplayFile::Decode(bytes, "fuzz.replay");
    if (!read) {
        Check(read.error().rfind("fuzz.replay: ", 0) == 0);
        Check(read.error().find('\n') == std::string::npos);
        return;
    }
    auto again = engine::ReplayFile::Decode(read->Encode(), "again.replay");
    Check(again.ok());
    Check(again->header.seed == read->header.seed && again->header.host == read->header.host);
    Check(again->header.store.size() == read->header.store.size());
    Check(again->frames.size() == read->frames.size());
    for (size_t i = 0; i < read->frames.size(); ++i) {
        const auto &a = read->frames[i], &b = again->frames[i];
        Check(std::bit_cast<uint32_t>(a.frameTime) == std::bit_cast<uint32_t>(b.frameTime));
        Check(a.pointer.position == b.pointer.position && a.pointer.held == b.pointer.held &&
              a.pointer.touchCount == b.pointer.touchCount);
    }
    Check(again->answers.size() == read->answers.size());
    for (size_t i = 0; i < read->answers.size(); ++i) {
        const auto &a = read->answers[i], &b = again->answers[i];
        Check(a.request == b.request && a.frame == b.frame && a.status == b.status && a.url == b.url && a.error == b.error &&
              a.body == b.body);
    }
    Check(again->outcome == read->outcome);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Try(bytes);
    uint64_t seal = engine::Checksum::Of(bytes);
    for (int i = 0; i < 8; ++i) bytes += char((seal >> (8 * i)) & 0xff);
    Try(bytes);
    return 0;
}
