// SPDX-License-Identifier: Apache-2.0
// Each export call, traced: exactly one existence test per candidate name,
// in the order of the search, and no other file-system call by the library:
// nothing opened, created or listed. The driver fences its one call with two
// marker calls, so the process's own start-up and exit do not count, and
// what the host's services library does while it is asked about a part is
// the host's business, told apart by the call's stack.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fake_jvm.h"
#include "markers.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct Traced {
    int exitStatus = -1;
    std::string stdoutText;
    std::string straceErrors;
    bool sawBegin = false;
    bool sawEnd = false;
    // Between the markers, one line per call not made by the host: "exists?
    // PATH" for an existence test, "SYSCALL PATH" for anything else.
    std::vector<std::string> calls;
};

// strace -xx writes every byte of a string as \xHH, so any name, backslashes
// and non-ASCII bytes included, decodes back exactly.
std::string firstStringArgument(const std::string& line) {
    std::string bytes;
    std::string::size_type i = line.find('"');
    if (i == std::string::npos) return bytes;
    for (++i; i + 3 < line.size() && line[i] == '\\' && line[i + 1] == 'x'; i += 4)
        bytes += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
    return bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a trace of "PID name(args) = result" lines, each followed by its
// stack as " > object(symbol) [address]" lines when stacks were asked for.
void readTrace(const std::string& log, Traced& t) {
    const std::set<std::string> existenceTests = {"access",     "faccessat", "faccessat2", "stat",   "lstat",
                                                  "newfstatat", "fstatat64", "statx",      "stat64", "lstat64"};
    std::ifstream lines(log);
    std::string line;
    bool counting = false;
    while (std::getline(lines, line)) {
        if (line.rfind(" > ", 0) == 0) {
            // Unwinding through the host library: the host made the call.
            if (counting && line.find("libhostsvc") != std::string::npos && !t.calls.empty() &&
                t.calls.back().rfind("host: ", 0) != 0)
                t.calls.back() = "host: " + t.calls.back();
            continue;
        }
        counting = false;
        const std::string::size_type open = line.find('(');
        if (open == std::string::npos) continue;  // signal and exit notes
        // strace pads the process id to a width of its own choosing.
        std::string::size_type start = line.find_first_not_of("0123456789");
        start = line.find_first_not_of(' ', start);
        if (start == std::string::npos || start > open) start = 0;
        const std::string syscall = line.substr(start, open - start);
        const std::string name = firstStringArgument(line);
        if (name == syscalls::kBeginMarker) {
            t.sawBegin = true;
        } else if (name == syscalls::kEndMarker) {
            t.sawEnd = true;
        } else if (t.sawBegin && !t.sawEnd) {
            t.calls.push_back((existenceTests.count(syscall) ? "exists? " : syscall + " ") + name);
            counting = true;
        }
    }
    std::vector<std::string> ours;
    for (const std::string& call : t.calls)
        if (call.rfind("host: ", 0) != 0) ours.push_back(call);
    t.calls = ours;
}

class TracedCall : public ::testing::Test {
protected:
    // Each case gets a folder of its own, so no case sees another's names.
    std::string path(const std::string& caseFolder, const std::string& fileName) const {
        fs::create_directories(folder_ / caseFolder);
        return (folder_ / caseFolder / fileName).string();
    }

    static void takeNames(const std::vector<std::string>& names) {
        for (const std::string& name : names) std::ofstream(name).put('x');
    }

    // Stacks only where the host runs: unwinding every call is slow.
    Traced trace(const std::vector<std::string>& driverArguments, bool withStacks = false) const {
        const std::string log = (folder_ / "trace.log").string();
        const std::string out = (folder_ / "stdout.txt").string();
        const std::string err = (folder_ / "stderr.txt").string();
        std::vector<std::string> args = {
            "strace", "-f", "-qq", "-xx", "-s", "65535", "-e", "trace=%file,getdents,getdents64", "-o", log};
        if (withStacks) args.push_back("-k");
        args.push_back(XEL_SYSCALL_DRIVER);
        args.insert(args.end(), driverArguments.begin(), driverArguments.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);

        Traced t;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        t.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        t.stdoutText = readFile(out);
        t.straceErrors = readFile(err);
        if (t.exitStatus == 127) t.straceErrors += "\nstrace is missing: scripts/install-deps test installs it";
        readTrace(log, t);
        return t;
    }

    testsupport::ScratchFolder scratch_;
    const fs::path& folder_ = scratch_.folder();
};

// The k+1 names a search tests when its first k candidates are taken.
std::vector<std::string> candidates(const std::string& base, char separator, const std::string& extension, int k) {
    std::vector<std::string> names{base + extension};
    for (int n = 1; n <= k; ++n) names.push_back(base + separator + std::to_string(n) + extension);
    return names;
}

std::vector<std::string> asExistenceTests(const std::vector<std::string>& names) {
    std::vector<std::string> calls;
    for (const std::string& name : names) calls.push_back("exists? " + name);
    return calls;
}

// Empty when the traced calls are exactly the wanted ones; otherwise says
// how they differ without printing a thousand names.
std::string differences(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    if (got == want) return "";
    std::string report = std::to_string(got.size()) + " calls traced, " + std::to_string(want.size()) + " wanted";
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    report += "; first difference at call " + std::to_string(i + 1) + ": got '" +
              (i < got.size() ? got[i] : "nothing") + "', wanted '" + (i < want.size() ? want[i] : "nothing") + "'";
    for (const std::string& call : got)
        if (call.rfind("exists? ", 0) != 0) report += "\n  not an existence test: " + call;
    return report;
}

bool cannotTrace(const Traced& t) { return t.straceErrors.find("Operation not permitted") != std::string::npos; }

TEST_F(TracedCall, OneExistenceTestPerCandidateAndNothingElse) {
    struct Case {
        const char* what;
        const char* exportName;
        const char* input;     // file name, as the file system spells it
        const char* partText;  // for updateNameOfV5File: the part file's contents
        const char* base;      // the ruled name without its extension
        const char* extension;
        char separator;
        int taken;
    };
    // For the V5 export the part is "in\bracket.prt" and the output folder
    // "out", so the results are files named "out\bracket..." beside it.
    const Case kCases[] = {
        {"nothing taken", "getOutFileName", "bracket.prt.7", nullptr, "bracket_proe7", ".prt", '_', 0},
        {"one taken", "getOutFileName", "bracket.prt.7", nullptr, "bracket_proe7", ".prt", '_', 1},
        {"ten taken", "getV5OutFileName", "gear.CATPart", nullptr, "gear_CATPart", ".prt", '-', 10},
        {"all but the last number taken", "getV5OutFileName", "gear.CATPart", nullptr, "gear_CATPart", ".prt", '-',
         999},
        // The library decodes what JNI hands it; the trace shows the bytes
        // that reach the kernel, which must be the file system's spelling.
        {"non-ASCII, outside the BMP too", "getOutFileName", "zahnradgeh\xC3\xA4use-\xF0\x9F\x98\x80.prt.2", nullptr,
         "zahnradgeh\xC3\xA4use-\xF0\x9F\x98\x80_proe2", ".prt", '_', 3},
        {"V5 part, nothing taken", "updateNameOfV5File", "in\\bracket.prt", "", "out\\bracket", ".CATPart", '-', 0},
        {"V5 product, ten taken", "updateNameOfV5File", "in\\bracket.prt", "instance a\ninstance b\n", "out\\bracket",
         ".CATProduct", '-', 10},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> names = candidates(path(c.what, c.base), c.separator, c.extension, c.taken);
        takeNames({names.begin(), names.end() - 1});
        std::vector<std::string> arguments = {c.exportName, path(c.what, c.input)};
        if (c.partText != nullptr) {
            std::ofstream(arguments.back()) << c.partText;
            arguments.push_back(path(c.what, "out"));
        }

        const Traced t = trace(arguments, c.partText != nullptr);
        if (cannotTrace(t)) GTEST_SKIP() << "strace may not trace here: " << t.straceErrors;
        ASSERT_EQ(t.exitStatus, 0) << t.straceErrors;
        ASSERT_TRUE(t.sawBegin && t.sawEnd) << "the markers are missing from the trace";
        EXPECT_EQ(differences(t.calls, asExistenceTests(names)), "");
        // The result goes back to Java in JNI's form.
        EXPECT_EQ(t.stdoutText, "calling\n" + fakejvm::toModifiedUtf8(names.back()) + "\n");
    }
}

TEST_F(TracedCall, ExhaustedSearchTestsAThousandNamesThenEnds) {
    const std::vector<std::string> names = candidates(path("parts", "gear_CATPart"), '-', ".prt", 999);
    takeNames(names);

    const Traced t = trace({"getV5OutFileName", path("parts", "gear.CATPart")});
    if (cannotTrace(t)) GTEST_SKIP() << "strace may not trace here: " << t.straceErrors;
    EXPECT_EQ(t.exitStatus, 1) << t.straceErrors;
    EXPECT_TRUE(t.sawBegin);
    EXPECT_FALSE(t.sawEnd) << "the call returned";
    EXPECT_EQ(differences(t.calls, asExistenceTests(names)), "");
}

}  // namespace
