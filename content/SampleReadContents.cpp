/*
 * Fetches the sample content file, turns it into notes and logs them as a table. Load starts a
 * routine that waits for the request and hands the bytes to LoadContent, which runs the decryption
 * and note generation and logs either the notes or the error. LoadFile stands apart from that path
 * and reads a file straight from disk.
 */
#include "content/SampleReadContents.h"
#include "content/NoteGeneration.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Application.h"
#include "services/utils/Development.h"
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Kestrova::Data {

namespace {

// to_chars writes the shortest text that reads back as the same float and adds no terminator, so
// the string is built from the end pointer it returns.
std::string FloatText(float v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

void SampleReadContents::Load() {
    std::string path = engine::Application::streamingAssetsPath() + "/" + fileName;
    Development::Log("Load Content In:" + path, 3);
    StartRoutine(Fetch(path));
}

// The path is taken by value so that the coroutine frame owns a copy; Load's local string is gone
// once Load returns.
engine::Routine SampleReadContents::Fetch(std::string path) {
    engine::HttpRequest request = engine::HttpRequest::Get(path);
    co_await request;
    // A failed request has no content (or an error page) in its bytes; decrypting that would
    // only hide the real problem behind a padding error.
    if (!request.error().empty()) {
        engine::Log::Error("Error:" + request.error());
        co_return;
    }
    engine::Log::Warning("Size Of File:" + std::to_string(request.bytes().size()));
    LoadContent(request.bytes());
}

void SampleReadContents::LoadContent(std::span<const uint8_t> data) {
    NoteGeneration::LoadFileContent(
        data, Difficulty::Advanced,
        [](const std::vector<NoteData>& notes) {
            engine::Log::Warning("Here is the result of Content Tool");
            engine::Log::Warning("Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  "
                                 "<stingIndex>: line index (max=5 line)");
            std::string text = "ID\tIndex\t TimeAppear:";
            for (const auto& note : notes)
                text += "\n" + std::to_string(note.noteOrder) + "\t" + std::to_string(note.stringIndex) + "\t" +
                        FloatText(note.timeAppear);
            engine::Log::Warning(text);
        },
        [](const std::string& message) { engine::Log::Error("Error:" + message); });
}

std::optional<std::vector<uint8_t>> SampleReadContents::LoadFile(const std::string& filePath) {
    std::error_code ec;
    // With the error_code overload a missing or unreadable path gives false instead of an
    // exception.
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) return std::nullopt;
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return std::nullopt;
    // The stream buffer iterator skips no whitespace, so binary bytes arrive unchanged. An empty
    // file gives an empty vector, not nullopt.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void SampleReadContents::Fields(engine::FieldVisitor& f) {
    f.Type("SampleReadContents");
    f.Method("Load", [this] { Load(); });
}

}  // namespace Kestrova::Data
