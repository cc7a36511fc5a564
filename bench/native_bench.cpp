// SPDX-License-Identifier: Apache-2.0
// What the library adds to the system calls it cannot avoid: its
// getV5OutFileName call beside the floor (workload.h: the same JNI calls
// around bare lstat calls on the same k+1 names), and their ratio against
// the goals. Both are called through the tests' fake JVM, which spells file
// names in the encoding of the locale it starts in, as a JVM does: UTF-8 or
// ISO-8859-1.
//
//   LC_ALL=C.UTF-8 native_bench [--block-ms=MS] [Google Benchmark flags]
//
// This machine's speed drifts by more than the few per cent the goals are
// about, so one repetition is one round: a block of floor calls and a block
// of export calls, one right after the other and in turn first, and the ratio
// is taken within the round. A slow spell then lands on both halves alike.
// Google Benchmark runs the rounds (--benchmark_repetitions, interleaved
// across workloads) and their median, min and max; the table below puts
// those beside the goals.
#include <benchmark/benchmark.h>
#include <langinfo.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "exports.h"
#include "fake_jvm.h"
#include "modified_utf8.h"
#include "workload.h"

namespace {

using xelbench::Workload;

// The encoding the fake JVM spells file names in, chosen in main() from the
// locale as a JVM chooses it.
fakejvm::FileNames fileNames = fakejvm::FileNames::kUtf8;

struct Shape {
    const char* title;
    const char* stem;
    double goalAtZero;   // ours / floor at k = 0, in UTF-8
    double goalFromTen;  // ours / floor at k >= 10, in UTF-8
};

// The goals are set for UTF-8 file names; under another encoding the table
// shows what the same calls cost.
const Shape kShapes[] = {
    {"ascii", "gear", 1.15, 1.03},
    {"non-ascii",
     "g\xC3\xA9"
     "ar",
     1.25, 1.05},
};
const int kTakenCounts[] = {0, 1, 10, 100, 998};

using Clock = std::chrono::steady_clock;

// One workload with everything a round needs, made before any timing.
struct Case {
    std::string title;
    std::unique_ptr<Workload> work;
    fakejvm::FakeJvm jvm{fileNames};
    jstring input = nullptr;
    long floorCalls = 1, oursCalls = 1;
    long rounds = 0;

    void floor(long calls) {
        for (long i = 0; i < calls; ++i) benchmark::DoNotOptimize(xelbench::floor(jvm.env(), input, work->names()));
    }
    void ours(long calls) {
        for (long i = 0; i < calls; ++i)
            benchmark::DoNotOptimize(Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(jvm.env(), nullptr, input));
    }
    // The fake JVM keeps every string it made; between blocks, untimed, it
    // forgets them, the input included, which is then made again.
    void forgetStrings() {
        jvm.clearStrings();
        input = jvm.newString(work->input());
    }
};

// What the rounds leave behind on the heap, counted around their blocks
// alone: Google Benchmark's own bookkeeping between them is not ours.
long exportCalls = 0;
long long heapGrowth = 0;

// Nanoseconds per call of `calls` calls of one side.
template <typename Side>
double timeBlock(Side&& side, long calls) {
    const Clock::time_point start = Clock::now();
    side(calls);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(calls);
}

// Calls of one side that last about `block`, found by running it for a few
// blocks' time, which also warms the caches and the kernel's lookups up.
template <typename Side>
long callsPerBlock(Side&& side, Clock::duration block) {
    long calls = 0;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < 4 * block) {
        side(1);
        ++calls;
    }
    return std::max(1L, calls / 4);
}

void prepare(Case& c, Clock::duration block) {
    c.work->enter();
    c.forgetStrings();
    const jstring got = Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(c.jvm.env(), nullptr, c.input);
    if (c.jvm.bytesOf(got) != c.work->expected())
        throw std::runtime_error(c.title + ": the export returned " + c.jvm.bytesOf(got).value_or("null") + ", not " +
                                 c.work->expected());
    c.floorCalls = callsPerBlock([&](long n) { c.floor(n); }, block);
    c.forgetStrings();
    c.oursCalls = callsPerBlock([&](long n) { c.ours(n); }, block);
    c.forgetStrings();
}

// One repetition: one round of floor and ours, in turn first. Rounds of all
// workloads are interleaved, so each begins with an untimed block of each
// side: whichever came first would otherwise find the folder's names cold.
void timeRound(benchmark::State& state, Case* c) {
    c->work->enter();
    c->floor(c->floorCalls);
    c->ours(c->oursCalls);
    c->forgetStrings();
    for (auto _ : state) {
        double floor, ours;
        const std::size_t heapBefore = mallinfo2().uordblks;
        const auto floorBlock = [&] {
            floor = timeBlock([&](long n) { c->floor(n); }, c->floorCalls);
            c->forgetStrings();
        };
        const auto oursBlock = [&] {
            ours = timeBlock([&](long n) { c->ours(n); }, c->oursCalls);
            c->forgetStrings();
        };
        if (c->rounds++ % 2 == 0) {
            floorBlock();
            oursBlock();
        } else {
            oursBlock();
            floorBlock();
        }
        // A workload's first round may still move the allocator's caches about.
        if (c->rounds > 1) {
            heapGrowth += static_cast<long long>(mallinfo2().uordblks) - static_cast<long long>(heapBefore);
            exportCalls += c->oursCalls;
        }
        state.SetIterationTime(ours * 1e-9);
        const double names = static_cast<double>(c->work->names().size());
        state.counters["floor_us"] = floor / 1e3;
        state.counters["ours_us"] = ours / 1e3;
        state.counters["ratio"] = ours / floor;
        state.counters["own_ns_per_name"] = (ours - floor) / names;
    }
}

double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

struct Figure {
    double median = 0, min = 0, max = 0;
};

// A ratio as the table prints it, to three places: the verdict beside it
// must agree with what it shows.
double printed(double ratio) { return std::round(ratio * 1000) / 1000; }

// Prints the context, then, once every round has run, the table against the
// goals. Google Benchmark's own lines would repeat each figure six times.
class GoalReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override {
        const benchmark::CPUInfo& cpu = context.cpu_info;
        std::printf("native: getV5OutFileName through the tests' fake JVM, file names in %s, against the same\n",
                    fileNames == fakejvm::FileNames::kUtf8 ? "UTF-8" : "ISO-8859-1");
        std::printf("JNI calls around bare lstat calls on the same short names, relative to the current folder;\n");
        std::printf("build %s\n", XEL_BENCH_BUILD);
        std::printf("machine: %d cores, load average", cpu.num_cpus);
        for (const double load : cpu.load_avg) std::printf(" %.2f", load);
        std::printf(" at the start\n");
        std::fflush(stdout);
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "native_bench: %s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                failed_ = true;
                continue;
            }
            if (run.run_type != Run::RT_Aggregate) continue;
            for (const auto& [counter, value] : run.counters) {
                Figure& f = figures_[run.run_name.function_name + "/" + counter];
                if (run.aggregate_name == "median") f.median = value;
                if (run.aggregate_name == "min") f.min = value;
                if (run.aggregate_name == "max") f.max = value;
                rounds_ = run.repetitions;
            }
        }
    }

    void Finalize() override {
        std::printf("\nours / floor, median [min .. max] of the per-round ratios over %lld rounds\n",
                    static_cast<long long>(rounds_));
        std::printf("(floor and ours: median microseconds per call; own: what ours adds per name tested)\n\n");
        std::printf("%-10s %4s %10s %10s %9s   %-24s %s\n", "shape", "k", "floor us", "ours us", "own ns", "ours/floor",
                    "goal");
        for (const Shape& s : kShapes) {
            for (const int k : kTakenCounts) {
                const std::string key = std::string("getV5OutFileName/") + s.title + "/k:" + std::to_string(k) + "/";
                if (figures_.count(key + "ratio") == 0) continue;  // filtered out
                const Figure ratio = get(key + "ratio");
                const bool goalsHold = fileNames == fakejvm::FileNames::kUtf8;
                const double goal = !goalsHold ? 0 : k == 0 ? s.goalAtZero : k >= 10 ? s.goalFromTen : 0;
                char goalText[32] = "-";
                if (goal > 0)
                    std::snprintf(goalText, sizeof goalText, "<= %.2f %s", goal,
                                  printed(ratio.median) <= goal ? "met" : "MISSED");
                std::printf("%-10s %4d %10.3f %10.3f %9.1f   %5.3f [%5.3f .. %5.3f]    %s\n", s.title, k,
                            get(key + "floor_us").median, get(key + "ours_us").median,
                            get(key + "own_ns_per_name").median, ratio.median, ratio.min, ratio.max, goalText);
            }
        }
    }

    bool failed() const { return failed_; }

private:
    Figure get(const std::string& name) const {
        const auto it = figures_.find(name);
        return it == figures_.end() ? Figure{} : it->second;
    }

    std::map<std::string, Figure> figures_;
    long long rounds_ = 0;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    // A JVM sets the locale from the environment as it starts, and takes its
    // file-name encoding from the locale's codeset; so does the fake one here.
    std::setlocale(LC_ALL, "");
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset == "ISO-8859-1") {
        fileNames = fakejvm::FileNames::kLatin1;
    } else if (codeset != "UTF-8") {
        std::fprintf(stderr,
                     "native_bench: the fake JVM spells file names in UTF-8 or ISO-8859-1, not %s: set LC_ALL\n",
                     codeset.c_str());
        return 2;
    }
    // Defaults for rounds of a few milliseconds whose cost is mostly a system
    // call; flags given on the command line come later and win.
    std::vector<std::string> defaults{"--benchmark_repetitions=61", "--benchmark_enable_random_interleaving=true",
                                      "--benchmark_report_aggregates_only=true", "--benchmark_out_format=csv"};
    std::vector<char*> args{argv[0]};
    for (std::string& flag : defaults) args.push_back(flag.data());
    long blockMs = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--block-ms=", 0) == 0) {
            blockMs = std::atol(arg.c_str() + 11);
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

    std::vector<std::unique_ptr<Case>> cases;
    const auto add = [&](const Shape& s, int k) {
        auto c = std::make_unique<Case>();
        c->title = std::string("getV5OutFileName/") + s.title + "/k:" + std::to_string(k);
        const std::string onDisk = fileNames == fakejvm::FileNames::kLatin1 ? fakejvm::javaIoLatin1FileNameOf(s.stem)
                                                                            : fakejvm::javaIoFileNameOf(s.stem);
        c->work = std::make_unique<Workload>(s.stem, onDisk, k);
        benchmark::RegisterBenchmark(c->title.c_str(), timeRound, c.get())
            ->Iterations(1)
            ->UseManualTime()
            ->ComputeStatistics("min", minOf)
            ->ComputeStatistics("max", maxOf);
        cases.push_back(std::move(c));
    };
    const std::filesystem::path started = std::filesystem::current_path();
    try {
        for (const Shape& s : kShapes)
            for (const int k : kTakenCounts) add(s, k);
        for (const auto& c : cases) prepare(*c, std::chrono::milliseconds(blockMs));
        // Each round enters its workload's folder; relative paths among the
        // flags (--benchmark_out) mean the folder we started in.
        std::filesystem::current_path(started);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "native_bench: %s\n", e.what());
        return 1;
    }

    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Nothing of ours should stay behind from one call to the next.
    std::printf("\nmemory: over %ld export calls after each workload's first round, the heap in use grew by %lld B\n",
                exportCalls, heapGrowth);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
