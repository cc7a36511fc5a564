// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "naming.h"

namespace {

// An in-memory file system: the names it holds are taken, and every question
// asked of it is kept, so the order and number of tests can be checked. It
// asks about numbered candidates whole, as about any name.
struct TakenNames {
    std::set<std::string> taken;
    std::vector<std::string> asked;
    std::vector<std::string> heads;   // each handed over, and
    std::size_t askedBeforeHead = 0;  // how many questions came before it
    bool operator()(std::string_view name) {
        asked.emplace_back(name);
        return taken.count(std::string(name)) != 0;
    }
    auto numbered(std::string_view head) {
        heads.emplace_back(head);
        askedBeforeHead = asked.size();
        return std::ref(*this);
    }
};

std::string numbered(const std::string& base, char separator, int n, const char* extension) {
    return base + separator + std::to_string(n) + extension;
}

TEST(FindFreeName, PicksTheFirstFreeCandidate) {
    struct Case {
        const char* what;
        const char* name;
        xel::OutputKind kind;
        xel::SuffixStyle style;
        std::set<std::string> taken;
        const char* want;
    };
    const Case cases[] = {
        {"free as given",
         "D:\\out\\bracket.CATPart",
         xel::OutputKind::kV5Part,
         xel::SuffixStyle::kHyphen,
         {},
         "D:\\out\\bracket.CATPart"},
        {"taken once",
         "D:\\out\\bracket.CATPart",
         xel::OutputKind::kV5Part,
         xel::SuffixStyle::kHyphen,
         {"D:\\out\\bracket.CATPart"},
         "D:\\out\\bracket-1.CATPart"},
        {"taken twice",
         "D:\\out\\bracket.CATPart",
         xel::OutputKind::kV5Part,
         xel::SuffixStyle::kHyphen,
         {"D:\\out\\bracket.CATPart", "D:\\out\\bracket-1.CATPart"},
         "D:\\out\\bracket-2.CATPart"},
        {"hyphen in the base is kept",
         "D:\\out\\my-part.CATPart",
         xel::OutputKind::kV5Part,
         xel::SuffixStyle::kHyphen,
         {"D:\\out\\my-part.CATPart", "D:\\out\\my-part-1.CATPart"},
         "D:\\out\\my-part-2.CATPart"},
        {"numbered input is numbered again",
         "D:\\out\\bracket-1.CATPart",
         xel::OutputKind::kV5Part,
         xel::SuffixStyle::kHyphen,
         {"D:\\out\\bracket-1.CATPart", "D:\\out\\bracket-1-1.CATPart"},
         "D:\\out\\bracket-1-2.CATPart"},
        {"underscore style",
         "bracket_proe7.prt",
         xel::OutputKind::kPrt,
         xel::SuffixStyle::kUnderscore,
         {"bracket_proe7.prt", "bracket_proe7_1.prt"},
         "bracket_proe7_2.prt"},
        {"product extension",
         "top.CATProduct",
         xel::OutputKind::kV5Product,
         xel::SuffixStyle::kHyphen,
         {"top.CATProduct"},
         "top-1.CATProduct"},
        {"candidates take the kind's extension",
         "a.prt",
         xel::OutputKind::kV5Part,
         xel::SuffixStyle::kHyphen,
         {"a.prt"},
         "a-1.CATPart"},
        {"no dot: numbered at the end",
         "noext",
         xel::OutputKind::kPrt,
         xel::SuffixStyle::kUnderscore,
         {"noext"},
         "noext_1.prt"},
        {"last dot in a folder",
         "D:\\out.1\\bracket",
         xel::OutputKind::kV5Part,
         xel::SuffixStyle::kHyphen,
         {"D:\\out.1\\bracket"},
         "D:\\out-1.CATPart"},
        {"empty name", "", xel::OutputKind::kPrt, xel::SuffixStyle::kUnderscore, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TakenNames disk;
        disk.taken = c.taken;
        xel::NameString name = c.name;
        EXPECT_TRUE(xel::findFreeName(name, c.kind, c.style, disk));
        EXPECT_EQ(name, c.want);
    }
}

TEST(FindFreeName, TestsEachCandidateOnceInOrder) {
    TakenNames disk;
    disk.taken = {"b.prt", "b_1.prt", "b_2.prt"};
    xel::NameString name = "b.prt";
    ASSERT_TRUE(xel::findFreeName(name, xel::OutputKind::kPrt, xel::SuffixStyle::kUnderscore, disk));
    EXPECT_EQ(disk.asked, (std::vector<std::string>{"b.prt", "b_1.prt", "b_2.prt", "b_3.prt"}));
}

// The numbered candidates' head, base and separator, is handed over once,
// after the name as given and before the first of them.
TEST(FindFreeName, HandsItsTestTheHeadOnceAfterTheNameAsGiven) {
    struct Case {
        const char* what;
        const char* name;
        xel::SuffixStyle style;
        std::vector<std::string> heads;
    };
    const Case cases[] = {
        {"free as given: no head", "D:\\out\\b.CATPart", xel::SuffixStyle::kHyphen, {}},
        {"hyphen style", "D:\\out\\b.CATPart", xel::SuffixStyle::kHyphen, {"D:\\out\\b-"}},
        {"underscore style", "b.prt", xel::SuffixStyle::kUnderscore, {"b_"}},
        {"no dot", "noext", xel::SuffixStyle::kUnderscore, {"noext_"}},
        {"last dot in a folder", "D:\\out.1\\b", xel::SuffixStyle::kHyphen, {"D:\\out-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TakenNames disk;
        if (!c.heads.empty()) disk.taken = {c.name};
        xel::NameString name = c.name;
        ASSERT_TRUE(xel::findFreeName(name, xel::OutputKind::kPrt, c.style, disk));
        EXPECT_EQ(disk.heads, c.heads);
        if (!c.heads.empty()) {
            EXPECT_EQ(disk.askedBeforeHead, 1u);
        }
    }
}

TEST(FindFreeName, ReachesNumber999AndNoFurther) {
    TakenNames disk;
    disk.taken.insert("D:\\out\\b.CATPart");
    for (int n = 1; n <= 998; ++n) disk.taken.insert(numbered("D:\\out\\b", '-', n, ".CATPart"));

    xel::NameString name = "D:\\out\\b.CATPart";
    ASSERT_TRUE(xel::findFreeName(name, xel::OutputKind::kV5Part, xel::SuffixStyle::kHyphen, disk));
    EXPECT_EQ(name, "D:\\out\\b-999.CATPart");
    EXPECT_EQ(disk.asked.size(), 1000u);

    disk.taken.insert("D:\\out\\b-999.CATPart");
    disk.asked.clear();
    name = "D:\\out\\b.CATPart";
    EXPECT_FALSE(xel::findFreeName(name, xel::OutputKind::kV5Part, xel::SuffixStyle::kHyphen, disk));
    EXPECT_EQ(name, "D:\\out\\b-999.CATPart") << "the last candidate tried is reported";
    EXPECT_EQ(disk.asked.size(), 1000u);
}

}  // namespace
