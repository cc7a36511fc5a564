// The existence test on Windows: files are named in UTF-16, as Java names
// them, and a full path past MAX_PATH needs the long form.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "naming.h"
#include "on_disk.h"

namespace {

class OnWindowsDisk : public OnDisk {
protected:
    // Creates a file under its UTF-16 name, as Java does with a String's
    // units, in the long form so that any length works.
    void createWide(const std::wstring& name) const {
        const std::wstring full = L"\\\\?\\" + folder_.wstring() + L"\\" + name;
        const HANDLE file =
            ::CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
        ::CloseHandle(file);
    }
    void createFolderWide(const std::wstring& name) const {
        const std::wstring full = L"\\\\?\\" + folder_.wstring() + L"\\" + name;
        ASSERT_TRUE(::CreateDirectoryW(full.c_str(), nullptr)) << "error " << ::GetLastError();
    }
};

TEST_F(OnWindowsDisk, TestsTheFileJavaWouldOpen) {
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
        createWide(c.onDisk);
        EXPECT_TRUE(xel::nameExists(path(c.fromJni)));
    }
}

TEST_F(OnWindowsDisk, BytesAreNotReadInTheCodePage) {
    // What the ANSI API would make of the two bytes of "é" in code page 1252.
    createWide(L"\u00C3\u00A9.prt");
    EXPECT_FALSE(xel::nameExists(path("\xC3\xA9.prt")));
}

TEST_F(OnWindowsDisk, LongPathsAreTestedInTheLongForm) {
    // Three folders of 100 characters put the file well past MAX_PATH.
    const std::wstring wideFolder(100, L'd');
    const std::string folder(100, 'd');
    createFolderWide(wideFolder);
    createFolderWide(wideFolder + L"\\" + wideFolder);
    createFolderWide(wideFolder + L"\\" + wideFolder + L"\\" + wideFolder);
    createWide(wideFolder + L"\\" + wideFolder + L"\\" + wideFolder + L"\\p\u00E9.prt");
    const std::string deep = path(folder + "\\" + folder + "\\" + folder);
    ASSERT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH));

    EXPECT_TRUE(xel::nameExists(deep + "\\p\xC3\xA9.prt"));
    EXPECT_TRUE(xel::nameExists(deep)) << "a folder";
    EXPECT_TRUE(xel::nameExists(path(folder + "/" + folder + "/" + folder + "/p\xC3\xA9.prt")))
        << "'/' separates as it does in the plain form";
    EXPECT_TRUE(
        xel::nameExists(path(folder + "\\.\\" + folder + "\\..\\" + folder + "\\" + folder + "\\p\xC3\xA9.prt")))
        << "'.' and '..' resolve as they do in the plain form";
    EXPECT_FALSE(xel::nameExists(deep + "\\missing.prt"));

    // The same file by a short relative name whose full form is long.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(path(folder + "\\" + folder + "\\" + folder));
    EXPECT_TRUE(xel::nameExists("p\xC3\xA9.prt"));
    std::filesystem::current_path(before);
}

TEST_F(OnWindowsDisk, BytesNoJvmProducesCountAsTaken) {
    // Nothing is there; but no decoding can say which file is meant, and a
    // name reported free is one the caller writes to.
    EXPECT_TRUE(xel::nameExists(path("\xFF\xFE.prt")));
    EXPECT_TRUE(xel::nameExists(path("\xC3.prt"))) << "a sequence cut short";
}

}  // namespace
