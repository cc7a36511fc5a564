// SPDX-License-Identifier: Apache-2.0
// What the shared case table cannot hold, through a JNIEnv of our own: a
// folder the caller may not search (seen from a child process, which as root
// first becomes another user), and every number taken, which ends the process
// from each of the three exports, once however many threads get there, and
// which OutputFiles gets as an exception instead. Each has one defined
// outcome: a well-formed name back, an exception, or the exhaustion exit;
// never a crash, a cut-short name, or a taken name reported free where it can
// be seen. Odd strings, long names and links are rows of the case table.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// A part's name and all 999 of its numbered variants, for each export.
struct FullFolder {
    const char* method;
    const char* arg1;
    const char* arg2;
    std::string base;
    char separator;
    const char* extension;

    std::string lastName() const { return base + separator + "999" + extension; }
    std::string exhaustion() const {
        return "+++ Error: Too many files with the same name as the output part already exist.\n"
               "           Output name is '" +
               lastName() + "'\n";
    }
};
const FullFolder kFullFolders[] = {
    {"getOutFileName", "b.prt", nullptr, "b_proe", '_', ".prt"},
    {"getV5OutFileName", "g.CATPart", nullptr, "g_CATPart", '-', ".prt"},
    {"updateNameOfV5File", "w\\p.prt", "o", "o\\p", '-', ".CATPart"},
};

// One fresh folder per test, the working folder while it runs, filled for
// the exports a test calls; the calls go through a JVM of the test's.
class AllNumbersTaken : public ::testing::Test {
protected:
    const FullFolder& fill(const FullFolder& f) {
        scratch_.touch(f.base + f.extension);
        for (int n = 1; n <= 999; ++n) scratch_.touch(f.base + f.separator + std::to_string(n) + f.extension);
        return f;
    }

    static jstring call(fakejvm::FakeJvm& jvm, const FullFolder& f) {
        return testsupport::callExport(f.method, jvm.env(), jvm.newString(f.arg1),
                                       f.arg2 ? jvm.newString(f.arg2) : nullptr);
    }

    // A death test hands back the dying child's standard error, so what the
    // child prints on standard output is sent there.
    static void printOnStandardError() {
        if (::dup2(::fileno(stderr), ::fileno(stdout)) < 0) std::_Exit(99);
    }

    testsupport::ScratchFolder scratch_{testsupport::ScratchFolder::Enter::kYes};
};

// The message, once, then the JVM's own exit, which runs the shutdown hooks:
// whether or not the converter's class path holds OutputFiles, a direct call
// ends the process. On Windows the child is a new run of this test in a
// folder of its own, which makes the same names before it calls.
TEST_F(AllNumbersTaken, EveryExportEndsTheProcessThroughTheJvmsExit) {
    for (const FullFolder& f : kFullFolders) fill(f);
    for (const fakejvm::OutputFilesClass outputFiles :
         {fakejvm::OutputFilesClass::kAbsent, fakejvm::OutputFilesClass::kNotCreating}) {
        for (const FullFolder& f : kFullFolders) {
            SCOPED_TRACE(std::string(f.method) +
                         (outputFiles == fakejvm::OutputFilesClass::kAbsent ? ", no OutputFiles" : ", OutputFiles"));
            std::fflush(stdout);
            EXPECT_EXIT(
                {
                    printOnStandardError();
                    fakejvm::FakeJvm jvm;
                    jvm.offerOutputFiles(outputFiles);
                    call(jvm, f);
                    std::_Exit(98);  // the call returned
                },
                ::testing::ExitedWithCode(1),
                ::testing::Matcher<const std::string&>(f.exhaustion() + fakejvm::kShutdownHooksRun));
        }
    }
}

// A JVM that will not exit (a security manager's veto) leaves the process to
// end by itself: the message, the status, no hooks.
TEST_F(AllNumbersTaken, AJvmThatWillNotExitEndsAtOnce) {
    const FullFolder& f = fill(kFullFolders[0]);
    std::fflush(stdout);
    EXPECT_EXIT(
        {
            printOnStandardError();
            fakejvm::FakeJvm jvm;
            jvm.exitDoes(fakejvm::SystemExit::kVetoed);
            call(jvm, f);
            std::_Exit(98);
        },
        ::testing::ExitedWithCode(1), ::testing::Matcher<const std::string&>(f.exhaustion()));
}

// Many threads at a full folder at once: one prints and the process ends
// once, through the JVM's exit or, where the JVM will not exit, without it;
// the others wait for the end, and none prints again or returns.
TEST_F(AllNumbersTaken, ManyThreadsEndTheProcessOnce) {
    const FullFolder& f = fill(kFullFolders[1]);
    for (const fakejvm::SystemExit exit : {fakejvm::SystemExit::kExits, fakejvm::SystemExit::kVetoed}) {
        const bool hooks = exit == fakejvm::SystemExit::kExits;
        SCOPED_TRACE(hooks ? "the JVM exits" : "the JVM will not exit");
        std::fflush(stdout);
        EXPECT_EXIT(
            {
                printOnStandardError();
                constexpr int kThreads = 16;
                std::atomic<int> atTheLine{0};
                std::vector<std::thread> threads;
                for (int t = 0; t < kThreads; ++t) {
                    threads.emplace_back([&] {
                        fakejvm::FakeJvm jvm;
                        jvm.exitDoes(exit);
                        ++atTheLine;
                        while (atTheLine < kThreads) std::this_thread::yield();
                        call(jvm, f);
                        std::_Exit(98);
                    });
                }
                for (std::thread& t : threads) t.join();
            },
            ::testing::ExitedWithCode(1),
            ::testing::Matcher<const std::string&>(f.exhaustion() + (hooks ? fakejvm::kShutdownHooksRun : "")));
    }
}

// A call that comes from OutputFiles throws what OutputFiles gives it, and
// the process goes on; everything the call took is given back.
TEST_F(AllNumbersTaken, OutputFilesGetsItsExceptionAndTheProcessGoesOn) {
    for (const FullFolder& f : kFullFolders) {
        SCOPED_TRACE(f.method);
        fill(f);
        fakejvm::FakeJvm jvm;
        jvm.offerOutputFiles(fakejvm::OutputFilesClass::kCreating);
        EXPECT_EQ(call(jvm, f), nullptr);
        EXPECT_EQ(jvm.pendingException(),
                  (fakejvm::JavaException{"com/xel/runtime/NoFreeNameException", f.lastName()}));
        EXPECT_EQ(jvm.charsReleased(), jvm.charsTaken());
        EXPECT_EQ(jvm.referencesDeleted(), jvm.referencesMade());
    }
}

}  // namespace
