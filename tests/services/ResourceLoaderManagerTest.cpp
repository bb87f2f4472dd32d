#include "DownloadFixture.h"
#include "services/utils/DownloadFileUtil.h"
#include "services/utils/FileUtilities.h"
#include <fstream>
#include <zip.h>

using Kestrova::Utils::DownloadFileUtil;
using Kestrova::Utils::ResourceLoaderManager;
using Mode = engine::testing::TestHttpServer::Mode;
namespace fs = std::filesystem;
using SpritePtr = std::shared_ptr<engine::Sprite>;

namespace {

struct ResourceLoaderManagerTest : DownloadFixture {
    ResourceLoaderManager& loader = Loader();

    // Every answer a sprite request got.
    struct Answers {
        // A failed request adds a null sprite, so an empty vector means no answer yet and a null
        // entry means a failure.
        std::vector<SpritePtr> sprites;
        ResourceLoaderManager::SpriteCallback Callback() {
            // The callback points at this object, which must stay in place until its request has
            // been answered.
            return [this](SpritePtr s) { sprites.push_back(std::move(s)); };
        }
    };
    // Both halves are needed: a transfer can be over while callers still wait for their sprite.
    bool Idle() { return engine::HttpRequest::ActiveCount() == 0 && loader.dicWait.empty(); }
    void Settle() {
        FramesUntil([&] { return Idle(); });
        // One more frame lets callbacks run that were left by the last transfer.
        Frame();
    }
};

// Writes an archive with one picture at the given path and returns its bytes, ready to be served
// as a bundle.
std::string Zip(const fs::path& where, const std::string& png) {
    int err = 0;
    zip_t* z = zip_open(where.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // The buffer is not copied and the last 0 leaves its ownership here, so png must live until
    // zip_close, which does the actual writing.
    zip_file_add(z, "art/icon.png", zip_source_buffer(z, png.data(), png.size(), 0), 0);
    zip_close(z);
    std::ifstream in(where, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(ResourceLoaderManagerTest, SquareSpritesAreTheLargestCentredSquareSharingTheTexture) {
    struct Case {
        const char* path;
        int w, h;
        glm::vec4 rect;
    };
    // The side is the shorter edge, and the offset fits halving each edge in whole numbers before
    // subtracting. For 8 by 3 that is 4 - 1 = 3, where half the difference would give 2; for 200
    // by 301 it is 150 - 100 = 50.
    const Case cases[] = {{"/wide.png", 300, 200, {50, 0, 200, 200}},
                          {"/tall.png", 200, 301, {0, 50, 200, 200}},
                          {"/square.png", 64, 64, {0, 0, 64, 64}},
                          {"/odd.png", 8, 3, {3, 0, 3, 3}}};
    for (const Case& c : cases) {
        ServePng(c.path, c.w, c.h);
        Answers a;
        loader.DownloadSprite(server.Url(c.path), a.Callback());
        FramesUntil([&] { return !a.sprites.empty(); });
        ASSERT_EQ(a.sprites.size(), 1u) << c.path;
        ASSERT_TRUE(a.sprites[0]) << c.path;
        EXPECT_EQ(a.sprites[0]->rect, c.rect) << c.path;
        EXPECT_EQ(a.sprites[0]->pivot, glm::vec2(0.5f, 0.5f));
        EXPECT_EQ(a.sprites[0]->texture, loader.dicTextureLoader.at(server.Url(c.path)));
        // The texture keeps its full width; the sprite merely shows a part of it.
        EXPECT_EQ(a.sprites[0]->texture->width(), c.w);
    }
}

TEST_F(ResourceLoaderManagerTest, ConcurrentSpriteRequestsShareOneDownloadAndAllAreAnswered) {
    // The slow reply keeps the download open long enough for the later requests to join it.
    server.Set("/slow.png", {200, Png(30, 20), Mode::Drip, 40, std::chrono::milliseconds(30)});
    const std::string url = server.Url("/slow.png");
    Answers first, second, third;
    loader.DownloadSprite(url, first.Callback());
    loader.DownloadSprite(url, second.Callback());
    Frame();
    loader.DownloadSprite(url, third.Callback());
    // A caller without a callback still takes a place among the waiting ones, hence 4 below, and
    // must be passed over when the answers go out.
    loader.DownloadSprite(url, nullptr);
    EXPECT_EQ(loader.dicWait.at(url).size(), 4u);
    FramesUntil([&] { return !third.sprites.empty(); });
    ASSERT_EQ(first.sprites.size(), 1u);
    ASSERT_TRUE(first.sprites[0]);
    EXPECT_EQ(second.sprites, first.sprites);
    // Comparing shared pointers shows that the callers got the very same sprite and not equal
    // copies.
    EXPECT_EQ(third.sprites, first.sprites);
    EXPECT_TRUE(loader.dicWait.empty());
    EXPECT_EQ(server.Requests("/slow.png"), 1);

    // Once made, the sprite is handed out at once.
    Answers later;
    loader.DownloadSprite(url, later.Callback());
    EXPECT_EQ(later.sprites, first.sprites);
}

TEST_F(ResourceLoaderManagerTest, AFailedSpriteDownloadAnswersEveryCallerWithNoneAndCanBeTriedAgain) {
    server.Set("/gone.png", {404, "no"});
    server.Set("/text.png", {200, "this is no picture"});
    for (const char* path : {"/gone.png", "/text.png"}) {
        const std::string url = server.Url(path);
        Answers a, b;
        loader.DownloadSprite(url, a.Callback());
        loader.DownloadSprite(url, b.Callback());
        FramesUntil([&] { return !b.sprites.empty(); });
        EXPECT_EQ(a.sprites, std::vector<SpritePtr>{nullptr}) << path;
        EXPECT_EQ(b.sprites, std::vector<SpritePtr>{nullptr}) << path;
        EXPECT_TRUE(loader.dicWait.empty()) << path;
        EXPECT_FALSE(loader.dicTextureLoader.count(url)) << path;

        // The text reply finished without error, so it is kept as a download until dropped.
        loader.ClearWWW(url);
        ServePng(path, 8, 8);
        Answers retry;
        loader.DownloadSprite(url, retry.Callback());
        FramesUntil([&] { return !retry.sprites.empty(); });
        ASSERT_EQ(retry.sprites.size(), 1u) << path;
        EXPECT_TRUE(retry.sprites[0]) << path;
    }
    // A kept download that is no picture answers at once too.
    server.Set("/kept.txt", {200, "words"});
    bool kept = false;
    DownloadFileUtil::Instance().OnDownloadFile(
        server.Url("/kept.txt"), [&](engine::HttpRequest) { kept = true; }, nullptr, 5, true, 0, 0);
    FramesUntil([&] { return kept; });
    Answers words;
    loader.DownloadSprite(server.Url("/kept.txt"), words.Callback());
    EXPECT_EQ(words.sprites, std::vector<SpritePtr>{nullptr});
    EXPECT_TRUE(loader.dicWait.empty());
}

TEST_F(ResourceLoaderManagerTest, TextureRetriesAreLayeredOnTheDownloadsAndEndInTheErrorCallback) {
    server.Set("/broken.png", {500, "oops"});
    int errors = 0;
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    loader.DownLoadTexture(
        server.Url("/broken.png"), [&](auto t) { textures.push_back(t); }, [&] { ++errors; }, true, 2, 0);
    FramesUntil([&] { return errors > 0; });
    Frames(0.05f);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(textures.empty());
    EXPECT_EQ(server.Requests("/broken.png"), 3);
    EXPECT_TRUE(h.LogContains("retry: 1"));
    EXPECT_TRUE(h.LogContains("retry: 0"));

    // Without needRetry a failure calls nothing.
    loader.DownLoadTexture(
        server.Url("/broken.png"), [&](auto t) { textures.push_back(t); }, [&] { ++errors; }, false, 2, 0);
    Settle();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(textures.empty());
    EXPECT_EQ(server.Requests("/broken.png"), 4);

    ServePng("/fine.png", 5, 3);
    loader.DownLoadTexture(
        server.Url("/fine.png"), [&](auto t) { textures.push_back(t); }, nullptr, true, 2, 0);
    FramesUntil([&] { return !textures.empty(); });
    ASSERT_TRUE(textures[0]);
    EXPECT_EQ(textures[0]->height(), 3);
    // Served from the texture cache, in the same call.
    loader.DownLoadTexture(
        server.Url("/fine.png"), [&](auto t) { textures.push_back(t); }, nullptr, true, 2, 0);
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[1], textures[0]);
    EXPECT_EQ(server.Requests("/fine.png"), 1);
}

TEST_F(ResourceLoaderManagerTest, EmptyAddressesCallOnlyTheTextureErrorCallback) {
    int errors = 0, answers = 0;
    loader.DownLoadTexture(
        "", [&](auto) { ++answers; }, [&] { ++errors; }, false, 0, 0);
    loader.DownLoadTexture("", nullptr, nullptr, true, 3, 0);
    loader.DownloadSprite("", [&](SpritePtr) { ++answers; });
    loader.DownloadSpriteDefault(
        "", [&](SpritePtr) { ++answers; }, true);
    Settle();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(loader.dicWait.empty());
    EXPECT_FALSE(loader.GetWWW(""));
}

TEST_F(ResourceLoaderManagerTest, TheLocalPngCacheIsWrittenOnTheFirstRunAndReadOnTheNext) {
    ServePng("/covers/cover.jpg", 12, 9);
    ServePng("/art/logo.png", 6, 6);
    struct Case {
        const char* path;
        const char* file;
    };
    // The cached file always ends in .png: cover.jpg becomes cover.jpg.png, while logo.png is not
    // given a second ending.
    for (const Case& c : {Case{"/covers/cover.jpg", "cover.jpg.png"}, Case{"/art/logo.png", "logo.png"}}) {
        const std::string url = server.Url(c.path);
        Answers run1;
        loader.DownloadSpriteDefault(url, run1.Callback(), true);
        FramesUntil([&] { return !run1.sprites.empty(); });
        ASSERT_TRUE(run1.sprites.at(0)) << c.path;
        // Unlike DownloadSprite, this sprite covers the whole texture, so the 12 by 9 picture is
        // not cut to a square.
        EXPECT_EQ(run1.sprites[0]->rect, glm::vec4(0, 0, run1.sprites[0]->texture->width(), run1.sprites[0]->texture->height()));
        const fs::path file = dir / c.file;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        auto onDisk = engine::Texture2D::FromBytes(*Kestrova::Utils::FileUtilities::LoadFile(file.string(), true));
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->width(), run1.sprites[0]->texture->width());
        // Once the file exists, the lookup returns it as a file address that can be loaded like
        // any other.
        EXPECT_EQ(loader.GetPathFileCache(Loader().FileNameOf(url)), "file://" + file.string());

        // The next run of the app: nothing in memory, the file on disk.
        ResetLoader();
        // Moves the file's time back an hour, so that writing it again would change the stamp for
        // certain, even on a coarse file clock.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        auto stamp = fs::last_write_time(file);
        Answers run2;
        loader.DownloadSpriteDefault(url, run2.Callback(), true);
        FramesUntil([&] { return !run2.sprites.empty(); });
        ASSERT_TRUE(run2.sprites.at(0)) << c.path;
        EXPECT_EQ(run2.sprites[0]->texture->width(), onDisk->width());
        // Still the one request from the first run, so the second run read the file.
        EXPECT_EQ(server.Requests(c.path), 1) << c.path;
        EXPECT_EQ(fs::last_write_time(file), stamp) << c.path;
        // A sprite from disk is stored under the file address, so a lookup by the web address does
        // not find it.
        EXPECT_TRUE(loader.dicSpriteLoader.count("file://" + file.string()));
        EXPECT_FALSE(loader.dicSpriteLoader.count(url));
    }
    // Without cacheLocal nothing is written and the address itself is the key.
    ServePng("/plain/photo.jpg", 4, 4);
    Answers plain;
    loader.DownloadSpriteDefault(server.Url("/plain/photo.jpg"), plain.Callback(), false);
    FramesUntil([&] { return !plain.sprites.empty(); });
    EXPECT_FALSE(fs::exists(dir / "photo.jpg.png"));
    EXPECT_TRUE(loader.dicSpriteLoader.count(server.Url("/plain/photo.jpg")));
}

TEST_F(ResourceLoaderManagerTest, CacheFileNamesStayInsideTheWritableFolder) {
    // A decoy outside the folder, where a decoded "../" would lead.
    fs::create_directories(dir);
    const std::string decoy = Png(50, 50);
    std::ofstream(dir.parent_path() / "escape.png", std::ios::binary) << decoy;

    ServePng("/img/..%2Fescape", 3, 2);
    const std::string url = server.Url("/img/..%2Fescape");
    Answers run1;
    loader.DownloadSpriteDefault(url, run1.Callback(), true);
    FramesUntil([&] { return !run1.sprites.empty(); });
    ASSERT_TRUE(fs::is_regular_file(dir / "..%2Fescape.png"));
    ResetLoader();
    Answers run2;
    loader.DownloadSpriteDefault(url, run2.Callback(), true);
    FramesUntil([&] { return !run2.sprites.empty(); });
    ASSERT_TRUE(run2.sprites.at(0));
    EXPECT_EQ(run2.sprites[0]->texture->width(), 3);
    EXPECT_EQ(server.Requests("/img/..%2Fescape"), 1);

    // Names handed in directly keep only their last segment.
    engine::Texture2D t(2, 2);
    for (const std::string& name :
         std::vector<std::string>{"../../outside", "..\\..\\outside", std::string("nul\0byte", 8), "sub/../..", ""}) {
        std::string path = loader.GetLocalCachePath(name);
        EXPECT_EQ(fs::path(path).parent_path(), dir) << name;
        EXPECT_NE(fs::path(path).filename(), "..") << name;
        loader.SaveToLocalCacheFile(t, name);
        EXPECT_TRUE(loader.CheckExistCacheFile(name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "outside.png"));
    EXPECT_TRUE(fs::exists(dir / "outside.png"));
}

TEST_F(ResourceLoaderManagerTest, RemoveTextureDropsTheTextureItsDownloadAndItsSprites) {
    ServePng("/face.png", 10, 20);
    const std::string url = server.Url("/face.png");
    Answers a;
    loader.DownloadSprite(url, a.Callback());
    FramesUntil([&] { return !a.sprites.empty(); });
    // Held on purpose past the removal, to show that a sprite can be dead while someone still
    // points at it.
    SpritePtr sprite = a.sprites.at(0);
    ASSERT_TRUE(sprite && sprite->alive());

    loader.RemoveTexture(url);
    EXPECT_FALSE(sprite->alive());
    EXPECT_FALSE(loader.dicTextureLoader.count(url));
    EXPECT_FALSE(loader.dicResourceLoader.count(url));
    EXPECT_FALSE(loader.dicSpriteLoader.count(url));
    // A second removal and an empty address find nothing and must pass quietly.
    loader.RemoveTexture(url);
    loader.RemoveTexture("");

    Answers again;
    loader.DownloadSprite(url, again.Callback());
    FramesUntil([&] { return !again.sprites.empty(); });
    ASSERT_TRUE(again.sprites.at(0));
    EXPECT_TRUE(again.sprites[0]->alive());
    // The stored download went too, so the picture is fetched again and not rebuilt from old
    // bytes.
    EXPECT_EQ(server.Requests("/face.png"), 2);
}

TEST_F(ResourceLoaderManagerTest, DisposeAndTheFreeingOperations) {
    ServePng("/pic.png", 4, 4);
    server.Set("/song.mp3", {200, "ID3 not really audio"});
    fs::create_directories(dir);
    server.Set("/pack.bundle", {200, Zip(dir / "pack.zip", Png(2, 2))});
    server.Set("/other.bin", {200, "bytes"});
    // A bundle that nobody opened yet still counts as one.
    server.Set("/unopened.bundle", {200, Zip(dir / "unopened.zip", Png(2, 2))});

    auto fetch = [&](const std::string& path) {
        engine::HttpRequest got;
        DownloadFileUtil::Instance().OnDownloadFile(
            server.Url(path), [&](engine::HttpRequest d) { got = d; }, nullptr, 5, true, 0, 0);
        FramesUntil([&] { return bool(got); });
        return got;
    };
    Answers pic;
    loader.DownloadSprite(server.Url("/pic.png"), pic.Callback());
    FramesUntil([&] { return !pic.sprites.empty(); });
    engine::HttpRequest song = fetch("/song.mp3"), pack = fetch("/pack.bundle"), other = fetch("/other.bin"),
                        unopened = fetch("/unopened.bundle");
    auto bundle = pack.assetBundle();
    ASSERT_TRUE(bundle);
    auto icon = bundle->LoadTexture("art/icon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(loader.GetLoader().size(), 5u);

    loader.FreeAudioAndAssetBundle();
    EXPECT_TRUE(song.disposed());
    EXPECT_TRUE(pack.disposed());
    EXPECT_TRUE(unopened.disposed());
    EXPECT_TRUE(bundle->unloaded());
    EXPECT_TRUE(icon->destroyed());
    EXPECT_FALSE(other.disposed());
    EXPECT_EQ(loader.GetLoader().size(), 2u);
    EXPECT_TRUE(pic.sprites.at(0)->alive());

    // Dispose one: its texture and every cache entry of its URL go.
    engine::HttpRequest picture = loader.GetWWW(server.Url("/pic.png"));
    ASSERT_TRUE(picture);
    loader.DisposeWWW(server.Url("/pic.png"), picture);
    EXPECT_TRUE(picture.disposed());
    EXPECT_FALSE(pic.sprites[0]->alive());
    EXPECT_FALSE(loader.dicSpriteLoader.count(server.Url("/pic.png")));
    EXPECT_FALSE(loader.dicTextureLoader.count(server.Url("/pic.png")));
    EXPECT_FALSE(loader.GetWWW(server.Url("/pic.png")));
    loader.DisposeWWW("anything", {});

    // ClearWWW forgets without freeing; FreeMemory frees the rest.
    loader.ClearWWW(server.Url("/other.bin"));
    EXPECT_FALSE(other.disposed());
    EXPECT_TRUE(loader.GetLoader().empty());
}

TEST_F(ResourceLoaderManagerTest, FreeMemoryFreesEverythingButTheWaitingRequests) {
    ServePng("/a.png", 4, 2);
    server.Set("/stuck.png", {200, Png(4, 4), Mode::Stall, 10});
    Answers a;
    loader.DownloadSprite(server.Url("/a.png"), a.Callback());
    FramesUntil([&] { return !a.sprites.empty(); });
    Answers stuck;
    loader.DownloadSprite(server.Url("/stuck.png"), stuck.Callback());
    Frames(0.05f);
    engine::HttpRequest download = loader.GetWWW(server.Url("/a.png"));
    ASSERT_TRUE(download);

    loader.FreeMemory();
    EXPECT_TRUE(download.disposed());
    EXPECT_FALSE(a.sprites.at(0)->alive());
    EXPECT_TRUE(loader.dicResourceLoader.empty());
    EXPECT_TRUE(loader.dicTextureLoader.empty());
    EXPECT_TRUE(loader.dicSpriteLoader.empty());
    EXPECT_EQ(loader.dicWait.count(server.Url("/stuck.png")), 1u);

    // A kept download may be dropped by anyone; a fresh AddWWW of an errored one is refused.
    server.Set("/nope", {404, ""});
    engine::HttpRequest failed;
    DownloadFileUtil::Instance().OnDownloadFile(
        server.Url("/nope"), [&](engine::HttpRequest d) { failed = d; }, nullptr, 5, false, 0, 0);
    FramesUntil([&] { return bool(failed); });
    loader.AddWWW("key", failed);
    loader.AddWWW("key", {});
    EXPECT_TRUE(loader.GetLoader().empty());
}

TEST_F(ResourceLoaderManagerTest, TheLogNamesAnImageWithoutItsQuery) {
    // The file name is the address's last segment, query and all; only the name is logged.
    loader.SaveToLocalCacheFile(engine::Texture2D(), loader.FileNameOf(server.Url("/covers/cover.jpg?token=s3cret")));
    EXPECT_TRUE(h.LogContains("no PNG for cover.jpg"));
    EXPECT_FALSE(h.LogContains("s3cret"));
}
