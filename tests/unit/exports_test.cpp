// SPDX-License-Identifier: Apache-2.0
// The exports called as the JVM calls them, through a JNIEnv of our own that
// counts every character array taken and released. What each returns for
// which input is the case table's business; this is the JNI contract.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fake_jvm.h"
#include "linked_exports.h"

namespace {

// The exports of one string; updateNameOfV5File's contract is in host_test.
const char* const kOneStringExports[] = {"getOutFileName", "getV5OutFileName"};

TEST(Exports, ReturnNamesAndReleaseWhatTheyTake) {
    fakejvm::FakeJvm jvm;
    // No such folder exists, so every name comes back as the rule makes it.
    const auto out = jvm.bytesOf(
        testsupport::callExport("getOutFileName", jvm.env(), jvm.newString("no-such-folder\\bracket.prt.7")));
    const auto v5 = jvm.bytesOf(
        testsupport::callExport("getV5OutFileName", jvm.env(), jvm.newString("no-such-folder\\gear.CATPart")));
    EXPECT_EQ(out, "no-such-folder\\bracket_proe7.prt");
    EXPECT_EQ(v5, "no-such-folder\\gear_CATPart.prt");
    EXPECT_EQ(jvm.charsTaken(), 2);
    EXPECT_EQ(jvm.charsReleased(), 2);
    EXPECT_EQ(jvm.stringsCreated(), 2);
}

TEST(Exports, NullArgumentGivesNullAndTouchesNothing) {
    for (const char* method : kOneStringExports) {
        SCOPED_TRACE(method);
        fakejvm::FakeJvm jvm;
        EXPECT_EQ(testsupport::callExport(method, jvm.env(), nullptr), nullptr);
        EXPECT_EQ(jvm.charsTaken(), 0);
        EXPECT_EQ(jvm.referencesMade(), 0);
        EXPECT_EQ(jvm.pendingException(), std::nullopt) << "a null argument is answered, not thrown at";
    }
}

// The JVM failing to take the argument or to make the result leaves its
// OutOfMemoryError pending, which Java throws; the library adds nothing.
TEST(Exports, JvmOutOfMemoryGivesNullAndItsException) {
    for (const char* method : kOneStringExports) {
        SCOPED_TRACE(method);
        fakejvm::FakeJvm taking;
        taking.failGetStringUTFChars(true);
        EXPECT_EQ(testsupport::callExport(method, taking.env(), taking.newString("a.prt")), nullptr);
        EXPECT_EQ(taking.charsReleased(), 0) << "nothing was taken, so nothing may be released";
        EXPECT_EQ(taking.referencesMade(), 0);
        EXPECT_EQ(taking.pendingException(), (fakejvm::JavaException{"java/lang/OutOfMemoryError", ""}));

        fakejvm::FakeJvm making;
        making.failNewStringUTF(true);
        EXPECT_EQ(testsupport::callExport(method, making.env(), making.newString("no-such-folder\\a.prt")), nullptr);
        EXPECT_EQ(making.charsReleased(), making.charsTaken());
        EXPECT_EQ(making.pendingException(), (fakejvm::JavaException{"java/lang/OutOfMemoryError", ""}));
    }
}

}  // namespace
