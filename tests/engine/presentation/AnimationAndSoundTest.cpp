/*
 * Exercises the animation, sound, particle and WAV decoding classes without real output, checking
 * only the state they report. The component tests each build a Harness, add components to entities
 * and move time on with Frame or Step, so their checks depend on the order of calls and on the
 * time passed so far. The decoder tests need no runtime: the Wav helper assembles a file in memory
 * and AudioClip::Decode must return either a clip with the expected layout or a null pointer.
 */
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/AudioClip.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include <gtest/gtest.h>

using namespace engine;
using Kind = AnimationEvent::Kind;

TEST(AnimationController, RecordsEveryCallInOrderAndKeepsParameters) {
    engine::testing::Harness h;
    auto& anim = h.runtime.CreateEntity("Crowd").AddComponent<AnimationController>();
    anim.SetInteger("Type", 3);
    anim.SetFloat("CheeringType", 0.5f);
    anim.SetTrigger("Cheer");
    anim.SetBool("Show", true);
    anim.SetTrigger("Cheer");
    // "Hit" was never set, yet the reset is still recorded, which makes it the sixth entry, at
    // index 5.
    anim.ResetTrigger("Hit");

    ASSERT_EQ(anim.history().size(), 6u);
    EXPECT_EQ(anim.history()[2].kind, Kind::Trigger);
    EXPECT_EQ(anim.history()[2].name, "Cheer");
    EXPECT_EQ(anim.history()[1].value, 0.5f);
    EXPECT_EQ(anim.history()[5].kind, Kind::ResetTrigger);
    EXPECT_EQ(anim.TriggerCount("Cheer"), 2);
    EXPECT_EQ(anim.TriggerCount("Sad"), 0);
    EXPECT_EQ(anim.GetInteger("Type"), 3);
    EXPECT_EQ(anim.GetFloat("CheeringType"), 0.5f);
    EXPECT_TRUE(anim.GetBool("Show"));
    EXPECT_FALSE(anim.GetBool("Never set"));
    EXPECT_EQ(anim.GetInteger("Never set"), 0);

    // A set trigger waits for the state machine; consuming or resetting clears it.
    EXPECT_TRUE(anim.IsTriggerPending("Cheer"));
    // Two SetTrigger calls left one pending trigger, not a count of two, so the first consume
    // succeeds and the second finds nothing.
    EXPECT_TRUE(anim.ConsumeTrigger("Cheer"));
    EXPECT_FALSE(anim.ConsumeTrigger("Cheer"));
    anim.SetTrigger("Grow");
    anim.ResetTrigger("Grow");
    EXPECT_FALSE(anim.IsTriggerPending("Grow"));
    // TriggerCount is answered from the history and drops to 0 here, while the parameter values
    // are kept apart from it.
    anim.ClearHistory();
    EXPECT_EQ(anim.TriggerCount("Cheer"), 0);
    EXPECT_EQ(anim.GetInteger("Type"), 3);  // clearing the record keeps the state
}

TEST(AudioSource, PlaysForTheClipLengthOverPitchInRealTime) {
    engine::testing::Harness h;
    auto& e = h.runtime.CreateEntity("Speaker");
    auto& withClip = e.AddComponent<AudioSource>();
    withClip.clip = std::make_shared<AudioClip>();
    withClip.clip->frequency = 1000;
    withClip.clip->samples = 500;  // 0.5 s
    withClip.pitch = 2;            // twice as fast: 0.25 s
    auto& blip = e.AddComponent<AudioSource>();
    auto& timed = e.AddComponent<AudioSource>();
    timed.duration = 0.1f;
    auto& looping = e.AddComponent<AudioSource>();
    looping.duration = 0.1f;
    looping.loop = true;

    EXPECT_FALSE(withClip.isPlaying());
    for (AudioSource* s : {&withClip, &blip, &timed, &looping}) s->Play();
    EXPECT_TRUE(withClip.isPlaying() && blip.isPlaying() && timed.isPlaying() && looping.isPlaying());
    h.Frame();
    EXPECT_FALSE(blip.isPlaying());  // no length known: one frame
    // One frame plus 0.15 s has passed: beyond the 0.1 s of timed, but short of the 0.25 s of
    // withClip. The next 0.15 s brings the total above 0.3 s and ends withClip too, while looping
    // outlasts its 0.1 s several times over.
    h.Step(0.15f);
    EXPECT_TRUE(withClip.isPlaying());
    EXPECT_FALSE(timed.isPlaying());
    h.Step(0.15f);
    EXPECT_FALSE(withClip.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
    looping.Stop();
    EXPECT_FALSE(looping.isPlaying());

    // Game time standing still does not hold a sound.
    Time::SetTimeScale(0);
    // Replaying a finished source starts its 0.1 s afresh, so this is the second play that
    // playCount reports below.
    timed.Play();
    h.Step(0.2f);
    EXPECT_FALSE(timed.isPlaying());
    // The time scale is static state outside the harness object, so it is put back to 1.
    Time::SetTimeScale(1);
    EXPECT_EQ(timed.playCount(), 2);
    EXPECT_EQ(withClip.pitchAtLastPlay(), 2.0f);
}

TEST(ParticleSystem, PlaysOnEnableUnlessToldOtherwise) {
    engine::testing::Harness h;
    auto& dust = h.runtime.CreateEntity("Dust").AddComponent<ParticleSystem>();
    EXPECT_TRUE(dust.isPlaying());
    dust.Stop();
    EXPECT_FALSE(dust.isPlaying());
    dust.Play();
    EXPECT_TRUE(dust.isPlaying());
    dust.entity().SetActive(false);
    EXPECT_FALSE(dust.isPlaying());
    auto& quiet = h.runtime.CreateEntity("Quiet");
    // AddComponent on an active entity starts the system at once, as dust shows, so the entity
    // must be inactive while playOnAwake is cleared; activating it afterwards is the first enable.
    quiet.SetActive(false);
    auto& q = quiet.AddComponent<ParticleSystem>();
    q.playOnAwake = false;
    quiet.SetActive(true);
    EXPECT_FALSE(q.isPlaying());
}

namespace {
// Builds a minimal RIFF file with one fmt and one data chunk, numbers written low byte first. The
// samples string holds raw bytes, so its size is the data length; 16-bit stereo at 44100 gives 4
// bytes per frame and 176400 bytes per second. Arguments are not checked, which lets callers make
// invalid headers, and no padding follows data of odd length.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::string& samples) {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string fmt = u16(uint16_t(format)) + u16(uint16_t(channels)) + u32(uint32_t(rate)) +
                      u32(uint32_t(rate * channels * bits / 8)) + u16(uint16_t(channels * bits / 8)) + u16(uint16_t(bits));
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(uint32_t(samples.size())) + samples;
    std::string all = "RIFF" + u32(uint32_t(body.size())) + body;
    return {all.begin(), all.end()};
}
}  // namespace

// Each case gives the raw sample bytes and the first decoded value, scaled to -1..1. Unsigned
// 8-bit is centred on 128, so 0xC0 gives (192 - 128) / 128 = 0.5; signed 16-bit 0x4000 gives 16384
// / 32768 = 0.5. The string lengths are explicit because a zero byte would otherwise end the
// literal.
TEST(AudioClip, DecodesWavSampleFormats) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int channels;
        // A frame is one sample for every channel: 8 bytes of 16-bit stereo make 2 frames, and 3
        // bytes of 16-bit mono make 1, the odd byte being dropped.
        int64_t frames;
        float first;
    } cases[] = {
        {"8-bit", Wav(1, 1, 8000, 8, std::string("\xC0\x80\x40", 3)), 1, 3, 0.5f},
        {"16-bit stereo", Wav(1, 2, 44100, 16, std::string("\x00\x40\x00\xC0\x00\x00\x00\x00", 8)), 2, 2, 0.5f},
        {"24-bit", Wav(1, 1, 48000, 24, std::string("\x00\x00\xC0", 3)), 1, 1, -0.5f},
        {"float", Wav(3, 1, 22050, 32, std::string("\x00\x00\x80\x3E", 4)), 1, 1, 0.25f},
        {"odd byte left over", Wav(1, 1, 8000, 16, std::string("\x00\x40\x01", 3)), 1, 1, 0.5f},
        // Float data holds whatever was written; a source gets -1..1 and silence for no number.
        {"float above one", Wav(3, 1, 22050, 32, std::string("\x00\x00\x00\x40", 4)), 1, 1, 1.0f},
        {"float below minus one", Wav(3, 1, 22050, 32, std::string("\x00\x00\x00\xC1", 4)), 1, 1, -1.0f},
        {"float not a number", Wav(3, 1, 22050, 32, std::string("\x00\x00\xFF\xFF", 4)), 1, 1, 0.0f},
        {"float infinite", Wav(3, 1, 22050, 32, std::string("\x00\x00\x80\x7F", 4)), 1, 1, 1.0f},
    };
    for (auto& c : cases) {
        auto clip = AudioClip::Decode(c.bytes);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_EQ(clip->channels, c.channels) << c.what;
        EXPECT_EQ(clip->samples, c.frames) << c.what;
        EXPECT_FLOAT_EQ(clip->data[0], c.first) << c.what;
    }
    auto truncated = Wav(1, 1, 8000, 16, std::string(100, '\0'));
    // Of the 100 sample bytes 50 remain, and at 2 bytes per frame that is 25 frames; the sizes in
    // the header still say 100.
    truncated.resize(truncated.size() - 50);  // header promises more data than there is
    auto clip = AudioClip::Decode(truncated);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples, 25);
    // Unloading drops the sample data but not the clip's length, so the duration can still be
    // asked for.
    clip->UnloadAudioData();
    EXPECT_FALSE(clip->loaded());
    EXPECT_GT(clip->length(), 0);

    // Input that cannot be decoded yields a null pointer: no bytes at all, an unsupported format,
    // zero channels (a frame size of 0), another container's signature, and a buffer long enough
    // for a header but without a valid one.
    for (auto bad : {std::vector<uint8_t>{}, Wav(2, 1, 8000, 4, "xx"), Wav(1, 0, 8000, 16, "xx"),
                     std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0}, std::vector<uint8_t>(64, 'R')})
        EXPECT_EQ(AudioClip::Decode(bad), nullptr);
}
