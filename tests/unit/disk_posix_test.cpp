// SPDX-License-Identifier: Apache-2.0
// The existence test on a POSIX file system: names are bytes, and links are
// names of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "naming.h"
#include "on_disk.h"

namespace fs = std::filesystem;

namespace {

TEST_F(OnDisk, LinksTakeTheNameEvenWhenDangling) {
    touch("file.prt");
    fs::create_symlink(path("nowhere"), path("dangling.prt"));
    fs::create_symlink(path("file.prt"), path("link.prt"));

    EXPECT_TRUE(nameExists(path("dangling.prt"))) << "writing through it would create a file elsewhere";
    EXPECT_TRUE(nameExists(path("link.prt")));
}

TEST_F(OnDisk, TestsTheFileJavaWouldOpen) {
    // The file names as Java writes them on a UTF-8 system, and the modified
    // UTF-8 that JNI hands the library for the same Java string.
    struct Case {
        const char* what;
        const char* onDisk;
        const char* fromJni;
    };
    const Case cases[] = {
        {"two-byte character", "\xC3\xA9.prt", "\xC3\xA9.prt"},
        {"three-byte character", "\xE9\x83\xA8\xE5\x93\x81.prt", "\xE9\x83\xA8\xE5\x93\x81.prt"},
        {"supplementary character arrives as a surrogate pair", "\xF0\x9F\x98\x80.prt", "\xED\xA0\xBD\xED\xB8\x80.prt"},
        {"a lone surrogate is written as '?'", "a?b.prt",
         "a\xED\xA0\x80"
         "b.prt"},
        {"bytes that do not decode are tested as given", "\xFF\xFE.prt", "\xFF\xFE.prt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touch(c.onDisk);
        EXPECT_TRUE(nameExists(path(c.fromJni)));
    }
}

// java.io drops a trailing '/' and collapses runs of them, so these name the
// file before the separator; lstat alone would find nothing under the first
// two, and nothing under the last, which is longer than a path may be until
// its runs collapse.
TEST_F(OnDisk, TestsThePathJavaIoNormalisesTo) {
    touch("customer");
    fs::create_directory(path("sub"));
    touch("sub/part");
    fs::create_symlink(path("nowhere"), path("dangling"));
    const std::string longRun(5000, '/');
    const std::string taken[] = {"customer/", "customer//", "sub//part/", "dangling/", "sub" + longRun + "part"};
    for (const std::string& name : taken) {
        SCOPED_TRACE(name.substr(0, 40));
        EXPECT_TRUE(nameExists(path(name)));
    }
    EXPECT_FALSE(nameExists(path("customer/_1.prt"))) << "a file holds no names";
    EXPECT_FALSE(nameExists(path("customer\\"))) << "a backslash is part of the name";
}

}  // namespace
