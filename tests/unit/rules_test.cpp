#include <gtest/gtest.h>

#include <string>

#include "naming.h"

namespace {

struct Case {
    const char* what;
    const char* in;
    const char* want;
};

template <typename Rule, std::size_t N>
void expectRewrites(Rule rule, const Case (&cases)[N]) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xel::NameString name = c.in;
        rule(name);
        EXPECT_EQ(name, c.want);
    }
}

TEST(ProeToPrtName, RewritesVersionedAndPlainNames) {
    const Case cases[] = {
        {"versioned", "bracket.prt.7", "bracket_proe7.prt"},
        {"upper-case extension, two-digit version", "BRACKET.PRT.12", "BRACKET_proe12.prt"},
        {"mixed-case extension", "bracket.PrT.3", "bracket_proe3.prt"},
        {"unversioned", "bracket.prt", "bracket_proe.prt"},
        {"one byte before .prt is enough", "x.prt.3", "x_proe3.prt"},
        {"nothing before .prt: not versioned", ".prt.3", ".prt_proe.prt"},
        {"only .prt carries a version", "top.asm.2", "top.asm_proe.prt"},
        {"empty version", "bracket.prt.", "bracket_proe.prt"},
        {"version need not be digits", "bracket.prt.v2a", "bracket_proev2a.prt"},
        {"no dot: unchanged", "noext", "noext"},
        {"empty: unchanged", "", ""},
        {"last dot in a folder", "C:\\a.b\\noext", "C:\\a_proe.prt"},
        {"full path", "C:\\data\\bracket.prt.7", "C:\\data\\bracket_proe7.prt"},
        {"'/' is an ordinary byte", "C:/data/bracket.prt.7", "C:/data/bracket_proe7.prt"},
        {".prt inside a folder name is no version", "C:\\x.prt\\part.1", "C:\\x.prt\\part_proe.prt"},
        {"lone dot", ".", "_proe.prt"},
        {"non-ASCII bytes kept", "C:\\donn\xC3\xA9\x65s\\\xC3\xA9.prt.2", "C:\\donn\xC3\xA9\x65s\\\xC3\xA9_proe2.prt"},
    };
    expectRewrites(xel::proeToPrtName, cases);
}

TEST(V5ToPrtName, FoldsTheExtensionIntoTheName) {
    const Case cases[] = {
        {"part", "gear.CATPart", "gear_CATPart.prt"},
        {"product", "top.CATProduct", "top_CATProduct.prt"},
        {"only the last dot", "a.b.model", "a.b_model.prt"},
        {"empty extension", "gear.", "gear_.prt"},
        {"no dot: unchanged", "noext", "noext"},
        {"empty: unchanged", "", ""},
        {"last dot in a folder", "C:\\a.b\\noext", "C:\\a_b\\noext.prt"},
        {"full path", "C:\\data\\gear.CATPart", "C:\\data\\gear_CATPart.prt"},
    };
    expectRewrites(xel::v5ToPrtName, cases);
}

TEST(PrtToV5Name, ReplacesTheExtensionByKind) {
    struct KindCase {
        const char* what;
        const char* in;
        xel::OutputKind kind;
        const char* want;
    };
    const KindCase cases[] = {
        {"part", "D:\\out\\bracket.prt", xel::kV5Part, "D:\\out\\bracket.CATPart"},
        {"product", "D:\\out\\bracket.prt", xel::kV5Product, "D:\\out\\bracket.CATProduct"},
        {".prt kind still gives a product", "D:\\out\\bracket.prt", xel::kPrt, "D:\\out\\bracket.CATProduct"},
        {"any other kind gives a product", "bracket.prt", 0, "bracket.CATProduct"},
        {"no dot: unchanged", "noext", xel::kV5Part, "noext"},
        {"last dot in a folder", "D:\\out.1\\bracket", xel::kV5Part, "D:\\out.CATPart"},
        {"empty extension", "bracket.", xel::kV5Part, "bracket.CATPart"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        xel::NameString name = c.in;
        xel::prtToV5Name(name, c.kind);
        EXPECT_EQ(name, c.want);
    }
}

TEST(RelocateToDirectory, JoinsTheDirectoryWithTheTail) {
    struct JoinCase {
        const char* what;
        const char* partPath;
        const char* outDir;
        const char* want;
    };
    const JoinCase cases[] = {
        {"plain", "C:\\work\\bracket.prt", "D:\\out", "D:\\out\\bracket.prt"},
        {"directory ending in a backslash", "C:\\work\\bracket.prt", "D:\\out\\", "D:\\out\\\\bracket.prt"},
        {"empty directory", "C:\\work\\bracket.prt", "", "\\bracket.prt"},
        {"no backslash", "bracket.prt", "D:\\out", ""},
        {"forward slashes are no separator", "C:/work/bracket.prt", "D:\\out", ""},
        {"trailing backslash", "C:\\work\\", "D:\\out", "D:\\out\\"},
        {"lone backslash", "\\", "D:\\out", "D:\\out\\"},
        {"extension-less part", "C:\\work\\bracket", "D:\\out.1", "D:\\out.1\\bracket"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string partPath = c.partPath;
        const std::string outDir = c.outDir;
        EXPECT_EQ(xel::relocateToDirectory(partPath, outDir), c.want);
        EXPECT_EQ(partPath, c.partPath);
        EXPECT_EQ(outDir, c.outDir);
    }
}

}  // namespace
