// SPDX-License-Identifier: Apache-2.0
// What the case table cannot say about the rules. Their input -> output
// examples live in java/src/com/xel/selftest/naming.tsv, where each runs through its export
// on every platform; what stays here only a direct call of a rule can reach.
#include <gtest/gtest.h>

#include <string>

#include "naming.h"

namespace {

// The host only ever answers a part or a product; the .prt kind reaches the
// rule from no export, and names a product as every kind but a part does.
TEST(PrtToV5Name, ThePrtKindGivesAProduct) {
    xel::NameString name = "D:\\out\\bracket.prt";
    xel::prtToV5Name(name, xel::OutputKind::kPrt);
    EXPECT_EQ(name, "D:\\out\\bracket.CATProduct");
}

// Through updateNameOfV5File the kind's rule rewrites the join at once; the
// join alone keeps the part's extension and leaves a dot in the directory
// where it is, for that rule to find.
TEST(RelocateToDirectory, JoinsTheDirectoryWithTheTail) {
    struct JoinCase {
        const char* what;
        const char* partPath;
        const char* outDir;
        const char* want;
    };
    const JoinCase cases[] = {
        {"the part's extension kept", "C:\\work\\bracket.prt", "D:\\out", "D:\\out\\bracket.prt"},
        {"a dot in the directory kept", "C:\\work\\bracket", "D:\\out.1", "D:\\out.1\\bracket"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(xel::relocateToDirectory(c.partPath, c.outDir), c.want);
    }
}

}  // namespace
