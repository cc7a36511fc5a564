// SPDX-License-Identifier: Apache-2.0
// What the case table cannot say about the rules. Their input -> output
// examples live in java/src/com/xel/selftest/naming.tsv, where each runs through its export
// on every platform; what stays here only a direct call of a rule can reach.
#include <gtest/gtest.h>

#include <string>

#include "naming.h"

namespace {

// The host only ever answers a part or a product; the other kinds reach the
// rule from no export, yet "any other value" has a meaning.
TEST(PrtToV5Name, AnyKindButAPartGivesAProduct) {
    struct KindCase {
        const char* what;
        xel::OutputKind kind;
        const char* want;
    };
    const KindCase cases[] = {
        {".prt kind", xel::kPrt, "D:\\out\\bracket.CATProduct"},
        {"zero", 0, "D:\\out\\bracket.CATProduct"},
        {"negative", -1, "D:\\out\\bracket.CATProduct"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        xel::NameString name = "D:\\out\\bracket.prt";
        xel::prtToV5Name(name, c.kind);
        EXPECT_EQ(name, c.want);
    }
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
