// SPDX-License-Identifier: Apache-2.0
// The bytes a JVM names a file with under each locale: the existence test
// must look up the file Java made, and the same String names another file
// under another locale. The test folder's own Latin-1, KOI8-R and EUC-JP
// locales are found through LOCPATH.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "file_name_encoding.h"

namespace {

// A JVM starting in an environment of one locale variable, or none: the
// process begins in C, and the JVM sets the locale the environment names.
void setLocale(const char* locale) {
    ::unsetenv("LANG");
    ::unsetenv("LC_CTYPE");
    if (locale != nullptr) {
        ::setenv("LC_ALL", locale, 1);
    } else {
        ::unsetenv("LC_ALL");
    }
    std::setlocale(LC_ALL, "C");
    std::setlocale(LC_ALL, "");
}

TEST(JvmFileName, SpellsAsTheJvmDoesUnderEachLocale) {
    ASSERT_NE(std::getenv("LOCPATH"), nullptr) << "the test locales are made by the fixture";
    // Modified UTF-8, as JNI hands it over.
    const std::string e = "g\xC3\xA9"
                          "ar";                            // é U+00E9
    const std::string zhe = "\xD0\x96";                    // Ж U+0416
    const std::string zhong = "\xE4\xB8\xAD";              // 中 U+4E2D
    const std::string jisX0212 = "\xE4\xB8\x82";           // 丂 U+4E02, only in JIS X 0212
    const std::string smile = "\xED\xA0\xBD\xED\xB8\x80";  // U+1F600 as a surrogate pair
    const std::string lone = "a\xED\xA0\x80";              // a lone high surrogate
    struct Case {
        const char* what;
        const char* locale;  // null: no locale variable at all
        std::string javaString;
        std::string want;
    };
    const Case cases[] = {
        {"UTF-8: as written", "C.UTF-8", e, e},
        {"UTF-8: a pair is one 4-byte sequence", "C.UTF-8", smile, "\xF0\x9F\x98\x80"},
        {"UTF-8: a lone surrogate is '?'", "C.UTF-8", lone, "a?"},
        {"C: US-ASCII, '?' for the rest", "C", e, "g?ar"},
        {"POSIX: the same", "POSIX", e, "g?ar"},
        {"no locale variable: the same", nullptr, e, "g?ar"},
        {"a locale this system lacks leaves the JVM in C", "xx_XX.UTF-8", e, "g?ar"},
        {"C: a pair is one character, one '?'", "C", smile + "b", "?b"},
        {"C: a lone surrogate is one '?'", "C", lone, "a?"},
        {"Latin-1: one byte up to U+00FF", "en_US.ISO-8859-1", e,
         "g\xE9"
         "ar"},
        {"Latin-1: '?' past it", "en_US.ISO-8859-1", zhong, "?"},
        {"Latin-1: unit by unit, so a pair is two '?'", "en_US.ISO-8859-1", smile, "??"},
        {"KOI8-R through iconv, '?' for what it lacks", "ru_RU.KOI8-R", zhe + "\xC3\xA9", "\xF6?"},
        {"EUC-JP through iconv", "ja_JP.EUC-JP", zhong, "\xC3\xE6"},
        {"EUC-JP as the JVM reads it on Linux: no JIS X 0212", "ja_JP.EUC-JP", jisX0212 + zhong, "?\xC3\xE6"},
        {"EUC-JP: a pair it cannot hold is one '?'", "ja_JP.EUC-JP", smile, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLocale(c.locale);
        std::pmr::string out;
        xel::appendFileName(c.javaString, xel::jvmFileNameCodeset(), out);
        EXPECT_EQ(std::string(out), c.want);
    }
    setLocale("C.UTF-8");
}

}  // namespace
