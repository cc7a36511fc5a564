// The existence test and the search against a real file system, one fresh
// folder per test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "naming.h"

namespace fs = std::filesystem;

namespace {

class OnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("xel-test-" + std::to_string(seed()));
        fs::create_directory(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Names are handed to the library as bytes; the folder prefix holds no
    // '.' or backslash, so the rules only ever see the file name part.
    std::string path(const std::string& fileName) const { return folder_.string() + "/" + fileName; }
    void touch(const std::string& fileName) const { std::ofstream(path(fileName)).put('x'); }

    fs::path folder_;
};

TEST_F(OnDisk, AnythingUnderTheNameIsTaken) {
    touch("file.prt");
    fs::create_directory(path("folder.prt"));
    fs::create_symlink(path("nowhere"), path("dangling.prt"));
    fs::create_symlink(path("file.prt"), path("link.prt"));

    EXPECT_TRUE(xel::nameExists(path("file.prt")));
    EXPECT_TRUE(xel::nameExists(path("folder.prt")));
    EXPECT_TRUE(xel::nameExists(path("dangling.prt"))) << "writing through it would create a file elsewhere";
    EXPECT_TRUE(xel::nameExists(path("link.prt")));
    EXPECT_FALSE(xel::nameExists(path("missing.prt")));
    EXPECT_FALSE(xel::nameExists(""));
    EXPECT_FALSE(xel::nameExists(path("missing/under/file.prt")));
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
        {"supplementary character arrives as a surrogate pair", "\xF0\x9F\x98\x80.prt",
         "\xED\xA0\xBD\xED\xB8\x80.prt"},
        {"a lone surrogate is written as '?'", "a?b.prt", "a\xED\xA0\x80" "b.prt"},
        {"bytes that do not decode are tested as given", "\xFF\xFE.prt", "\xFF\xFE.prt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touch(c.onDisk);
        EXPECT_TRUE(xel::nameExists(path(c.fromJni)));
    }
}

TEST_F(OnDisk, NoFileCanHoldUPlus0000) {
    touch("a");
    EXPECT_FALSE(xel::nameExists(path("a\xC0\x80" "b")));
    EXPECT_FALSE(xel::nameExists(path("a") + std::string(1, '\0') + "b"));
}

TEST_F(OnDisk, MakeUniqueNameNumbersPastFilesAndFolders) {
    touch("bracket.CATPart");
    fs::create_directory(path("bracket-1.CATPart"));
    std::string name = path("bracket.CATPart");
    xel::makeUniqueName(name, xel::kV5Part, xel::kHyphen);
    EXPECT_EQ(name, path("bracket-2.CATPart"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << "the search creates nothing";
}

TEST_F(OnDisk, MakeUniqueNameTakesNumber999WhenOnlyItIsFree) {
    touch("b_proe.prt");
    for (int n = 1; n <= 998; ++n) touch("b_proe_" + std::to_string(n) + ".prt");
    std::string name = path("b_proe.prt");
    xel::makeUniqueName(name, xel::kPrt, xel::kUnderscore);
    EXPECT_EQ(name, path("b_proe_999.prt"));
}

TEST_F(OnDisk, MakeUniqueNameEndsTheProcessWhenAllNumbersAreTaken) {
    touch("b_proe.prt");
    for (int n = 1; n <= 999; ++n) touch("b_proe_" + std::to_string(n) + ".prt");
    const std::string captured = path("stdout.txt");

    EXPECT_EXIT(
        {
            if (std::freopen(captured.c_str(), "w", stdout) == nullptr) std::_Exit(99);
            std::string name = path("b_proe.prt");
            xel::makeUniqueName(name, xel::kPrt, xel::kUnderscore);
            std::_Exit(98);  // makeUniqueName returned
        },
        ::testing::ExitedWithCode(1), "");

    std::ifstream in(captured, std::ios::binary);
    const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(printed,
              "+++ Error: Too many files with the same name as the output part already exist.\n"
              "           Output name is '" + path("b_proe_999.prt") + "'\n");
}

}  // namespace
