// SPDX-License-Identifier: Apache-2.0
// The library in a JVM whose file names are ISO-8859-1 (this program plays
// one, under such a locale): no name past ASCII is its own spelling there,
// so the JVM spells each search's head, and the name tested is the file Java
// made.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "fake_jvm.h"
#include "linked_exports.h"
#include "scratch_folder.h"

namespace {

TEST(Latin1Jvm, SpellsEverySearchsHeadThroughTheJvm) {
    testsupport::ScratchFolder scratch;
    // As Java names the files for g\u00E9ar_CATPart.prt and its first number:
    // the JVM's spelling of the head, then each numbered candidate's tail.
    scratch.touch("g\xE9"
                  "ar_CATPart.prt");
    scratch.touch("g\xE9"
                  "ar_CATPart-1.prt");
    const std::string input = scratch.path("g\xC3\xA9"
                                           "ar.CATPart");
    const std::string want = scratch.path("g\xC3\xA9"
                                          "ar_CATPart-2.prt");
    // The first such name in a process has the JVM show how it spells, once.
    for (const int spelled : {2, 1}) {
        SCOPED_TRACE(spelled == 2 ? "the first search" : "a later one");
        fakejvm::FakeJvm jvm(fakejvm::FileNames::kLatin1);
        const auto got = jvm.bytesOf(testsupport::callExport("getV5OutFileName", jvm.env(), jvm.newString(input)));
        EXPECT_EQ(got, want);
        EXPECT_EQ(jvm.namesSpelled(), spelled);
        EXPECT_EQ(jvm.spellingsReleased(), spelled);
        EXPECT_EQ(jvm.referencesDeleted(), jvm.referencesMade() - 1) << "every reference made, but the result's";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // As a JVM does as it starts: the locale the environment names, here an
    // ISO-8859-1 one.
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
