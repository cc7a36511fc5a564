// SPDX-License-Identifier: Apache-2.0
// The existence test on a POSIX file system: names are bytes, links are names
// of their own, and a name that is not plain ASCII is spelled by the JVM
// (here the fake one, spelling as a JVM under a UTF-8 locale does; the real
// JVM's spellings under other locales are the JVM suites' business).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "java_file_lookup_fixture.h"
#include "linked_exports.h"
#include "naming.h"

namespace fs = std::filesystem;

namespace {

TEST_F(JavaFileLookup, LinksTakeTheNameEvenWhenDangling) {
    touch("file.prt");
    fs::create_symlink(path("nowhere"), path("dangling.prt"));
    fs::create_symlink(path("file.prt"), path("link.prt"));

    EXPECT_TRUE(nameExists(path("dangling.prt"))) << "writing through it would create a file elsewhere";
    EXPECT_TRUE(nameExists(path("link.prt")));
}

TEST_F(JavaFileLookup, TestsTheFileJavaWouldOpen) {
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
TEST_F(JavaFileLookup, TestsThePathJavaIoNormalisesTo) {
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

// A JVM whose file names are UTF-8 (as this fake one's are) spells a string
// without surrogates as its modified UTF-8 stands; what holds one it spells
// itself.
TEST_F(JavaFileLookup, AsksTheJvmToSpellOnlyWhatItsUtf8CannotTell) {
    const std::string smile = "\xED\xA0\xBD\xED\xB8\x80";  // U+1F600 as JNI hands it over
    struct Case {
        const char* what;
        std::string name;
        int spelled;
    };
    const Case cases[] = {
        {"plain ASCII", "gear.prt", 0},
        {"ASCII needing normalisation", "sub//gear.prt/", 0},
        {"non-ASCII, as its own UTF-8",
         "g\xC3\xA9"
         "ar.prt",
         0},
        {"a supplementary character", "g" + smile + "ar.prt", 1},
        {"a supplementary character, needing normalisation", "sub//g" + smile + "ar.prt/", 1},
        {"a lone surrogate",
         "g\xED\xA0\x80"
         "ar.prt",
         1},
        {"U+0000, which names nothing", "a\xC0\x80.prt", 0},
        {"bytes that do not decode", "\xFF.prt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakejvm::FakeJvm jvm;
        xel::JavaFileLookup(jvm.env(), {})(path(c.name));
        EXPECT_EQ(jvm.namesSpelled(), c.spelled);
        EXPECT_EQ(jvm.spellingsReleased(), c.spelled);
        EXPECT_EQ(jvm.stringsCreated(), c.spelled);
        EXPECT_EQ(jvm.referencesDeleted(), c.spelled) << "every reference made is deleted";
    }
}

// The candidates of one search differ only in ASCII after their last
// non-ASCII character, so the JVM spells that head once a search; each
// candidate is still the file Java would open under its name.
TEST_F(JavaFileLookup, ASearchHasTheJvmSpellItsHeadOnce) {
    const std::string smile = "\xED\xA0\xBD\xED\xB8\x80";  // U+1F600 as JNI hands it over
    for (const char* taken : {"g\xF0\x9F\x98\x80"
                              "ar_CATPart.prt",
                              "g\xF0\x9F\x98\x80"
                              "ar_CATPart-1.prt",
                              "g\xF0\x9F\x98\x80"
                              "ar_CATPart-2.prt"})
        touch(taken);
    fakejvm::FakeJvm jvm;
    xel::NameString name(path("g" + smile + "ar_CATPart.prt"));
    EXPECT_TRUE(
        xel::findFreeName(name, xel::OutputKind::kPrt, xel::SuffixStyle::kHyphen, xel::JavaFileLookup(jvm.env(), {})));
    EXPECT_EQ(std::string_view(name), path("g" + smile + "ar_CATPart-3.prt"));
    EXPECT_EQ(jvm.namesSpelled(), 1);
    EXPECT_EQ(jvm.referencesDeleted(), jvm.referencesMade());

    // A name as given may end in characters its numbered candidates lack;
    // their head is then another, spelled anew.
    touch("\xC3\xA9.\xC3\xBC");
    touch("\xC3\xA9_1.prt");
    xel::NameString other(path("\xC3\xA9.\xC3\xBC"));
    EXPECT_TRUE(xel::findFreeName(other, xel::OutputKind::kPrt, xel::SuffixStyle::kUnderscore,
                                  xel::JavaFileLookup(jvm.env(), {})));
    EXPECT_EQ(std::string_view(other), path("\xC3\xA9_2.prt"));
}

// A search's numbered candidates share their head, and the lookup works out
// once what that opens as; each candidate must still open as it does alone,
// however java.io normalises the head and the JVM spells it.
TEST_F(JavaFileLookup, NumberedCandidatesAnswerAsTheyDoAlone) {
    const std::string smile = "\xED\xA0\xBD\xED\xB8\x80";  // U+1F600 as JNI hands it over
    fs::create_directory(path("sub"));
    struct Case {
        const char* what;
        std::string head;
        std::string onDisk;  // the head as Java names its files; empty for none
    };
    const Case cases[] = {
        {"plain ASCII", "plain-", "plain-"},
        {"a run of separators", "sub//run-", "sub/run-"},
        {"a run longer than a path may be", "sub" + std::string(5000, '/') + "long-", "sub/long-"},
        {"a base that ends in a separator", "sub/_", "sub/_"},
        {"non-ASCII, as its own UTF-8",
         "g\xC3\xA9"
         "ar-",
         "g\xC3\xA9"
         "ar-"},
        {"a supplementary character, which the JVM spells", "g" + smile + "ar_",
         "g\xF0\x9F\x98\x80"
         "ar_"},
        {"a lone surrogate, which the JVM spells '?'", "a\xED\xA0\x80z-", "a?z-"},
        {"a run of separators and a supplementary character", "sub//g" + smile + "-", "sub/g\xF0\x9F\x98\x80-"},
        {"bytes that do not decode", "\xFF\xFE-", "\xFF\xFE-"},
        {"U+0000, which names nothing", "a\xC0\x80z-", ""},
    };
    const char* const tails[] = {"1.prt", "2.CATPart", "10.CATProduct", "999.prt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.onDisk.empty()) {
            touch(c.onDisk + tails[0]);
            touch(c.onDisk + tails[3]);
        }
        fakejvm::FakeJvm jvm;
        xel::JavaFileLookup lookup(jvm.env(), {});
        auto numberedExists = lookup.numbered(path(c.head));
        for (const char* tail : tails) {
            SCOPED_TRACE(tail);
            const std::string candidate = path(c.head + tail);
            EXPECT_EQ(numberedExists(candidate), nameExists(candidate));
        }
        EXPECT_EQ(nameExists(path(c.head + tails[0])), !c.onDisk.empty()) << "what was made is found";
    }
}

// A JVM out of memory cannot spell the name, and no other spelling may stand
// in for its own: the call ends with null and the JVM's exception pending,
// or, where libjava failed without raising one, an OutOfMemoryError of the
// library's, so that Java never sees null for a name.
TEST_F(JavaFileLookup, AJvmThatCannotSpellEndsTheCallWithAnException) {
    const char* const methods[] = {"getOutFileName", "getV5OutFileName", "updateNameOfV5File"};
    struct Case {
        const char* what;
        bool throws;
        fakejvm::JavaException thrown;
    };
    const Case cases[] = {
        {"its exception", true, {"java/lang/OutOfMemoryError", ""}},
        {"none of its own", false, {"java/lang/OutOfMemoryError", "libXelJNI ran out of memory naming an output file"}},
    };
    for (const Case& c : cases) {
        for (const char* method : methods) {
            SCOPED_TRACE(std::string(method) + ", " + c.what);
            fakejvm::FakeJvm jvm;
            jvm.failSpellFileName(true, c.throws);
            const jstring first = jvm.newString(path("w\\p\xED\xA0\xBD\xED\xB8\x80.prt"));
            const jstring result = testsupport::callExport(method, jvm.env(), first, jvm.newString(path("o")));
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(jvm.pendingException(), c.thrown);
            EXPECT_EQ(jvm.namesSpelled(), 0);
            EXPECT_EQ(jvm.charsReleased(), jvm.charsTaken());
            EXPECT_EQ(jvm.referencesDeleted(), jvm.referencesMade()) << "no result made, every reference deleted";
        }
    }
}

}  // namespace
