/*
 * Turns the bytes of a WAV or Ogg Vorbis file into interleaved float samples. Read looks for the
 * .wav and then the .ogg file and hands the bytes to Decode, which picks a decoder by the leading
 * bytes rather than the extension. Each decoder returns nullptr for input it does not take, and
 * Read turns a final nullptr into a Failure that names the file.
 */
#include "engine/presentation/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/OutsideFile.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int stb_vorbis_decode_memory(const unsigned char* mem, int len, int* channels, int* sample_rate, short** output);

namespace engine {

namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// RIFF/WAVE with a "fmt " and a "data" chunk; every length is checked against the buffer.
std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return nullptr;
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        uint32_t size = U32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        size_t avail = b.size() - (pos + 8);
        // Chunks may come in either order, since the data is only converted once the walk is over.
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return nullptr;
            format = U16(body);
            channels = U16(body + 2);
            rate = int(U32(body + 4));
            bits = U16(body + 14);
            // The extensible header stores the real format code in the first two bytes of its
            // sub-format field, at offset 24.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);  // extensible
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            data = body;
            dataSize = size < avail ? size : avail;  // a truncated file keeps what it has
        }
        if (size > avail) break;
        // Chunks are padded to an even length and the pad byte is not part of size: a chunk of 5
        // bytes moves pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!data || channels <= 0 || channels > 16 || rate <= 0) return nullptr;
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) return nullptr;
    size_t bytesPerSample = size_t(bits / 8);
    // Rounds down to whole frames, dropping a partial one at the end: 10 bytes of 16-bit stereo
    // give 5 samples, then 2 frames, so count is 4.
    size_t count = dataSize / bytesPerSample / size_t(channels) * size_t(channels);
    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->frequency = rate;
    clip->samples = int64_t(count / size_t(channels));
    clip->data.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        float v = 0;
        if (flt) {
            uint32_t u = U32(p);
            std::memcpy(&v, &u, 4);
            // Float data may hold anything; a sound source takes only -1..1.
            v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 about
            // 0.992.
            v = (float(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(U16(p))) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word so that the shift back down extends the
            // sign: 00 00 80 becomes 0x80000000, then -8388608, which scales to -1.
            int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            v = float(s) / 8388608.0f;
        } else {
            v = float(int32_t(U32(p))) / 2147483648.0f;
        }
        clip->data[i] = v;
    }
    return clip;
}

std::shared_ptr<AudioClip> DecodeOgg(const std::vector<uint8_t>& b) {
    // The decoder takes its length as an int, so larger buffers are turned away before the cast.
    if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0 || b.size() > size_t(INT_MAX)) return nullptr;
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_memory(b.data(), int(b.size()), &channels, &rate, &out);
    if (frames < 0 || !out || channels <= 0 || rate <= 0) {
        std::free(out);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->frequency = rate;
    clip->samples = frames;
    // frames counts samples per channel, while out holds frames * channels interleaved shorts.
    clip->data.resize(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < clip->data.size(); ++i) clip->data[i] = float(out[i]) / 32768.0f;
    std::free(out);
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& bytes) {
    if (auto c = DecodeWav(bytes)) return c;
    return DecodeOgg(bytes);
}

Result<std::shared_ptr<AudioClip>> AssetFile<AudioClip>::Read(const std::string& name) {
    const std::string base = Assets::Path("audio/" + name);
    for (const char* ext : {".wav", ".ogg"}) {
        auto file = OutsideFile::Read(base + ext, kMaxAssetBytes);
        // Only a missing file moves on to the next extension; any other read failure, or a .wav
        // that does not decode, ends the search even if an .ogg exists.
        if (file.missing()) continue;
        if (!file) return file.failure();
        auto clip = AudioClip::Decode(std::vector<uint8_t>(file->begin(), file->end()));
        if (!clip) return Failure{base + ext + ": not a sound of WAV (PCM 8, 16, 24 or 32 bit, float 32 bit) or Ogg Vorbis"};
        return clip;
    }
    return Failure{base + ".wav, " + base + ".ogg: no such file", true};
}

}  // namespace engine
