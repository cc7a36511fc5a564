// Native threads calling all three exports at once through JNIEnvs of our
// own, one per thread as a JVM gives them, on folders of their own and on
// one folder they share. Nothing on disk changes during the run, so every
// answer must equal the one a single thread got for the same call first.
// Built under ThreadSanitizer too, where a race fails the run even when it
// happens to give the right answer.
//   native_stress THREADS CALLS_PER_THREAD
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "exports.h"
#include "fake_jvm.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder, the working folder while it lives: the names below are
// relative to it.
class ScratchFolder {
public:
    ScratchFolder() : previous_(fs::current_path()) {
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("xel-stress-" + std::to_string(seed()));
        fs::create_directory(folder_);
        fs::current_path(folder_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    fs::path previous_;
    fs::path folder_;
};

void touch(const std::string& name) { std::ofstream(name, std::ios::binary).put('x'); }

// A part file that the stand-in host library counts `instances` in.
void writePart(const std::string& name, int instances) {
    std::ofstream out(name, std::ios::binary);
    for (int i = 0; i < instances; ++i) out << "instance c\n";
}

struct Call {
    std::string method;
    std::optional<std::string> arg1;
    std::optional<std::string> arg2;
};

// The same cycle of calls as the JVM stress run: the shared folder first,
// then a folder of the thread's own with 0 to 3 numbers taken.
std::vector<Call> callsOf(int t) {
    if (t == 0) {
        for (const char* name : {"S\\b_proe1.prt", "S\\b_proe1_1.prt", "S\\g_CATPart.prt", "S\\s.CATProduct",
                                 "S\\p.CATPart", "S\\p-1.CATPart"})
            touch(name);
        writePart("C:\\w\\s.prt", 2);
        writePart("C:\\w\\p.prt", 0);
    }
    std::vector<Call> calls = {
        {"getOutFileName", "S\\b.prt.1", {}},        {"getV5OutFileName", "S\\g.CATPart", {}},
        {"updateNameOfV5File", "C:\\w\\s.prt", "S"}, {"updateNameOfV5File", "C:\\w\\p.prt", "S"},
        {"getOutFileName", std::nullopt, {}},
    };
    const std::string own = "T" + std::to_string(t);
    const std::string bases[] = {"p",
                                 "pi\xC3\xA8"
                                 "ce",
                                 "\xE9\x83\xA8\xE5\x93\x81", "\xF0\x9F\x98\x80", "long" + std::string(200, 'x')};
    for (int i = 0; i < 5; ++i) {
        const std::string base = own + "\\" + bases[i];
        const std::string index = std::to_string(i);
        const int taken = i % 4;
        for (int n = 0; n < taken; ++n)
            touch(base + "_proe" + index + (n == 0 ? "" : "_" + std::to_string(n)) + ".prt");
        calls.push_back({"getOutFileName", base + ".prt." + index, {}});
        for (int n = 0; n < (taken + 1) % 4; ++n)
            touch(base + "_CATPart" + (n == 0 ? "" : "-" + std::to_string(n)) + ".prt");
        calls.push_back({"getV5OutFileName", base + ".CATPart", {}});
        const std::string part = "C:\\w\\" + own + "-" + index + ".prt";
        writePart(part, i % 2);
        for (int n = 0; n < taken; ++n)
            touch(own + "\\" + own + "-" + index + (n == 0 ? "" : "-" + std::to_string(n)) +
                  (i % 2 == 0 ? ".CATPart" : ".CATProduct"));
        calls.push_back({"updateNameOfV5File", part, own});
    }
    return calls;
}

std::optional<std::string> run(fakejvm::FakeJvm& jvm, const Call& call) {
    const auto toJava = [&](const std::optional<std::string>& utf8) -> jstring {
        return utf8 ? jvm.newString(fakejvm::toModifiedUtf8(*utf8)) : nullptr;
    };
    jstring result;
    if (call.method == "getOutFileName") {
        result = Java_com_xel_runtime_XelJNIRunTime_getOutFileName(jvm.env(), nullptr, toJava(call.arg1));
    } else if (call.method == "getV5OutFileName") {
        result = Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(jvm.env(), nullptr, toJava(call.arg1));
    } else {
        result = Java_com_xel_runtime_XelJNIRunTime_updateNameOfV5File(jvm.env(), nullptr, toJava(call.arg1),
                                                                       toJava(call.arg2));
    }
    std::optional<std::string> answer = jvm.bytesOf(result);
    jvm.clearStrings();  // keeps a long run's memory flat
    return answer;
}

std::string show(const std::optional<std::string>& s) { return s ? "'" + *s + "'" : "null"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s THREADS CALLS_PER_THREAD\n", argv[0]);
        return 2;
    }
    const int threads = std::atoi(argv[1]);
    const int callsPerThread = std::atoi(argv[2]);
    ScratchFolder scratch;

    std::vector<std::vector<Call>> work;
    std::vector<std::vector<std::optional<std::string>>> expected;
    for (int t = 0; t < threads; ++t) work.push_back(callsOf(t));
    {
        fakejvm::FakeJvm jvm;
        for (const auto& calls : work) {
            expected.emplace_back();
            for (const Call& call : calls) expected.back().push_back(run(jvm, call));
        }
    }
    int failures = 0;
    const auto expect = [&](const std::optional<std::string>& got, const std::optional<std::string>& want) {
        if (got == want) return;
        std::printf("FAIL alone: got %s, want %s\n", show(got).c_str(), show(want).c_str());
        ++failures;
    };
    expect(expected[0][0], "S\\b_proe1_2.prt");
    expect(expected[0][1], "S\\g_CATPart-1.prt");
    expect(expected[0][2], "S\\s-1.CATProduct");
    expect(expected[0][3], "S\\p-2.CATPart");
    expect(expected[0][4], std::nullopt);

    std::vector<std::string> problems(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            fakejvm::FakeJvm jvm;
            int wrong = 0;
            for (int i = 0; i < callsPerThread; ++i) {
                const std::size_t j = static_cast<std::size_t>(i) % work[t].size();
                const auto got = run(jvm, work[t][j]);
                if (got != expected[t][j] && wrong++ == 0)
                    problems[t] = work[t][j].method + " of " + show(work[t][j].arg1) + " gave " + show(got) +
                                  ", alone it gave " + show(expected[t][j]);
            }
            if (jvm.charsTaken() != jvm.charsReleased()) problems[t] += " (character arrays left unreleased)";
            if (wrong > 0) problems[t] = std::to_string(wrong) + " wrong answers, the first: " + problems[t];
        });
    }
    for (std::thread& thread : pool) thread.join();
    for (const std::string& problem : problems) {
        if (problem.empty()) continue;
        std::printf("FAIL %s\n", problem.c_str());
        ++failures;
    }
    std::printf("%d threads x %d calls, %d failures\n", threads, callsPerThread, failures);
    return failures == 0 ? 0 : 1;
}
