#include "engine/testing/TestHttpServer.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpSystem.h"
#include "engine/testing/Harness.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <zip.h>

using engine::HttpRequest;

namespace {

struct HttpFixture : ::testing::Test {
    engine::testing::Harness h;
    engine::testing::TestHttpServer server;
    // The system has to be present before a test makes requests, since its frames carry them to
    // completion.
    HttpFixture() { h.AddSystem<engine::HttpSystem>(); }

    // Frames (with a little real time for the server thread) until `done` or about 5 s.
    template <class F>
    bool FramesUntil(F done) {
        for (int i = 0; i < 2500; ++i) {
            if (done()) return true;
            h.Frame();
            // Frames alone would spin through the limit almost at once, leaving the server thread
            // little time to reply.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The condition is tested once more because the last frame may have fulfilled it.
        return done();
    }
    bool Finish(const HttpRequest& r) {
        return FramesUntil([&] { return r.done(); });
    }
};

std::filesystem::path TempDir() {
    auto dir = std::filesystem::path(TENNIS_BINARY_DIR) / "test-tmp" / "http";
    std::filesystem::create_directories(dir);
    return dir;
}

// The second pixel is in the far corner of a 3 x 2 image, so swapped axes or flipped rows would
// show up when it is read back.
std::vector<uint8_t> SmallPng() {
    engine::Texture2D t(3, 2);
    t.SetPixel(0, 0, 0xFF0000FF);
    t.SetPixel(2, 1, 0x00FF0080);
    return t.EncodeToPNG();
}

// A zip made here with libzip: one text and one picture.
std::string MakeZip(const std::vector<uint8_t>& png) {
    auto path = TempDir() / "bundle.zip";
    // An archive left by an earlier run is removed first, so the new one starts from nothing.
    std::filesystem::remove(path);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    static const char text[] = "hello bundle";
    // libzip does not copy the buffer, which must stay valid until zip_close. The size drops the
    // terminating zero, and the final 0 tells the source not to free the memory.
    zip_file_add(z, "docs/readme.txt", zip_source_buffer(z, text, sizeof text - 1, 0), 0);
    zip_file_add(z, "art/icon.png", zip_source_buffer(z, png.data(), png.size(), 0), 0);
    // A folder entry, stored as "empty/", lets the bundle test check that folders are not taken
    // for assets.
    zip_dir_add(z, "empty", 0);
    // The archive is written out here, so reading the file has to wait until after this call.
    zip_close(z);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(HttpFixture, GetDeliversTheBodyInALaterFrame) {
    server.Set("/time", {200, "20240102/12:30:00"});
    HttpRequest r = HttpRequest::Get(server.Url("/time"));
    // Even a fast reply must not show before a frame has run, so code that has just made a request
    // can rely on seeing it unfinished.
    EXPECT_FALSE(r.done());
    EXPECT_EQ(r.progress(), 0.0f);
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(r.statusCode(), 200);
    EXPECT_EQ(r.text(), "20240102/12:30:00");
    EXPECT_EQ(r.bytes().size(), 17u);
    EXPECT_EQ(r.progress(), 1.0f);
    // A finished request no longer counts as active, although its object and body are still held
    // here.
    EXPECT_EQ(HttpRequest::ActiveCount(), 0);
}

TEST_F(HttpFixture, AnErrorReplyGivesItsStatusLine) {
    // Nothing is registered for this path, so the server gives its own 404 reply. This request and
    // the next are in flight together.
    HttpRequest missing = HttpRequest::Get(server.Url("/nothing-here"));
    server.Set("/boom", {500, "oops"});
    HttpRequest broken = HttpRequest::Get(server.Url("/boom"));
    ASSERT_TRUE(Finish(missing));
    ASSERT_TRUE(Finish(broken));
    // The transfer itself worked, yet a failing status still sets the error, using the reply's
    // status line as its text.
    EXPECT_EQ(missing.error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(missing.statusCode(), 404);
    EXPECT_EQ(missing.text(), "no such path");  // the body stays readable
    EXPECT_EQ(broken.error(), "HTTP/1.1 500 Internal Server Error");
}

TEST_F(HttpFixture, AStalledBodyHoldsItsProgressUntilDisposed) {
    // The server announces 1000 bytes, sends 250 and then goes quiet, so progress must settle at
    // 250 / 1000 = 0.25.
    server.Set("/slow", {200, std::string(1000, 'x'), engine::testing::TestHttpServer::Mode::Stall, 250});
    HttpRequest r = HttpRequest::Get(server.Url("/slow"));
    ASSERT_TRUE(FramesUntil([&] { return r.bytes().size() == 250; }));
    // Further frames show that a stall neither finishes the request nor turns into an error in
    // that time.
    h.Frames(20);
    EXPECT_FALSE(r.done());
    EXPECT_FLOAT_EQ(r.progress(), 0.25f);
    EXPECT_EQ(r.error(), "");
    // Disposing ends the request at once, without another frame: it counts as done, carries an
    // error, drops the bytes received so far and is no longer active.
    r.Dispose();
    EXPECT_TRUE(r.done());
    EXPECT_TRUE(r.disposed());
    EXPECT_FALSE(r.error().empty());
    EXPECT_TRUE(r.bytes().empty());
    EXPECT_EQ(HttpRequest::ActiveCount(), 0);
}

TEST_F(HttpFixture, TransferFailuresAreReportedAsErrors) {
    // A port nobody listens on, a protocol the engine does not fetch, an address that is no URL.
    int freePort;
    {
        // This server exists to obtain a port that was just free. It closes at the end of the
        // block, leaving nobody listening there.
        engine::testing::TestHttpServer other;
        freePort = std::stoi(other.Url("").substr(17));
    }
    for (std::string url : {"http://127.0.0.1:" + std::to_string(freePort) + "/", std::string("ftp://127.0.0.1/x"),
                            std::string("gopher://127.0.0.1/"), std::string("")}) {
        HttpRequest r = HttpRequest::Get(url);
        // Even an address that cannot be fetched must finish through frames like the others, or
        // code waiting for it would never continue.
        ASSERT_TRUE(Finish(r)) << url;
        EXPECT_FALSE(r.error().empty()) << url;
        EXPECT_EQ(r.texture(), nullptr);
    }
}

TEST_F(HttpFixture, FileUrlsAndAbsolutePathsReadLocalFiles) {
    // The space in the name separates the two forms: file URLs carry it as %20 and must be
    // decoded, while a plain path is used as it is.
    auto path = TempDir() / "Content Sample.bin";
    { std::ofstream(path, std::ios::binary) << std::string("\x01\x02local", 7); }
    std::string encoded = "file://" + (TempDir() / "Content%20Sample.bin").string();
    for (std::string url : {encoded, "file://localhost" + (TempDir() / "Content%20Sample.bin").string(), path.string()}) {
        HttpRequest r = HttpRequest::Get(url);
        // Local files follow the same rule as network requests and complete in a later frame.
        EXPECT_FALSE(r.done());
        ASSERT_TRUE(Finish(r));
        EXPECT_EQ(r.error(), "") << url;
        // The explicit length of 7 covers two control bytes and "local", which checks that content
        // passes through unchanged.
        EXPECT_EQ(r.text(), std::string("\x01\x02local", 7)) << url;
    }
    HttpRequest missing = HttpRequest::Get("file://" + (TempDir() / "absent.bin").string());
    ASSERT_TRUE(Finish(missing));
    EXPECT_NE(missing.error().find("absent.bin"), std::string::npos);
}

TEST_F(HttpFixture, BodiesDecodeAsTexturesAndClipsOnce) {
    auto png = SmallPng();
    server.Set("/img.png", {200, std::string(png.begin(), png.end())});
    server.Set("/notimg", {200, "plain words"});
    // 0.1 s of 16-bit mono at 8 kHz.
    std::string wav = "RIFF" + std::string("\0\0\0\0", 4) + "WAVEfmt " + std::string("\x10\0\0\0\x01\0\x01\0", 8) +
                      std::string("\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 12) + "data" + std::string("\x40\x06\0\0", 4) +
                      std::string(1600, '\0');
    server.Set("/beep.wav", {200, wav});
    HttpRequest img = HttpRequest::Get(server.Url("/img.png"));
    HttpRequest notImg = HttpRequest::Get(server.Url("/notimg"));
    HttpRequest beep = HttpRequest::Get(server.Url("/beep.wav"));
    EXPECT_EQ(img.texture(), nullptr);  // nothing to decode before it is done
    ASSERT_TRUE(Finish(img) && Finish(notImg) && Finish(beep));
    auto t = img.texture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->GetPixel(2, 1), 0x00FF0080u);
    EXPECT_EQ(img.texture(), t);  // one texture per request
    EXPECT_EQ(notImg.texture(), nullptr);
    EXPECT_EQ(notImg.audioClip(), nullptr);
    auto clip = beep.audioClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
}

TEST_F(HttpFixture, AZipArchiveIsABundleOfNamedAssets) {
    auto png = SmallPng();
    server.Set("/pack.zip", {200, MakeZip(png)});
    // The data begins with the usual zip signature, so rejecting it takes an attempt to open the
    // archive and not just a look at the first bytes.
    server.Set("/junk.zip", {200, "PK\x03\x04 not really a zip"});
    HttpRequest pack = HttpRequest::Get(server.Url("/pack.zip"));
    HttpRequest junk = HttpRequest::Get(server.Url("/junk.zip"));
    ASSERT_TRUE(Finish(pack) && Finish(junk));
    EXPECT_EQ(junk.assetBundle(), nullptr);

    auto bundle = pack.assetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(pack.hasAssetBundle());
    // Names keep the order in which they were added to the archive, and the folder entry is left
    // out.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"docs/readme.txt", "art/icon.png"}));
    EXPECT_EQ(bundle->LoadText("docs/readme.txt"), "hello bundle");
    EXPECT_FALSE(bundle->LoadText("docs/missing.txt"));
    // The folder is present in the archive under this exact name but has no bytes to give.
    EXPECT_FALSE(bundle->LoadBytes("empty/"));
    auto kept = bundle->LoadTexture("art/icon.png");
    auto freed = bundle->LoadTexture("art/icon.png");
    ASSERT_TRUE(kept && freed);

    // Unloading without the objects keeps what was taken; with them, frees it.
    auto again = HttpRequest::Get(server.Url("/pack.zip"));
    ASSERT_TRUE(Finish(again));
    auto second = again.assetBundle();
    auto fromSecond = second->LoadTexture("art/icon.png");
    // The second bundle comes from its own request, so the two ways of unloading can be checked
    // without affecting each other's textures.
    bundle->Unload(false);
    EXPECT_TRUE(bundle->unloaded());
    // After unloading, a name that used to work yields nothing, so assets must be taken out
    // beforehand.
    EXPECT_FALSE(bundle->LoadText("docs/readme.txt"));
    EXPECT_FALSE(kept->destroyed());
    EXPECT_EQ(kept->width(), 3);
    second->Unload(true);
    EXPECT_TRUE(fromSecond->destroyed());
    // The handle can still be called after the texture is destroyed and reports an empty size.
    EXPECT_EQ(fromSecond->width(), 0);
}

namespace {
struct Fetcher : engine::Behaviour {
    std::string url, reply, error;
    bool finished = false;
    // Start runs in a later frame than AddComponent, which leaves the test time to set the url
    // first.
    void Start() override { StartRoutine(Fetch(url)); }
    // The address is taken by value so that the routine's own frame keeps it while suspended. A
    // reference could outlive its string.
    engine::Routine Fetch(std::string address) {
        HttpRequest request = HttpRequest::Get(address);
        // The routine is suspended here and goes on once the request is done, so the reply and
        // error below are final.
        co_await request;
        reply = request.text();
        error = request.error();
        // Set last, because the test stops pumping frames on this flag and then reads the other
        // two fields.
        finished = true;
    }
};
}  // namespace

TEST_F(HttpFixture, ARoutineAwaitsARequest) {
    server.Set("/hello", {200, "hi"});
    auto& f = h.runtime.CreateEntity("Fetcher").AddComponent<Fetcher>();
    f.url = server.Url("/hello");
    ASSERT_TRUE(FramesUntil([&] { return f.finished; }));
    EXPECT_EQ(f.reply, "hi");
    EXPECT_EQ(f.error, "");
}
