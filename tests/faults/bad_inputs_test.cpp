// Inputs a caller should not send, and disks a caller should not have, through
// all three exports with a JNIEnv of our own. Each has one defined outcome:
// a well-formed name back, a null, or the exhaustion exit; never a crash, a
// cut-short name, or a taken name reported free where it can be seen.
// The rows that need no links, permissions or unusual strings are in the
// shared case table instead.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "exports.h"
#include "fake_jvm.h"

namespace fs = std::filesystem;

namespace {

// One fresh folder per test, the working folder while it runs; the names
// handed to the library are relative to it.
class BadInputs : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("xel-bad-" + std::to_string(seed()));
        fs::create_directory(folder_);
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        fs::remove_all(folder_, ignored);
    }

    static void touch(const std::string& name) {
        const fs::path path = name;
        if (path.has_parent_path()) fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).put('x');
    }

    // The three exports by name, each given modified UTF-8 as a JVM gives it.
    std::optional<std::string> call(const std::string& method, const std::optional<std::string>& arg1,
                                    const std::optional<std::string>& arg2 = std::nullopt) {
        const auto string = [&](const std::optional<std::string>& s) { return s ? jvm_.newString(*s) : nullptr; };
        jstring result;
        if (method == "getOutFileName") {
            result = Java_com_xel_runtime_XelJNIRunTime_getOutFileName(jvm_.env(), nullptr, string(arg1));
        } else if (method == "getV5OutFileName") {
            result = Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(jvm_.env(), nullptr, string(arg1));
        } else {
            result =
                Java_com_xel_runtime_XelJNIRunTime_updateNameOfV5File(jvm_.env(), nullptr, string(arg1), string(arg2));
        }
        EXPECT_EQ(jvm_.charsTaken(), jvm_.charsReleased()) << "every string taken is released";
        return jvm_.bytesOf(result);
    }

    fakejvm::FakeJvm jvm_;
    fs::path folder_;
    fs::path previous_;
};

// Bytes the library must hand back exactly, whatever they hold: the rules
// edit only ASCII positions, and nothing is cut at any length.
TEST_F(BadInputs, OddBytesAndLengthsComeBackWhole) {
    const std::string loneHigh = "\xED\xA0\x80";  // U+D800 without its partner
    const std::string nul = "\xC0\x80";           // U+0000 as JNI spells it
    const std::string smiley = fakejvm::toModifiedUtf8("\xF0\x9F\x98\x80");
    const std::string notFromAJvm = "\xFF\xFE";  // no JVM produces these
    struct Case {
        const char* what;
        std::string stem;
    };
    const Case cases[] = {
        {"lone surrogate", "a" + loneHigh + "b"},      {"U+0000", "a" + nul + "b"},
        {"supplementary character", smiley},           {"bytes no JVM sends", notFromAJvm},
        {"1023 bytes", std::string(1023 - 8, 'n')},    {"1024 bytes", std::string(1024 - 8, 'n')},
        {"65,536 bytes", std::string(65536 - 8, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(call("getOutFileName", "d\\" + c.stem + ".prt.1"), "d\\" + c.stem + "_proe1.prt");
        EXPECT_EQ(call("getV5OutFileName", "d\\" + c.stem + ".CATPart"), "d\\" + c.stem + "_CATPart.prt");
        // The stand-in finds no such part, so a part it is.
        EXPECT_EQ(call("updateNameOfV5File", "w\\" + c.stem + ".prt", "o" + c.stem),
                  "o" + c.stem + "\\" + c.stem + ".CATPart");
    }
}

TEST_F(BadInputs, LinksTakeTheNameWhereverTheyPoint) {
    struct Case {
        const char* what;
        void (*make)(const std::string& name);
    };
    const Case cases[] = {
        {"dangling", [](const std::string& name) { fs::create_symlink("nowhere", name); }},
        {"to itself", [](const std::string& name) { fs::create_symlink(name, name); }},
        {"to a folder",
         [](const std::string& name) {
             fs::create_directory("folder");
             fs::create_directory_symlink("folder", name);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make("o\\b.CATPart");
        c.make("b_proe1.prt");
        c.make("g_CATPart.prt");
        EXPECT_EQ(call("getOutFileName", "b.prt.1"), "b_proe1_1.prt");
        EXPECT_EQ(call("getV5OutFileName", "g.CATPart"), "g_CATPart-1.prt");
        EXPECT_EQ(call("updateNameOfV5File", "w\\b.prt", "o"), "o\\b-1.CATPart");
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    }
}

// Whether a name can be seen depends on search permission on its folder, not
// on read permission. Where it cannot be seen it counts as free, and the name
// comes back as the rule made it. Root sees through every permission, so as
// root the calls run in a child that has become an unprivileged user.
TEST_F(BadInputs, FoldersWithoutPermissionGiveWellFormedNames) {
    const auto lockedFolder = [](const std::string& folder, fs::perms mode) {
        touch(folder + "/b_proe1.prt");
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

TEST_F(BadInputs, AllNumbersTakenEndsTheProcessFromEveryExport) {
    struct Case {
        const char* what;
        const char* method;
        const char* arg1;
        const char* arg2;
        std::string base;
        char separator;
        const char* extension;
    };
    const Case cases[] = {
        {"getOutFileName", "getOutFileName", "b.prt", nullptr, "b_proe", '_', ".prt"},
        {"getV5OutFileName", "getV5OutFileName", "g.CATPart", nullptr, "g_CATPart", '-', ".prt"},
        {"updateNameOfV5File", "updateNameOfV5File", "w\\p.prt", "o", "o\\p", '-', ".CATPart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touch(c.base + c.extension);
        for (int n = 1; n <= 999; ++n) touch(c.base + c.separator + std::to_string(n) + c.extension);
        const std::string captured = (folder_ / "stdout.txt").string();
        EXPECT_EXIT(
            {
                if (std::freopen(captured.c_str(), "w", stdout) == nullptr) std::_Exit(99);
                call(c.method, std::string(c.arg1), c.arg2 ? std::optional<std::string>(c.arg2) : std::nullopt);
                std::_Exit(98);  // the call returned
            },
            ::testing::ExitedWithCode(1), "");
        std::ifstream in(captured, std::ios::binary);
        const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(printed, "+++ Error: Too many files with the same name as the output part already exist.\n"
                           "           Output name is '" +
                               c.base + c.separator + "999" + c.extension + "'\n");
    }
}

}  // namespace
