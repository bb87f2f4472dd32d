/*
 * Checks that UTF-8 decoding keeps well-formed text and swaps ill-formed bytes for U+FFFD, and
 * that a status byte yields its channel.
 */
#include "content/BinaryContentHelper.h"
#include <gtest/gtest.h>

using Kestrova::Synth::BinaryContent::BinaryContentHelper;

TEST(BinaryContentHelper, Utf8DecodingReplacesEachIllFormedSubpart) {
    struct Case {
        std::string in, out;
    };
    const std::string R = "\xEF\xBF\xBD";
    // E2 82 before A is one valid start cut short, so it gives one R; in ED A0 80 no byte can join
    // the next, so each gives its own.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xBE", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xBE"},
        {"a\xFF"
         "b",
         "a" + R + "b"},
        {"\xC0\xAF", R + R},  // overlong
        {"\xE2\x82", R},      // cut at the end
        {"\xE2\x82"
         "A",
         R + "A"},
        {"\xED\xA0\x80", R + R + R},          // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},  // beyond U+10FFFF
        {"\xF0\x9F\x8E", R},
        {"\xE9t\xE9", R + "t" + R},  // Latin-1 text
    };
    for (const auto& c : cases) {
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size());
        EXPECT_EQ(BinaryContentHelper::DecodeUtf8(bytes), c.out) << c.in;
    }
}

TEST(BinaryContentHelper, ChannelIsTheLowNibble) {
    // 0x9A & 0x0F is 10.
    EXPECT_EQ(BinaryContentHelper::GetChannel(0x9A), 10);
    EXPECT_EQ(BinaryContentHelper::GetChannel(0xC0), 0);
}
