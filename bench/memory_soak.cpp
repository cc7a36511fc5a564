// A million export calls through the fake JVM, with the process's resident
// memory and the heap in use sampled along the way. A library that leaked
// even a few bytes a call would show a steady climb here; one that holds no
// state between calls shows a flat line once the first calls have warmed
// the allocator up.
//
//   memory_soak [--calls=N] [--export=getOutFileName|getV5OutFileName|updateNameOfV5File]
//               [--shape=short|long|non-ascii] [--k=K]
// With no --export, the calls cycle through all exports, all shapes and
// k = 0 and 1; with one, they repeat that single workload (handy under a
// profiler).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fake_jvm.h"
#include "workload.h"

namespace {

using xelbench::Export;
using xelbench::Shape;

struct Job {
    std::unique_ptr<xelbench::TakenNames> names;
    Export call;
};

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

bool parse(const std::string& arg, const char* flag, std::string& value) {
    const std::string prefix = std::string("--") + flag + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long calls = 1000000;
    std::string exportName, shapeName = "short", taken = "0";
    for (int i = 1; i < argc; ++i) {
        std::string value;
        const std::string arg = argv[i];
        if (parse(arg, "calls", value)) {
            calls = std::strtol(value.c_str(), nullptr, 10);
        } else if (parse(arg, "export", exportName) || parse(arg, "shape", shapeName) || parse(arg, "k", taken)) {
        } else {
            std::fprintf(stderr, "memory_soak: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }

    std::vector<Job> jobs;
    const Shape shapes[] = {Shape::Short, Shape::Long, Shape::NonAscii};
    for (const Export e : {Export::OutFileName, Export::V5OutFileName, Export::UpdateNameOfV5File}) {
        if (!exportName.empty() && exportName != xelbench::nameOf(e)) continue;
        for (const Shape s : shapes) {
            if (!exportName.empty() && shapeName != xelbench::nameOf(s)) continue;
            for (const int k : {0, 1}) {
                const int wanted = exportName.empty() ? k : std::atoi(taken.c_str());
                if (!exportName.empty() && k == 1) break;
                jobs.push_back({std::make_unique<xelbench::TakenNames>(e, s, wanted), e});
            }
        }
    }
    if (jobs.empty()) {
        std::fprintf(stderr, "memory_soak: no such workload\n");
        return 2;
    }

    fakejvm::FakeJvm jvm;
    std::vector<std::pair<jstring, jstring>> inputs;
    const auto makeInputs = [&] {
        inputs.clear();
        for (const Job& job : jobs)
            inputs.emplace_back(jvm.newString(job.names->input()),
                                job.names->outDir().empty() ? nullptr : jvm.newString(job.names->outDir()));
    };
    makeInputs();

    // The returned strings belong to the JVM; ours forgets them in batches.
    constexpr long kBatch = 1000;
    const long warmUp = calls / 100;
    const long sampleEvery = calls / 10 > 0 ? calls / 10 : 1;
    long rssAtWarmUp = 0, rssMax = 0, rssAtHalf = 0;
    std::size_t heapAtWarmUp = 0, heapAtHalf = 0;
    std::printf("%10s %12s %14s\n", "calls", "VmRSS KiB", "heap in use B");
    for (long n = 1; n <= calls; ++n) {
        const std::size_t j = static_cast<std::size_t>(n) % jobs.size();
        jstring result = xelbench::callExport(jobs[j].call, jvm.env(), inputs[j].first, inputs[j].second);
        if (jvm.bytesOf(result) != jobs[j].names->expected()) {
            std::fprintf(stderr, "memory_soak: call %ld returned another name than its workload's\n", n);
            return 1;
        }
        if (n % kBatch == 0) {
            jvm.clearStrings();
            makeInputs();
        }
        if (n == warmUp || n % sampleEvery == 0 || n == calls / 2) {
            const long rss = residentKiB();
            const std::size_t heap = heapInUse();
            if (n == warmUp) {
                rssAtWarmUp = rss;
                heapAtWarmUp = heap;
            }
            if (n == calls / 2) {
                rssAtHalf = rss;
                heapAtHalf = heap;
            }
            if (rss > rssMax) rssMax = rss;
            std::printf("%10ld %12ld %14zu\n", n, rss, heap);
        }
    }
    const long rssEnd = residentKiB();
    const std::size_t heapEnd = heapInUse();
    std::printf("after the first %ld calls: VmRSS %ld KiB, heap in use %zu B\n", warmUp, rssAtWarmUp, heapAtWarmUp);
    std::printf("at the end (%ld calls):    VmRSS %ld KiB (max %ld), heap in use %zu B\n", calls, rssEnd, rssMax,
                heapEnd);
    std::printf("growth after warm-up: VmRSS %+ld KiB, heap %+lld B\n", rssEnd - rssAtWarmUp,
                static_cast<long long>(heapEnd) - static_cast<long long>(heapAtWarmUp));
    // The allocator's per-size caches fill during the first calls; after
    // that, any growth is the library's.
    std::printf("growth over the second half: VmRSS %+ld KiB, heap %+lld B\n", rssEnd - rssAtHalf,
                static_cast<long long>(heapEnd) - static_cast<long long>(heapAtHalf));
    return 0;
}
