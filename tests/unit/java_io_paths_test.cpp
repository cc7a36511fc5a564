// SPDX-License-Identifier: Apache-2.0
// The path java.io opens for a String, on both platforms: java.io.File
// normalises every path it is given, so the existence test must ask about
// the normalised one. Both rules are pure, so both run everywhere.
#include <gtest/gtest.h>

#include <string>

#include "java_io_paths.h"

namespace {

TEST(NormalizeUnixPath, CollapsesRunsAndDropsATrailingSeparator) {
    struct Case {
        const char* what;
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {"normal", "a/b.prt", "a/b.prt"},
        {"empty", "", ""},
        {"trailing separator", "customer/", "customer"},
        {"trailing run", "x//", "x"},
        {"run inside", "a//b///c.prt", "a/b/c.prt"},
        {"absolute, run at the start", "//a", "/a"},
        {"the root", "/", "/"},
        {"only separators", "///", "/"},
        {"backslash is no separator", "a\\\\b\\", "a\\\\b\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::pmr::string out = "left over";
        xel::normalizeUnixPath(c.in, out);
        EXPECT_EQ(out, c.want);
    }
}

TEST(NormalizeWindowsPath, ReadsSlashAsBackslashAndKeepsRootsAndUncPrefixes) {
    struct Case {
        const char* what;
        const wchar_t* in;
        const wchar_t* want;
    };
    const Case cases[] = {
        {"normal", L"sub\\part.prt", L"sub\\part.prt"},
        {"empty", L"", L""},
        {"trailing backslash", L"customer\\", L"customer"},
        {"trailing slash", L"customer/", L"customer"},
        {"slashes inside and a trailing run", L"sub/part//", L"sub\\part"},
        {"mixed run inside", L"a\\/\\b", L"a\\b"},
        {"a drive's root keeps its separator", L"C:/", L"C:\\"},
        {"a drive's root, run", L"C:\\\\", L"C:\\"},
        {"drive-relative", L"C:a//b", L"C:a\\b"},
        {"leading separators before a drive go", L"/c:/path/", L"c:\\path"},
        {"UNC prefix kept, runs after it collapse", L"//host//share/", L"\\\\host\\share"},
        {"UNC prefix of three", L"\\\\\\host", L"\\\\host"},
        {"the root of the current drive", L"/", L"\\"},
        {"a run at the start that is a UNC prefix", L"\\\\", L"\\\\"},
        {"a colon past the drive forces the whole path through", L"a:b:c\\", L"a:b:c"},
        {"long-path prefix kept as a UNC-like start", L"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::pmr::wstring out = L"left over";
        xel::normalizeWindowsPath(c.in, out);
        EXPECT_EQ(std::wstring(out), c.want);
    }
}

}  // namespace
