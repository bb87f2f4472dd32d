#include "engine/net/OpenUrl.h"
#include "engine/testing/Harness.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {
std::string ReadWhenWritten(const std::filesystem::path& p) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(p);
        std::string s((std::istreambuf_iterator<char>(in)), {});
        if (s.find("end\n") != std::string::npos) return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}
}  // namespace

TEST(OpenUrl, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    engine::testing::Harness h;
    auto dir = std::filesystem::path(TENNIS_BINARY_DIR) / "test-tmp" / "opener";
    std::filesystem::create_directories(dir);
    auto out = dir / "args.txt";
    auto marker = dir / "pwned";
    // The directory outlives a run, and an old record would satisfy the poll at once.
    std::filesystem::remove(out);
    std::filesystem::remove(marker);
    auto script = dir / "record-opener";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; echo end; } > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    engine::SetUrlOpener(script.string());

    std::string url = "https://example.test/page?a=1&b=2 $(touch " + marker.string() + ");touch " + marker.string();
    ASSERT_TRUE(engine::OpenUrl(url));
    EXPECT_EQ(ReadWhenWritten(out), "1\n" + url + "\nend\n");
    EXPECT_FALSE(std::filesystem::exists(marker));

    for (std::string bad : {std::string(""), std::string("--help"), std::string("https://x.test/\nrm")})
        EXPECT_FALSE(engine::OpenUrl(bad)) << bad;
    EXPECT_TRUE(h.LogContains("refused"));

    engine::SetUrlOpener((dir / "no-such-opener").string());
    EXPECT_FALSE(engine::OpenUrl("https://example.test/"));
    EXPECT_TRUE(h.LogContains("could not start"));
    // The opener setting outlasts this test, so leave a usable one behind.
    engine::SetUrlOpener("xdg-open");
}

TEST(OpenUrl, TheLogShowsAnAddressWithoutItsQueryOrUserInfo) {
    engine::testing::Harness h;
    const std::string secret = "s3cret";
    auto dir = std::filesystem::path(TENNIS_BINARY_DIR) / "test-tmp" / "opener";
    engine::SetUrlOpener((dir / "no-such-opener").string());
    EXPECT_FALSE(engine::OpenUrl("https://player:" + secret + "@store.example.test/app/42?token=" + secret + "#" + secret));
    EXPECT_FALSE(engine::OpenUrl("-https://store.example.test/app?key=" + secret));
    engine::SetUrlOpener("xdg-open");
    EXPECT_TRUE(h.LogContains("could not start"));
    EXPECT_TRUE(h.LogContains("https://store.example.test/app/42"));
    EXPECT_TRUE(h.LogContains("refused the address '-https://store.example.test/app'"));
    EXPECT_FALSE(h.LogContains(secret));
    EXPECT_FALSE(h.LogContains("player"));
}
