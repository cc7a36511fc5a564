// SPDX-License-Identifier: Apache-2.0
// What the shared case table cannot hold, through a JNIEnv of our own: a
// folder the caller may not search (seen from a child process, which as root
// first becomes another user), and every number taken, which ends the process
// from each of the three exports. Each has one defined outcome: a well-formed
// name back, or the exhaustion exit; never a crash, a cut-short name, or a
// taken name reported free where it can be seen. Odd strings, long names and
// links are rows of the case table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "fake_jvm.h"
#include "linked_exports.h"
#include "scratch_folder.h"

#ifdef _WIN32
#include <io.h>
#else
#include <grp.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// One fresh folder per test, the working folder while it runs; the names
// handed to the library are relative to it.
class BadInputs : public ::testing::Test {
protected:
    // An export by name, given modified UTF-8 as a JVM gives it.
    std::optional<std::string> call(const std::string& method, const std::optional<std::string>& arg1,
                                    const std::optional<std::string>& arg2 = std::nullopt) {
        const jstring result = testsupport::callExport(method, jvm_.env(), jvm_.string(arg1), jvm_.string(arg2));
        EXPECT_EQ(jvm_.charsTaken(), jvm_.charsReleased()) << "every string taken is released";
        return jvm_.bytesOf(result);
    }

    testsupport::ScratchFolder scratch_{testsupport::ScratchFolder::Enter::kYes};
    fakejvm::FakeJvm jvm_;
};

#ifndef _WIN32
// Whether a name can be seen depends on search permission on its folder, not
// on read permission. Where it cannot be seen it counts as free, and the name
// comes back as the rule made it. Root sees through every permission, so as
// root the calls run in a child that has become an unprivileged user.
TEST_F(BadInputs, FoldersWithoutPermissionGiveWellFormedNames) {
    fs::permissions(scratch_.folder(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto lockedFolder = [&](const std::string& folder, fs::perms mode) {
        scratch_.touch(folder + "/b_proe1.prt");
        fs::permissions(folder, mode);
    };
    lockedFolder("none", fs::perms::none);
    lockedFolder("noread", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    lockedFolder("nosearch", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_EXIT(
        {
            if (::geteuid() == 0) {
                const gid_t nogroup = 65534;
                const uid_t nobody = 65534;
                if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0) std::_Exit(3);
            }
            int wrong = 0;
            const auto expect = [&](const char* in, const char* want) {
                const auto got = call("getOutFileName", std::string(in));
                if (got == want) return;
                std::fprintf(stderr, "%s gave %s, want %s\n", in, got ? got->c_str() : "null", want);
                ++wrong;
            };
            expect("none/b.prt.1", "none/b_proe1.prt");
            expect("nosearch/b.prt.1", "nosearch/b_proe1.prt");
            expect("noread/b.prt.1", "noread/b_proe1_1.prt");
            std::_Exit(wrong == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

// A death test hands back the dying child's standard error, so the message
// is sent there. On Windows the child is a new run of this test in a folder
// of its own, which makes the same names before it calls.
TEST_F(BadInputs, AllNumbersTakenEndsTheProcessFromEveryExport) {
    struct Case {
        const char* method;
        const char* arg1;
        const char* arg2;
        std::string base;
        char separator;
        const char* extension;
    };
    const Case cases[] = {
        {"getOutFileName", "b.prt", nullptr, "b_proe", '_', ".prt"},
        {"getV5OutFileName", "g.CATPart", nullptr, "g_CATPart", '-', ".prt"},
        {"updateNameOfV5File", "w\\p.prt", "o", "o\\p", '-', ".CATPart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        scratch_.touch(c.base + c.extension);
        for (int n = 1; n <= 999; ++n) scratch_.touch(c.base + c.separator + std::to_string(n) + c.extension);
        std::fflush(stdout);
        EXPECT_EXIT(
            {
                if (::dup2(::fileno(stderr), ::fileno(stdout)) < 0) std::_Exit(99);
                call(c.method, std::string(c.arg1), c.arg2 ? std::optional<std::string>(c.arg2) : std::nullopt);
                std::_Exit(98);  // the call returned
            },
            ::testing::ExitedWithCode(1),
            ::testing::Matcher<const std::string&>(
                "+++ Error: Too many files with the same name as the output part already exist.\n"
                "           Output name is '" +
                c.base + c.separator + "999" + c.extension + "'\n"));
    }
}

}  // namespace
