#include "engine/net/UrlForLog.h"
#include <gtest/gtest.h>

TEST(UrlForLog, KeepsSchemeHostPortAndPathOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://cdn.example.test/art/cover.jpg?token=abc&x=1", "https://cdn.example.test/art/cover.jpg"},
        {"https://user:pass@cdn.example.test:8443/a#frag", "https://cdn.example.test:8443/a"},
        {"http://user@host.test?k=v", "http://host.test"},
        // An "@" in the path is no user info.
        {"https://host.test/people/@me?k=v", "https://host.test/people/@me"},
        {"https://a:b@c@host.test/", "https://host.test/"},
        {"file:///data/cover.png", "file:///data/cover.png"},
        {"cover.jpg?sig=abc", "cover.jpg"},
        {"", ""},
    };
    for (auto [url, shown] : cases) EXPECT_EQ(engine::UrlForLog(url), shown) << url;
}
