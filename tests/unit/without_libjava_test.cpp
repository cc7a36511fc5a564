// SPDX-License-Identifier: Apache-2.0
// The library in a JVM whose libjava offers no file-name spelling (this
// program links the fake JVM without its libjava): a name of plain ASCII is
// spelled alike by every JVM and still found, but no other name can be known
// to name the file Java would open, so a call that would test one ends with
// null rather than guess.
#include <gtest/gtest.h>

#include <string>

#include "fake_jvm.h"
#include "linked_exports.h"
#include "scratch_folder.h"

namespace {

TEST(WithoutLibjava, AsciiNamesAreAnsweredAndNoOtherIsGuessed) {
    testsupport::ScratchFolder scratch;
    scratch.touch("gear_CATPart.prt");
    struct Case {
        const char* what;
        std::string input;
        const char* want;  // null for a null result
    };
    const Case cases[] = {
        {"ASCII, free", scratch.path("bracket.CATPart"), "bracket_CATPart.prt"},
        {"ASCII, taken", scratch.path("gear.CATPart"), "gear_CATPart-1.prt"},
        {"non-ASCII",
         scratch.path("g\xC3\xA9"
                      "ar.CATPart"),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakejvm::FakeJvm jvm;
        const auto got = jvm.bytesOf(testsupport::callExport("getV5OutFileName", jvm.env(), jvm.newString(c.input)));
        if (c.want == nullptr) {
            EXPECT_EQ(got, std::nullopt);
        } else {
            EXPECT_EQ(got, scratch.path(c.want));
        }
        EXPECT_EQ(jvm.charsReleased(), jvm.charsTaken());
        EXPECT_EQ(jvm.referencesDeleted(), jvm.stringsCreated() - (got ? 1 : 0));
    }
}

}  // namespace
