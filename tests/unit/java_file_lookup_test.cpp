// SPDX-License-Identifier: Apache-2.0
// The existence test and the search against a real file system, one fresh
// folder per test. What holds on every platform is here; how names are
// encoded and linked differs, and has a file per platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "java_file_lookup_fixture.h"
#include "naming.h"

namespace fs = std::filesystem;

namespace {

TEST_F(JavaFileLookup, FilesAndFoldersTakeTheName) {
    touch("file.prt");
    fs::create_directory(path("folder.prt"));

    EXPECT_TRUE(nameExists(path("file.prt")));
    EXPECT_TRUE(nameExists(path("folder.prt")));
    EXPECT_FALSE(nameExists(path("missing.prt")));
    EXPECT_FALSE(nameExists(""));
    EXPECT_FALSE(nameExists(path("missing/under/file.prt")));
}

TEST_F(JavaFileLookup, NoFileCanHoldUPlus0000) {
    touch("a");
    EXPECT_FALSE(nameExists(path("a\xC0\x80"
                                 "b")));
    EXPECT_FALSE(nameExists(path("a") + std::string(1, '\0') + "b"));
}

TEST_F(JavaFileLookup, FindFreeNameNumbersPastFilesAndFolders) {
    touch("bracket.CATPart");
    fs::create_directory(path("bracket-1.CATPart"));
    xel::NameString name(path("bracket.CATPart"));
    EXPECT_TRUE(findFreeName(name, xel::OutputKind::kV5Part, xel::SuffixStyle::kHyphen));
    EXPECT_EQ(std::string_view(name), path("bracket-2.CATPart"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << "the search creates nothing";
}

TEST_F(JavaFileLookup, FindFreeNameTakesNumber999WhenOnlyItIsFree) {
    touch("b_proe.prt");
    for (int n = 1; n <= 998; ++n) touch("b_proe_" + std::to_string(n) + ".prt");
    xel::NameString name(path("b_proe.prt"));
    EXPECT_TRUE(findFreeName(name, xel::OutputKind::kPrt, xel::SuffixStyle::kUnderscore));
    EXPECT_EQ(std::string_view(name), path("b_proe_999.prt"));
}

}  // namespace
