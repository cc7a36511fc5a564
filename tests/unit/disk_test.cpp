// The existence test and the search against a real file system, one fresh
// folder per test. What holds on every platform is here; how names are
// encoded and linked differs, and has a file per platform.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "naming.h"
#include "on_disk.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

TEST_F(OnDisk, FilesAndFoldersTakeTheName) {
    touch("file.prt");
    fs::create_directory(path("folder.prt"));

    EXPECT_TRUE(xel::nameExists(path("file.prt")));
    EXPECT_TRUE(xel::nameExists(path("folder.prt")));
    EXPECT_FALSE(xel::nameExists(path("missing.prt")));
    EXPECT_FALSE(xel::nameExists(""));
    EXPECT_FALSE(xel::nameExists(path("missing/under/file.prt")));
}

TEST_F(OnDisk, NoFileCanHoldUPlus0000) {
    touch("a");
    EXPECT_FALSE(xel::nameExists(path("a\xC0\x80"
                                      "b")));
    EXPECT_FALSE(xel::nameExists(path("a") + std::string(1, '\0') + "b"));
}

TEST_F(OnDisk, MakeUniqueNameNumbersPastFilesAndFolders) {
    touch("bracket.CATPart");
    fs::create_directory(path("bracket-1.CATPart"));
    xel::NameString name(path("bracket.CATPart"));
    xel::makeUniqueName(name, xel::kV5Part, xel::kHyphen);
    EXPECT_EQ(std::string_view(name), path("bracket-2.CATPart"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << "the search creates nothing";
}

TEST_F(OnDisk, MakeUniqueNameTakesNumber999WhenOnlyItIsFree) {
    touch("b_proe.prt");
    for (int n = 1; n <= 998; ++n) touch("b_proe_" + std::to_string(n) + ".prt");
    xel::NameString name(path("b_proe.prt"));
    xel::makeUniqueName(name, xel::kPrt, xel::kUnderscore);
    EXPECT_EQ(std::string_view(name), path("b_proe_999.prt"));
}

TEST_F(OnDisk, MakeUniqueNameEndsTheProcessWhenAllNumbersAreTaken) {
    touch("b_proe.prt");
    for (int n = 1; n <= 999; ++n) touch("b_proe_" + std::to_string(n) + ".prt");

    // A death test hands back the dying child's standard error, so the
    // message is sent there. On Windows the child is a new run of this test
    // in a folder of its own: a name relative to that folder reads the same
    // in parent and child.
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    std::fflush(stdout);
    EXPECT_EXIT(
        {
            if (::dup2(::fileno(stderr), ::fileno(stdout)) < 0) std::_Exit(99);
            xel::NameString name = "b_proe.prt";
            xel::makeUniqueName(name, xel::kPrt, xel::kUnderscore);
            std::_Exit(98);  // makeUniqueName returned
        },
        ::testing::ExitedWithCode(1),
        ::testing::Matcher<const std::string&>(
            "+++ Error: Too many files with the same name as the output part already exist.\n"
            "           Output name is 'b_proe_999.prt'\n"));
    fs::current_path(before);
}

}  // namespace
