// The exports called as the JVM calls them, through a JNIEnv of our own that
// counts every character array taken and released.
#include <gtest/gtest.h>

#include <string>

#include "exports.h"
#include "fake_jvm.h"

namespace {

using Export = jstring(JNICALL*)(JNIEnv*, jclass, jstring);

struct Entry {
    const char* what;
    Export call;
};
const Entry kExports[] = {
    {"getOutFileName", Java_com_xel_runtime_XelJNIRunTime_getOutFileName},
    {"getV5OutFileName", Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName},
};

TEST(Exports, ReturnNamesAndReleaseWhatTheyTake) {
    fakejvm::FakeJvm jvm;
    // No such folder exists, so every name comes back as the rule makes it.
    const auto out = jvm.bytesOf(Java_com_xel_runtime_XelJNIRunTime_getOutFileName(
        jvm.env(), nullptr, jvm.newString("no-such-folder\\bracket.prt.7")));
    const auto v5 = jvm.bytesOf(Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(
        jvm.env(), nullptr, jvm.newString("no-such-folder\\gear.CATPart")));
    EXPECT_EQ(out, "no-such-folder\\bracket_proe7.prt");
    EXPECT_EQ(v5, "no-such-folder\\gear_CATPart.prt");
    EXPECT_EQ(jvm.charsTaken(), 2);
    EXPECT_EQ(jvm.charsReleased(), 2);
    EXPECT_EQ(jvm.stringsCreated(), 2);
}

TEST(Exports, NullArgumentGivesNullAndTouchesNothing) {
    for (const Entry& e : kExports) {
        SCOPED_TRACE(e.what);
        fakejvm::FakeJvm jvm;
        EXPECT_EQ(e.call(jvm.env(), nullptr, nullptr), nullptr);
        EXPECT_EQ(jvm.charsTaken(), 0);
        EXPECT_EQ(jvm.stringsCreated(), 0);
    }
}

TEST(Exports, JvmOutOfMemoryGivesNull) {
    for (const Entry& e : kExports) {
        SCOPED_TRACE(e.what);
        fakejvm::FakeJvm jvm;
        jvm.failGetStringUTFChars(true);
        EXPECT_EQ(e.call(jvm.env(), nullptr, jvm.newString("a.prt")), nullptr);
        EXPECT_EQ(jvm.charsReleased(), 0) << "nothing was taken, so nothing may be released";
        EXPECT_EQ(jvm.stringsCreated(), 0);
    }
}

TEST(Exports, LongNamesComeBackWhole) {
    for (const std::size_t length : {1023u, 1024u, 65536u}) {
        SCOPED_TRACE(length);
        fakejvm::FakeJvm jvm;
        const std::string folder = "no-such-folder\\" + std::string(length, 'a');
        const auto name = jvm.bytesOf(
            Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(jvm.env(), nullptr, jvm.newString(folder + ".x")));
        EXPECT_EQ(name, folder + "_x.prt");
    }
}

TEST(Exports, NonAsciiBytesComeBackUnchanged) {
    fakejvm::FakeJvm jvm;
    const std::string smiley = fakejvm::toModifiedUtf8("\xF0\x9F\x98\x80");
    const auto name = jvm.bytesOf(Java_com_xel_runtime_XelJNIRunTime_getOutFileName(
        jvm.env(), nullptr, jvm.newString("no-such-folder\\" + smiley + ".prt.2")));
    EXPECT_EQ(name, "no-such-folder\\" + smiley + "_proe2.prt");
}

}  // namespace
