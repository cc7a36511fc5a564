// SPDX-License-Identifier: Apache-2.0
// Native threads calling all three exports at once through JNIEnvs of our
// own, one per thread as a JVM gives them, over the stress call list: on
// folders of their own and on one folder they share. Nothing on disk changes
// during the run, so every answer must be the list's. Built under
// ThreadSanitizer too, where a race fails the run even when it happens to
// give the right answer.
//   native_stress CALL_LIST THREADS CALLS_PER_THREAD
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "case_table.h"
#include "fake_jvm.h"
#include "linked_exports.h"
#include "modified_utf8.h"
#include "scratch_folder.h"

namespace {

using testsupport::Case;
using testsupport::Entry;

std::string show(const std::optional<std::string>& s) { return s ? "'" + *s + "'" : "null"; }

// What every thread's cases need on disk, each name made once, as a Java
// program names it; a part file lies where the host is handed its path,
// which is JNI's bytes as they are.
void makeEverything(const std::vector<std::vector<Case>>& work, const testsupport::ScratchFolder& scratch) {
    std::set<std::string> made;
    for (const auto& cases : work) {
        for (const Case& c : cases) {
            if (c.instances && made.insert(*c.arg1).second) scratch.writePart(*c.arg1, *c.instances);
            for (const Entry& e : c.before) {
                const std::string name = fakejvm::javaIoFileNameOf(e.name);
                if (!made.insert(name).second) continue;
                switch (e.kind) {
                    case Entry::Kind::kFile: scratch.touch(name); break;
                    case Entry::Kind::kFolder: scratch.mkdir(name); break;
                    case Entry::Kind::kLink: scratch.link(name, e.target); break;
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CALL_LIST THREADS CALLS_PER_THREAD\n", argv[0]);
        return 2;
    }
    const int threads = std::atoi(argv[2]);
    const int callsPerThread = std::atoi(argv[3]);
    std::vector<std::vector<Case>> work;
    for (int t = 0; t < threads; ++t) work.push_back(testsupport::readCaseTable(argv[1], "T" + std::to_string(t)));
    const testsupport::ScratchFolder scratch(testsupport::ScratchFolder::Enter::kYes);
    makeEverything(work, scratch);

    std::vector<std::string> problems(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            fakejvm::FakeJvm jvm;
            const std::vector<Case>& cases = work[t];
            int wrong = 0;
            for (int i = 0; i < callsPerThread; ++i) {
                const Case& c = cases[static_cast<std::size_t>(i) % cases.size()];
                const auto got =
                    jvm.bytesOf(testsupport::callExport(c.method, jvm.env(), jvm.string(c.arg1), jvm.string(c.arg2)));
                jvm.clearStrings();  // keeps a long run's memory flat
                if (got != c.want && wrong++ == 0)
                    problems[t] = c.method + " of " + show(c.arg1) + " gave " + show(got) + ", want " + show(c.want);
            }
            if (jvm.charsTaken() != jvm.charsReleased()) problems[t] += " (character arrays left unreleased)";
            if (wrong > 0) problems[t] = std::to_string(wrong) + " wrong answers, the first: " + problems[t];
        });
    }
    for (std::thread& thread : pool) thread.join();
    int failures = 0;
    for (const std::string& problem : problems) {
        if (problem.empty()) continue;
        std::printf("FAIL %s\n", problem.c_str());
        ++failures;
    }
    std::printf("%d threads x %d calls, %d failures\n", threads, callsPerThread, failures);
    return failures == 0 ? 0 : 1;
}
