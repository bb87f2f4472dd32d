/*
 * Checks how typed asset loads fail, how they are shared and when they are read again. Good and
 * broken files are written into a test asset folder, and each load is boiled down to its verdict
 * and error text, which a table compares with the expected wording. A load can pull in others, as
 * a material does its texture, and the outer error then carries the inner one. The last tests
 * cover a component that reports a failed load and the sharing of loaded objects within one
 * harness.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/core/Load.h"
#include "engine/presentation/AudioClip.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Material.h"
#include "engine/presentation/RenderTexture.h"
#include "engine/presentation/Texture2D.h"
#include "engine/testing/Harness.h"
#include "TestScenes.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// A designer's record under resources/, as the game's outfits and tables are.
struct Sample {
    int count = 0;
    std::shared_ptr<Material> look;
    // The second field names another asset, so loading a record also loads a material, and a
    // broken material fails the record.
    void Fields(FieldVisitor& f) {
        f("count", count);
        f("look", look);
    }
};

// Encodes a blank 2 x 2 picture in memory, so the tests need no picture file of their own. The
// width of 2 is checked again at the end of the first test.
std::string Png() {
    auto png = Texture2D(2, 2).EncodeToPNG();
    return std::string(png.begin(), png.end());
}

// What a load gave back, whatever it loads.
struct Outcome {
    bool ok;
    bool missing;
    std::string error;
};
// Drops the loaded object and keeps only the verdict, so loads of different types fit in one
// table.
template <class T>
Outcome Try(const std::string& name) {
    auto r = Load<T>(name);
    return {r.ok(), r.missing(), r.error()};
}

}  // namespace

TEST(AssetLoad, EveryKindOfBadAssetFailsWithItsNameAndTheReason) {
    engine::testing::Harness h;
    TestAssets assets;
    assets.Write("textures/Good.png", Png());
    assets.Write("textures/Text.png", "this is no picture");
    // 5000 x 5000 pixels promised by a header of a few bytes.
    std::string huge = Png();
    // In a PNG the width is in bytes 16 to 19 and the height in bytes 20 to 23, highest byte
    // first. 00 00 13 88 is 0x1388, which is 5000.
    huge[16] = huge[20] = 0, huge[17] = huge[21] = 0, huge[18] = huge[22] = 0x13, huge[19] = huge[23] = 0x88;
    assets.Write("textures/Huge.png", huge);
    assets.Write("materials/Good.json", R"({"color": "#00FF00", "texture": "Good"})");
    assets.Write("materials/Torn.json", "{\"color\": [1, 0,\n");
    assets.Write("materials/List.json", "[1, 2]");
    assets.Write("materials/Green.json", R"({"color": "green"})");
    assets.Write("materials/NoPicture.json", R"({"texture": "Missing"})");
    assets.Write("materials/BadPicture.json", R"({"texture": "Text"})");
    assets.Write("audio/Noise.wav", "RIFF....WAVEjunk");
    // These are 12 characters with nothing after them, hence the expected error at column 13.
    assets.Write("animations/Torn.json", R"({"tracks": [)");
    // This one is well-formed JSON; it fails later, when the property name is looked up.
    assets.Write("animations/Wobbly.json", R"({"tracks": [{"path": ".", "property": "wobble", "keys": [[0, 1]]}]})");
    assets.Write("animations/states/Torn.json", R"({"states": [}})");
    assets.Write("animations/states/NoStates.json", R"({"states": []})");
    assets.Write("animations/states/LostClip.json", R"({"states": [{"name": "Idle", "clip": "Missing"}]})");
    assets.Write("resources/Torn.json", "{");
    assets.Write("resources/Words.json", R"({"count": "three"})");
    assets.Write("resources/LostLook.json", R"({"look": "Torn"})");

    // The loads run while this array is being filled, so every file has to be written before it.
    struct Case {
        Outcome outcome;
        const char* starts;                 // the asset, as the error names it
        std::vector<const char*> mentions;  // the file and the reason
        // True only when the requested asset's own file is absent. A material that exists but
        // names a missing texture stays false, although its error also says "no such file".
        bool missing = false;
    } cases[] = {
        {Try<Material>("Missing"), "material 'Missing': ", {"materials/Missing.json: no such file"}, true},
        {Try<Material>("Torn"), "material 'Torn': ", {"materials/Torn.json: not valid JSON at line 2, column 1"}},
        {Try<Material>("List"), "material 'List': ", {"materials/List.json: not a JSON object"}},
        {Try<Material>("Green"), "material 'Green': ", {"materials/Green.json: field 'color'"}},
        {Try<Material>("NoPicture"),
         "material 'NoPicture': ",
         {"field 'texture'", "texture 'Missing': ", "textures/Missing.png: no such file"}},
        {Try<Material>("BadPicture"), "material 'BadPicture': ", {"texture 'Text': ", "textures/Text.png: not a PNG"}},
        {Try<Material>("../scenes/Match"), "material '../scenes/Match': ", {"not a name inside the asset folder"}},
        {Try<Texture2D>("Missing"), "texture 'Missing': ", {"textures/Missing.png: no such file"}, true},
        {Try<Texture2D>("Text"), "texture 'Text': ", {"textures/Text.png: not a PNG, JPEG, BMP, TGA or GIF picture"}},
        {Try<Texture2D>("Huge"), "texture 'Huge': ", {"textures/Huge.png: picture of 5000 x 5000 pixels refused"}},
        {Try<Texture2D>("/etc/passwd"), "texture '/etc/passwd': ", {"not a name inside the asset folder"}},
        {Try<AudioClip>("Missing"), "sound 'Missing': ", {"audio/Missing.wav, ", "audio/Missing.ogg: no such file"}, true},
        {Try<AudioClip>("Noise"), "sound 'Noise': ", {"audio/Noise.wav: not a sound of WAV"}},
        {Try<AnimationClip>("Missing"), "animation 'Missing': ", {"animations/Missing.json: no such file"}, true},
        {Try<AnimationClip>("Torn"), "animation 'Torn': ", {"animations/Torn.json: not valid JSON at line 1, column 13"}},
        {Try<AnimationClip>("Wobbly"), "animation 'Wobbly': ", {"tracks[0].property 'wobble' is not an animated property"}},
        {Try<AnimationStateMachine>("Missing"),
         "animation states 'Missing': ",
         {"animations/states/Missing.json: no such file"},
         true},
        {Try<AnimationStateMachine>("Torn"), "animation states 'Torn': ", {"states/Torn.json: not valid JSON at line 1"}},
        {Try<AnimationStateMachine>("NoStates"), "animation states 'NoStates': ", {"no states list"}},
        {Try<AnimationStateMachine>("LostClip"),
         "animation states 'LostClip': ",
         {"states[0]: animation 'Missing': ", "animations/Missing.json: no such file"}},
        {Try<RenderTexture>(""), "render texture '': ", {"not a name inside the asset folder"}},
        {Try<Sample>("Missing"), "resource 'Missing': ", {"resources/Missing.json: no such file"}, true},
        {Try<Sample>("Torn"), "resource 'Torn': ", {"resources/Torn.json: not valid JSON"}},
        {Try<Sample>("Words"), "resource 'Words': ", {"resources/Words.json: field 'count': expected a 32-bit integer"}},
        {Try<Sample>("LostLook"), "resource 'LostLook': ", {"field 'look': material 'Torn': ", "not valid JSON"}},
    };
    for (const auto& c : cases) {
        const Outcome& o = c.outcome;
        // Names the row in any failure below, as the checks are the same lines for all of them.
        SCOPED_TRACE(c.starts);
        ASSERT_FALSE(o.ok);
        // The asset's name has to open the message, while the fragments may stand anywhere in it.
        EXPECT_EQ(o.error.rfind(c.starts, 0), 0u) << o.error;
        for (const char* m : c.mentions) EXPECT_NE(o.error.find(m), std::string::npos) << o.error;
        EXPECT_EQ(o.missing, c.missing) << o.error;
        EXPECT_EQ(o.error.find('\n'), std::string::npos) << "one line";
    }
    // The good ones beside them load, so the failures are the files' own.
    auto good = Load<Material>("Good");
    ASSERT_TRUE(good) << good.error();
    // Reading the width shows that the texture named by the material was really decoded. Both are
    // called "Good" but come from different folders.
    EXPECT_EQ((*good)->texture->width(), 2);
}

TEST(AssetLoad, ASourceWhoseSoundCannotBeLoadedSaysWhichAndWhy) {
    engine::testing::Harness h;
    TestAssets assets;
    assets.Write("audio/Noise.wav", "RIFF....WAVEjunk");
    auto& source = h.runtime.CreateEntity("Crowd").AddComponent<AudioSource>();
    source.clipName = "Noise";
    // AddComponent has already run Awake, before the clip had a name, so it is called again by
    // hand to make the source try the load.
    source.Awake();
    EXPECT_EQ(source.clip, nullptr);
    EXPECT_TRUE(h.LogContains("AudioSource on Crowd: sound 'Noise': ")) << "names the source and the sound";
    EXPECT_TRUE(h.LogContains("audio/Noise.wav: not a sound of WAV"));
}

TEST(AssetLoad, ARunSharesEachAssetAndTheNextRunReadsItAfresh) {
    // Declared ahead of both harnesses so that the same files serve both runs. Any difference
    // between the runs then comes from what was held in memory.
    TestAssets assets;
    assets.Write("materials/Court.json", R"({"color": "#0000FF"})");
    assets.Write("textures/Ball.png", Png());
    {
        engine::testing::Harness h;
        auto court = Load<Material>("Court");
        ASSERT_TRUE(court) << court.error();
        (*court)->color = Color::Red();  // the match director recolours the court
        // The two handles are compared, not the contents: a second load has to give back the very
        // same object.
        EXPECT_EQ(*Load<Material>("Court"), *court) << "every renderer that names it sees the change";
        EXPECT_EQ(Load<Material>("Court").value()->color, Color::Red());
        // No file was written for this name; a render texture is made on request, and the same
        // name gives the same one.
        EXPECT_EQ(*Load<RenderTexture>("Bracket"), *Load<RenderTexture>("Bracket"));
        auto ball = Load<Texture2D>("Ball");
        ASSERT_TRUE(ball) << ball.error();
        EXPECT_EQ(*Load<Texture2D>("Ball"), *ball);
        (*ball)->Destroy();
        // The old handle is still held here, so the new picture cannot take over its address and
        // pass for the same one.
        EXPECT_NE(*Load<Texture2D>("Ball"), *ball) << "a freed picture is read again, not handed out empty";
    }
    engine::testing::Harness next;
    auto court = Load<Material>("Court");
    ASSERT_TRUE(court) << court.error();
    // The file says #0000FF, which is blue with the alpha filled in as 1. Red here would mean the
    // object from the first run was still being handed out.
    EXPECT_EQ((*court)->color, Color(0, 0, 1, 1)) << "the last test's recolour is gone";
}
