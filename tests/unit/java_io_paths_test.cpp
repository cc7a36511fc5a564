// SPDX-License-Identifier: Apache-2.0
// The path java.io opens for a String, on both platforms: java.io.File
// normalises every path it is given, so the existence test must ask about
// the normalised one; and on Windows what the API is asked about for it. All
// of it is pure, so both platforms' rules run everywhere.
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

// What java.io leaves as it is, and the lookup hands on without a copy.
TEST(IsNormalUnixPath, NoRunAndNoLastSeparatorButTheRoot) {
    struct Case {
        const char* in;
        bool normal;
    };
    const Case cases[] = {
        {"a/b.prt", true},    {"", true},      {"/", true},   {"/a", true},
        {"customer/", false}, {"a//b", false}, {"//", false}, {"a\\\\b\\", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(xel::isNormalUnixPath(c.in), c.normal);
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
        {"a backslash before a drive goes too", L"\\c:\\path", L"c:\\path"},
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

// Short of MAX_PATH the API is asked about the path as Java passes it; past
// it, about the long form of its full path, within the longest path there is.
TEST(WindowsApiPath, TakesTheLongFormOfTheFullPathPastMaxPath) {
    const std::wstring dirs = L"C:\\w\\" + std::wstring(240, L'd') + L"\\";  // 246 units
    const std::wstring unc = L"\\\\host\\share\\" + std::wstring(245, L'd') + L"\\";
    struct Case {
        const char* what;
        std::wstring path;
        std::wstring full;
        bool found;
        std::wstring want;
    };
    const Case cases[] = {
        {"relative and short: as Java passes it", L"sub\\p.prt", L"C:\\w\\sub\\p.prt", true, L"sub\\p.prt"},
        {"a drive path, short", L"C:\\w\\p.prt", L"C:\\w\\p.prt", true, L"C:\\w\\p.prt"},
        {"a full path one short of MAX_PATH", L"p.prt", dirs + std::wstring(13, L'p'), true, L"p.prt"},
        {"a full path of MAX_PATH", L"p.prt", dirs + std::wstring(14, L'p'), true,
         L"\\\\?\\" + dirs + std::wstring(14, L'p')},
        {"relative, its full path long", L"p.prt", dirs + L"p-long-enough.prt", true,
         L"\\\\?\\" + dirs + L"p-long-enough.prt"},
        {"UNC, long", unc + L"p.prt", unc + L"p.prt", true,
         L"\\\\?\\UNC\\host\\share\\" + std::wstring(245, L'd') + L"\\p.prt"},
        {"already long, short of MAX_PATH", L"\\\\?\\" + dirs + L"p.prt", L"\\\\?\\" + dirs + L"p.prt", true,
         L"\\\\?\\" + dirs + L"p.prt"},
        {"a device path, short of MAX_PATH", L"\\\\.\\" + dirs + L"p.prt", L"\\\\.\\" + dirs + L"p.prt", true,
         L"\\\\.\\" + dirs + L"p.prt"},
        {"already long, past MAX_PATH: as it stands", L"\\\\?\\" + dirs + L"p-long-enough.prt",
         L"\\\\?\\" + dirs + L"p-long-enough.prt", true, L"\\\\?\\" + dirs + L"p-long-enough.prt"},
        {"a device path past MAX_PATH: as it stands", L"\\\\.\\" + dirs + L"p-long-enough.prt",
         L"\\\\.\\" + dirs + L"p-long-enough.prt", true, L"\\\\.\\" + dirs + L"p-long-enough.prt"},
        {"the longest path there is", L"p", L"C:\\" + std::wstring(32767 - 7, L'p'), true,
         L"\\\\?\\C:\\" + std::wstring(32767 - 7, L'p')},
        {"one unit longer: nothing can be there", L"p", L"C:\\" + std::wstring(32767 - 6, L'p'), false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::pmr::wstring out = L"left over";
        EXPECT_EQ(xel::windowsApiPath(c.path, c.full, out), c.found);
        if (c.found) {
            EXPECT_EQ(std::wstring(out), c.want);
        }
    }
}

}  // namespace
