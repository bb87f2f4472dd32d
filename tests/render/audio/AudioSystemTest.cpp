#include "engine/presentation/AudioClip.h"
#include "engine/presentation/AudioListener.h"
#include "engine/presentation/AudioSource.h"
#include "engine/testing/Harness.h"
#include "render/audio/AudioSystem.h"
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

// OpenAL Soft reads its settings once per process, before the first device opens: this test
// binary's default device is the "wave" backend writing what it mixes into a file of its own,
// so a test can hear what the game played without a sound card.
struct WaveDevice {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tennis-audio-" + std::to_string(getpid()));
    std::filesystem::path file = folder / "out.wav";
    WaveDevice() {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "alsoft.conf") << "[general]\nsample-type = int16\n[wave]\nfile = " << file.string() << "\n";
        setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_LOGLEVEL", "0", 1);
    }
    ~WaveDevice() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};
WaveDevice& Wave() {
    static WaveDevice device;
    return device;
}
const bool kWaveReady = (Wave(), true);

std::shared_ptr<engine::AudioClip> Tone(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->channels = 1;
    clip->frequency = 22050;
    clip->samples = int64_t(seconds * clip->frequency);
    for (int64_t i = 0; i < clip->samples; ++i) clip->data.push_back(0.5f * std::sin(2 * 3.14159f * 440 * i / 22050.0f));
    return clip;
}

// The loudest 16-bit sample the wave device has written so far.
int Loudest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string text(bytes.begin(), bytes.end());
    size_t data = text.find("data");  // the header's length depends on the format it names
    if (data == std::string::npos) return 0;
    int loudest = 0;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        loudest = std::max(loudest, std::abs(int(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8))));
    return loudest;
}

}  // namespace

TEST(AudioSystem, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    engine::testing::Harness h;
    render::AudioSystem first("No Such Device");
    EXPECT_FALSE(first.hasDevice());
    h.runtime.AddSystem(first);
    auto& source = h.runtime.CreateEntity("Hit Audio").AddComponent<engine::AudioSource>();
    source.clip = Tone(0.2f);
    source.Play();
    h.Frames(5);  // plays nothing and breaks nothing
    EXPECT_EQ(first.playingCount(), 0);
    EXPECT_TRUE(source.isPlaying());  // the game's own view of the sound is unchanged
    EXPECT_EQ(h.LogCount("Audio: no sound device 'No Such Device'; the game runs silent"), 1);
    h.runtime.RemoveSystem(first);
}

TEST(AudioSystem, APlayedSourceSoundsWithItsPitchUntilItStops) {
    engine::testing::Harness h;
    render::AudioSystem audio;
    ASSERT_TRUE(audio.hasDevice()) << "the wave backend of OpenAL Soft did not open";
    h.runtime.AddSystem(audio);
    auto& e = h.runtime.CreateEntity("Crowd");
    auto& loop = e.AddComponent<engine::AudioSource>();
    loop.clip = Tone(0.5f);
    loop.loop = true;
    auto& shot = e.AddComponent<engine::AudioSource>();
    shot.clip = Tone(0.1f);
    h.Frame();
    EXPECT_EQ(audio.playingCount(), 0);  // nothing was played

    loop.Play();
    shot.pitch = 1.5f;
    shot.Play();
    h.Frame();
    EXPECT_EQ(audio.playingCount(), 2);
    loop.Stop();
    h.Frame();
    EXPECT_EQ(audio.playingCount(), 1);
    // The short sound ends by itself (0.1 s at 1.5 times the speed).
    for (int i = 0; i < 200 && audio.playingCount() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(audio.playingCount(), 0);
    h.runtime.RemoveSystem(audio);
}

TEST(AudioSystem, TheMixReachesTheDeviceAndTheSoundSwitchMutesIt) {
    std::filesystem::path file = Wave().file;
    // A looping tone through a fresh device, at the listener volume given, for one frame.
    auto playTone = [](engine::testing::Harness& h, render::AudioSystem& audio, float volume) {
        h.runtime.AddSystem(audio);
        auto& source = h.runtime.CreateEntity("Music").AddComponent<engine::AudioSource>();
        source.clip = Tone(0.5f);
        source.loop = true;
        source.Play();
        engine::AudioListener::SetVolume(volume);
        h.Frame();
    };
    {
        engine::testing::Harness h;
        render::AudioSystem audio;
        ASSERT_TRUE(audio.hasDevice());
        playTone(h, audio, 1);
        // The wave backend mixes in real time: wait until some of it is written.
        int loudest = 0;
        for (int i = 0; i < 300 && loudest < 1000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            loudest = Loudest(file);
        }
        EXPECT_GE(loudest, 1000) << "no sound reached " << file;
        h.runtime.RemoveSystem(audio);
    }
    {
        // The game's sound switch off: the listener's gain is 0, the file stays silent.
        std::filesystem::remove(file);
        engine::testing::Harness h;
        render::AudioSystem audio;
        ASSERT_TRUE(audio.hasDevice());
        playTone(h, audio, 0);
        EXPECT_EQ(audio.playingCount(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_LT(Loudest(file), 2);
        engine::AudioListener::SetVolume(1);
        h.runtime.RemoveSystem(audio);
    }
}
