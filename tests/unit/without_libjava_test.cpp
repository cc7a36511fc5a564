// SPDX-License-Identifier: Apache-2.0
// The library in a JVM whose libjava offers no file-name spelling (this
// program links the fake JVM without its libjava): a name of plain ASCII is
// spelled alike by every JVM and still found, but no other name can be known
// to name the file Java would open, so a call that would test one throws an
// UnsatisfiedLinkError that names the missing function and the name, rather
// than guess.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fake_jvm.h"
#include "linked_exports.h"
#include "scratch_folder.h"

namespace {

TEST(WithoutLibjava, AsciiNamesAreAnsweredAndNoOtherIsGuessed) {
    testsupport::ScratchFolder scratch;
    scratch.touch("gear_CATPart.prt");
    const std::string nonAscii = scratch.path("g\xC3\xA9"
                                              "ar.CATPart");
    struct Case {
        const char* what;
        std::string input;
        std::optional<std::string> want;
        std::optional<fakejvm::JavaException> thrown;
    };
    const Case cases[] = {
        {"ASCII, free", scratch.path("bracket.CATPart"), scratch.path("bracket_CATPart.prt"), std::nullopt},
        {"ASCII, taken", scratch.path("gear.CATPart"), scratch.path("gear_CATPart-1.prt"), std::nullopt},
        {"non-ASCII", nonAscii, std::nullopt,
         fakejvm::JavaException{"java/lang/UnsatisfiedLinkError",
                                "this JVM's libjava has no JNU_GetStringPlatformChars, which java.io spells file "
                                "names with, so which file '" +
                                    scratch.path("g\xC3\xA9"
                                                 "ar_CATPart.prt") +
                                    "' is cannot be known"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakejvm::FakeJvm jvm;
        const auto got = jvm.bytesOf(testsupport::callExport("getV5OutFileName", jvm.env(), jvm.newString(c.input)));
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(jvm.pendingException(), c.thrown);
        EXPECT_EQ(jvm.charsReleased(), jvm.charsTaken());
        EXPECT_EQ(jvm.referencesDeleted(), jvm.referencesMade() - (got ? 1 : 0));
    }
}

}  // namespace
