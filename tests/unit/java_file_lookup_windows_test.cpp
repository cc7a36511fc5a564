// SPDX-License-Identifier: Apache-2.0
// The existence test on Windows: files are named in UTF-16, as Java names
// them, and a full path past MAX_PATH needs the long form.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "java_file_lookup_fixture.h"
#include "naming.h"

namespace {

// Creates a file under its UTF-16 name in `folder`, as Java does with a
// String's units, in the long form so that any length works.
void createWide(const std::filesystem::path& folder, const std::wstring& name) {
    const std::wstring full = L"\\\\?\\" + folder.wstring() + L"\\" + name;
    const HANDLE file =
        ::CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    ::CloseHandle(file);
}

void createFolderWide(const std::filesystem::path& folder, const std::wstring& name) {
    const std::wstring full = L"\\\\?\\" + folder.wstring() + L"\\" + name;
    ASSERT_TRUE(::CreateDirectoryW(full.c_str(), nullptr)) << "error " << ::GetLastError();
}

TEST_F(JavaFileLookup, TestsTheFileJavaWouldOpen) {
    // The file as Java creates it from the String's UTF-16 units, and the
    // modified UTF-8 that JNI hands the library for the same String.
    struct Case {
        const char* what;
        std::wstring onDisk;
        const char* fromJni;
    };
    const Case cases[] = {
        {"two-byte character", L"\u00E9.prt", "\xC3\xA9.prt"},
        {"three-byte characters", L"\u90E8\u54C1.prt", "\xE9\x83\xA8\xE5\x93\x81.prt"},
        {"supplementary character, a surrogate pair in both", L"\U0001F600.prt", "\xED\xA0\xBD\xED\xB8\x80.prt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        createWide(folder_, c.onDisk);
        EXPECT_TRUE(nameExists(path(c.fromJni)));
    }
}

TEST_F(JavaFileLookup, BytesAreNotReadInTheCodePage) {
    // What the ANSI API would make of the two bytes of "é" in code page 1252.
    createWide(folder_, L"\u00C3\u00A9.prt");
    EXPECT_FALSE(nameExists(path("\xC3\xA9.prt")));
}

TEST_F(JavaFileLookup, LongPathsAreTestedInTheLongForm) {
    // Three folders of 100 characters put the file well past MAX_PATH.
    const std::wstring wideFolder(100, L'd');
    const std::string folder(100, 'd');
    createFolderWide(folder_, wideFolder);
    createFolderWide(folder_, wideFolder + L"\\" + wideFolder);
    createFolderWide(folder_, wideFolder + L"\\" + wideFolder + L"\\" + wideFolder);
    createWide(folder_, wideFolder + L"\\" + wideFolder + L"\\" + wideFolder + L"\\p\u00E9.prt");
    const std::string deep = path(folder + "\\" + folder + "\\" + folder);
    ASSERT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH));

    EXPECT_TRUE(nameExists(deep + "\\p\xC3\xA9.prt"));
    EXPECT_TRUE(nameExists(deep)) << "a folder";
    EXPECT_TRUE(nameExists(path(folder + "/" + folder + "/" + folder + "/p\xC3\xA9.prt")))
        << "'/' separates as it does in the plain form";
    EXPECT_TRUE(nameExists(path(folder + "\\.\\" + folder + "\\..\\" + folder + "\\" + folder + "\\p\xC3\xA9.prt")))
        << "'.' and '..' resolve as they do in the plain form";
    EXPECT_FALSE(nameExists(deep + "\\missing.prt"));

    // The same file by a short relative name whose full form is long.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(path(folder + "\\" + folder + "\\" + folder));
    EXPECT_TRUE(nameExists("p\xC3\xA9.prt"));
    std::filesystem::current_path(before);
}

// The search works out the full path of its base once and appends each
// candidate's suffix to it. Near MAX_PATH the candidates cross from the plain
// form to the long one as their numbers gain digits; each must still be found
// where it is. (wine takes plain paths past MAX_PATH too, so under wine this
// shows that the long form names the right file, not that it is needed.)
TEST_F(JavaFileLookup, NumberedCandidatesAreFoundOnEitherSideOfMaxPath) {
    const std::wstring full = std::filesystem::absolute(folder_).wstring();
    for (std::size_t baseLength = MAX_PATH - 12; baseLength <= MAX_PATH + 1; ++baseLength) {
        for (const int taken : {1, 10, 100}) {
            const std::wstring folder = L"d" + std::to_wstring(baseLength) + L"-" + std::to_wstring(taken);
            createFolderWide(folder_, folder);
            const std::size_t prefix = full.size() + 1 + folder.size() + 1;
            ASSERT_LT(prefix, baseLength);
            const std::wstring stem(baseLength - prefix, L'p');
            createWide(folder_, folder + L"\\" + stem + L".prt");
            for (int n = 1; n < taken; ++n)
                createWide(folder_, folder + L"\\" + stem + L"-" + std::to_wstring(n) + L".prt");

            const std::string base =
                path(std::string(folder.begin(), folder.end()) + "\\" + std::string(stem.size(), 'p'));
            SCOPED_TRACE("base of " + std::to_string(baseLength) + " units, " + std::to_string(taken) + " taken");
            xel::NameString name(base + ".prt");
            EXPECT_TRUE(findFreeName(name, xel::OutputKind::kPrt, xel::SuffixStyle::kHyphen));
            EXPECT_EQ(std::string_view(name), base + "-" + std::to_string(taken) + ".prt");
        }
    }
}

// A search's numbered candidates share their head, which the lookup reads,
// normalises and resolves to a full path once; each candidate must still be
// found as it is alone, whatever the head's separators, '.' and '..', and
// where its last component begins with a device's name.
TEST_F(JavaFileLookup, NumberedCandidatesAnswerAsTheyDoAlone) {
    createFolderWide(folder_, L"sub");
    struct Case {
        const char* what;
        std::string head;
        std::wstring onDisk;  // the head as Java names its files; empty for none
    };
    const Case cases[] = {
        {"plain", "plain-", L"plain-"},
        {"non-ASCII", "p\xC3\xA9-", L"p\u00E9-"},
        {"'/' and a run of separators", "sub//run_", L"sub\\run_"},
        {"'.' and '..'", "sub\\.\\..\\sub\\dots-", L"sub\\dots-"},
        {"a name that a device's begins", "COM1-", L"COM1-"},
        {"a device's name before a '.' of its own", "NUL.b-", L""},
        {"bytes that do not decode", "\xFF-", L""},
        {"U+0000, which names nothing", "a\xC0\x80-", L""},
    };
    const char* const tails[] = {"1.prt", "2.CATPart", "10.CATProduct", "999.prt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.onDisk.empty()) {
            createWide(folder_, c.onDisk + L"1.prt");
            createWide(folder_, c.onDisk + L"999.prt");
        }
        fakejvm::FakeJvm jvm;
        xel::JavaFileLookup lookup(jvm.env(), {});
        auto numberedExists = lookup.numbered(path(c.head));
        for (const char* tail : tails) {
            SCOPED_TRACE(tail);
            const std::string candidate = path(c.head + tail);
            EXPECT_EQ(numberedExists(candidate), nameExists(candidate));
        }
        if (!c.onDisk.empty()) {
            EXPECT_TRUE(nameExists(path(c.head + tails[0]))) << "what was made is found";
        }
    }
}

TEST_F(JavaFileLookup, BytesNoJvmProducesCountAsTaken) {
    // Nothing is there; but no decoding can say which file is meant, and a
    // name reported free is one the caller writes to.
    EXPECT_TRUE(nameExists(path("\xFF\xFE.prt")));
    EXPECT_TRUE(nameExists(path("\xC3.prt"))) << "a sequence cut short";
    // Overlong forms read as shorter characters to a careless decoder, and
    // would then be looked up as a name nobody made.
    EXPECT_TRUE(nameExists(path("\xE0\x82\x80.prt"))) << "an overlong 3-byte U+0080";
    EXPECT_TRUE(nameExists(path("\xE0\x9F\xBF.prt"))) << "an overlong 3-byte U+07FF";
    EXPECT_TRUE(nameExists(path("\xC1\x81.prt"))) << "an overlong 2-byte 'A'";
}

}  // namespace
