// SPDX-License-Identifier: Apache-2.0
// The decoding that decides which file the existence test looks up, and so
// what counts as taken (on Windows the decoded units are the name itself).
#include <gtest/gtest.h>

#include <string>

#include "mutf8.h"

namespace {

TEST(DecodeModifiedUtf8, AcceptsWhatAJvmWritesAndNothingElse) {
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
        std::u16string units;  // when accepted
    };
    const Case cases[] = {
        {"ASCII", "ab", true, u"ab"},
        {"two-byte form", "\xC3\xA9", true, u"\u00E9"},
        {"three-byte form", "\xE9\x83\xA8", true, u"\u90E8"},
        {"three-byte form whose middle byte carries bit 11", "\xE4\xB8\xAD", true, u"\u4E2D"},
        {"C0 80 is U+0000", "a\xC0\x80", true, std::u16string(u"a") + char16_t(0)},
        {"a surrogate pair, one unit at a time", "\xED\xA0\xBD\xED\xB8\x80", true, u"\xD83D\xDE00"},
        {"an unpaired surrogate", "\xED\xA0\x80", true, u"\xD800"},
        {"C1 81: an overlong 'A'", "\xC1\x81", false, u""},
        {"E0 80 80: an overlong U+0000", "\xE0\x80\x80", false, u""},
        {"E0 82 80: an overlong U+0080", "\xE0\x82\x80", false, u""},
        {"E0 9F BF: an overlong U+07FF", "\xE0\x9F\xBF", false, u""},
        {"E0 A0 80: the first three-byte character", "\xE0\xA0\x80", true, u"\u0800"},
        {"a four-byte form", "\xF0\x9F\x98\x80", false, u""},
        {"a raw zero byte", std::string("a\0b", 3), false, u""},
        {"a sequence cut short at the end", "a\xE9\x83", false, u""},
        {"a sequence broken by ASCII", "\xC3(", false, u""},
        {"a continuation byte alone", "\x80", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string seen;
        EXPECT_EQ(xel::forEachModifiedUtf8Unit(c.bytes, [&](char16_t unit) { seen += unit; }), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(seen, c.units);
        }
    }
}

// A byte that matters must be found in every position, and not be made up
// where there is none.
TEST(IsPlainAscii, FindsAHighOrZeroByteAnywhere) {
    for (std::size_t length = 0; length <= 20; ++length) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(xel::isPlainAscii(std::string(length, '\x7F')));
        EXPECT_TRUE(xel::isPlainAscii(std::string(length, '\x01')));
        for (std::size_t at = 0; at < length; ++at) {
            for (const char high : {'\x80', '\xC3', '\xFF'}) {
                std::string bytes(length, 'a');
                bytes[at] = high;
                EXPECT_FALSE(xel::isPlainAscii(bytes)) << "high byte at " << at;
            }
            std::string zero(length, 'a');
            zero[at] = '\0';
            EXPECT_FALSE(xel::isPlainAscii(zero)) << "zero byte at " << at;
        }
    }
}

}  // namespace
