// SPDX-License-Identifier: Apache-2.0
// The V5 call: how the host's answer picks the kind, and the contract of the
// calls into the host library, seen through the stand-in's call log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "environment.h"
#include "fake_jvm.h"
#include "host_kind.h"
#include "linked_exports.h"
#include "scratch_folder.h"

namespace {

TEST(KindForChildren, OnlyASuccessfulListingWithInstancesMakesAProduct) {
    struct Case {
        int status;
        int count;
        xel::OutputKind want;
    };
    const Case cases[] = {
        {0, 0, xel::OutputKind::kV5Part},  {0, 1, xel::OutputKind::kV5Product}, {0, 3, xel::OutputKind::kV5Product},
        {0, -1, xel::OutputKind::kV5Part}, {1, 3, xel::OutputKind::kV5Part},    {-1, 3, xel::OutputKind::kV5Part},
        {2, 0, xel::OutputKind::kV5Part},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + ", count " + std::to_string(c.count));
        EXPECT_EQ(xel::kindForChildren(c.status, c.count), c.want);
    }
}

// One fresh folder per test, with the stand-in and the fake JVM logging
// their calls, in order, to one file in it.
class HostCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // Where a backslash separates, the part path's folder must exist;
        // elsewhere the part is one file whose name holds a backslash.
        scratch_.mkdir("work");
        log_ = path("calls.log");
        testenv::setVariable("HOSTSVC_STANDIN_LOG", log_.c_str());
        jvm_.recordCallsTo(log_);
    }
    void TearDown() override { testenv::unsetVariable("HOSTSVC_STANDIN_LOG"); }

    std::string path(const std::string& fileName) const { return scratch_.path(fileName); }

    std::optional<std::string> update(const std::optional<std::string>& part, const std::optional<std::string>& dir) {
        return jvm_.bytesOf(
            testsupport::callExport("updateNameOfV5File", jvm_.env(), jvm_.string(part), jvm_.string(dir)));
    }

    std::vector<std::string> calls() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    testsupport::ScratchFolder scratch_;
    std::string log_;
    fakejvm::FakeJvm jvm_;
};

TEST_F(HostCalls, ReleaseBothStringsThenAskTheHostEveryTime) {
    const std::string part = path("work\\bracket.prt");
    std::ofstream(part) << "instance a\ninstance b\n";
    const std::vector<std::string> oneCall = {
        "GetStringUTFChars",
        "ReleaseStringUTFChars",
        "GetStringUTFChars",
        "ReleaseStringUTFChars",
        "HSV_start_program argc=1 argv0=relayOut",
        "CMP_setup",
        "CMP_get_children part=" + part + " outputs=null",
        "NewStringUTF",
    };

    EXPECT_EQ(update(part, path("out")), path("out\\bracket.CATProduct"));
    EXPECT_EQ(update(part, path("out")), path("out\\bracket.CATProduct"));

    std::vector<std::string> twoCalls = oneCall;
    twoCalls.insert(twoCalls.end(), oneCall.begin(), oneCall.end());
    EXPECT_EQ(calls(), twoCalls) << "start-up and set-up are repeated on every call";
}

TEST_F(HostCalls, NullArgumentGivesNullWithoutAskingTheHost) {
    EXPECT_EQ(update(std::nullopt, path("out")), std::nullopt);
    EXPECT_EQ(update(path("work\\bracket.prt"), std::nullopt), std::nullopt);
    EXPECT_EQ(calls(), (std::vector<std::string>{"GetStringUTFChars", "ReleaseStringUTFChars"}))
        << "the part path taken before the null directory is released, and the host is never called";
    EXPECT_EQ(jvm_.charsTaken(), jvm_.charsReleased());
}

TEST_F(HostCalls, JvmOutOfMemoryGivesNullWithoutAskingTheHost) {
    jvm_.failGetStringUTFChars(true);
    EXPECT_EQ(update(path("work\\bracket.prt"), path("out")), std::nullopt);
    EXPECT_EQ(calls(), (std::vector<std::string>{"GetStringUTFChars"}));
    EXPECT_EQ(jvm_.pendingException(), (fakejvm::JavaException{"java/lang/OutOfMemoryError", ""}));
}

}  // namespace
