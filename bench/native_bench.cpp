// SPDX-License-Identifier: Apache-2.0
// What the library adds to the system calls it cannot avoid: its
// getV5OutFileName call beside the floor (workload.h: the same JNI calls
// around bare lstat calls on the same k+1 names), and their ratio against
// the goals. Both are called through the tests' fake JVM, which spells file
// names in the encoding of the locale it starts in, as a JVM does: UTF-8 or
// ISO-8859-1.
//
//   LC_ALL=C.UTF-8 native_bench [--block-ms=MS] [--beside=LIBRARY --beside-name=NAME]
//                               [Google Benchmark flags]
//
// --beside loads another build of the library beside ours (another commit's,
// made with the same toolchain and flags) and times its export too, in the
// same rounds: ours is then held never to be behind it.
//
// This machine's speed drifts by more than the few per cent the goals are
// about, so one repetition is one round: a block of floor calls and a block
// of export calls of each library, one right after the other and in turn
// first, and the ratios are taken within the round. A slow spell then lands
// on every side alike.
// Google Benchmark runs the rounds (--benchmark_repetitions, interleaved
// across workloads) and their median, min and max; the table below puts
// those beside the goals.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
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

// getV5OutFileName as a JVM finds it, through a pointer: ours, and the
// library --beside names, when it does.
using Export = jstring(JNICALL*)(JNIEnv*, jclass, jstring);
Export oursExport = nullptr;
Export besideExport = nullptr;
std::string besideName;

// The sides of a round: the floor, ours and the library beside ours.
enum Side { kFloor, kOurs, kBeside, kSides };

// One workload with everything a round needs, made before any timing.
struct Case {
    std::string title;
    std::unique_ptr<Workload> work;
    fakejvm::FakeJvm jvm{fileNames};
    jstring input = nullptr;
    long calls[kSides] = {1, 1, 1};  // per block, each side's
    long rounds = 0;

    void run(Side side, long n) {
        if (side == kFloor) {
            for (long i = 0; i < n; ++i) benchmark::DoNotOptimize(xelbench::floor(jvm.env(), input, work->names()));
            return;
        }
        const Export call = side == kOurs ? oursExport : besideExport;
        for (long i = 0; i < n; ++i) benchmark::DoNotOptimize(call(jvm.env(), nullptr, input));
    }
    // The fake JVM keeps every string it made; between blocks, untimed, it
    // forgets them, the input included, which is then made again.
    void forgetStrings() {
        jvm.clearStrings();
        input = jvm.newString(work->input());
    }
};

int sides() { return besideExport != nullptr ? 3 : 2; }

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
    for (int side = kOurs; side < sides(); ++side) {
        c.forgetStrings();
        const Export call = side == kOurs ? oursExport : besideExport;
        const jstring got = call(c.jvm.env(), nullptr, c.input);
        if (c.jvm.bytesOf(got) != c.work->expected())
            throw std::runtime_error(c.title + ": " + (side == kOurs ? "ours" : besideName) + " returned " +
                                     c.jvm.bytesOf(got).value_or("null") + ", not " + c.work->expected());
    }
    for (int side = kFloor; side < sides(); ++side) {
        c.forgetStrings();
        c.calls[side] = callsPerBlock([&](long n) { c.run(static_cast<Side>(side), n); }, block);
    }
    c.forgetStrings();
}

// One repetition: one round of a block per side, each side first in turn.
// Rounds of all workloads are interleaved, so each begins with an untimed
// block of each side: whichever came first would otherwise find the
// folder's names cold.
void timeRound(benchmark::State& state, Case* c) {
    c->work->enter();
    for (int side = kFloor; side < sides(); ++side) c->run(static_cast<Side>(side), c->calls[side]);
    c->forgetStrings();
    for (auto _ : state) {
        double perCall[kSides] = {};
        const int first = static_cast<int>(c->rounds++ % sides());
        for (int i = 0; i < sides(); ++i) {
            const auto side = static_cast<Side>((first + i) % sides());
            const std::size_t heapBefore = mallinfo2().uordblks;
            perCall[side] = timeBlock([&](long n) { c->run(side, n); }, c->calls[side]);
            c->forgetStrings();
            // A workload's first round may still move the allocator's caches
            // about; ours alone is watched, the strings it left forgotten.
            if (side == kOurs && c->rounds > 1) {
                heapGrowth += static_cast<long long>(mallinfo2().uordblks) - static_cast<long long>(heapBefore);
                exportCalls += c->calls[kOurs];
            }
        }
        const double floor = perCall[kFloor], ours = perCall[kOurs];
        state.SetIterationTime(ours * 1e-9);
        const double names = static_cast<double>(c->work->names().size());
        state.counters["floor_us"] = floor / 1e3;
        state.counters["ours_us"] = ours / 1e3;
        state.counters["ratio"] = ours / floor;
        state.counters["own_ns_per_name"] = (ours - floor) / names;
        if (besideExport != nullptr) {
            state.counters["beside_us"] = perCall[kBeside] / 1e3;
            state.counters["beside_ratio"] = perCall[kBeside] / floor;
            state.counters["ours_to_beside"] = ours / perCall[kBeside];
        }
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

// "<= GOAL met" or "<= GOAL MISSED" for a median against its goal; "-" for none.
std::string verdict(const Figure& ratio, double goal) {
    if (goal <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "<= %.2f %s", goal, printed(ratio.median) <= goal ? "met" : "MISSED");
    return text;
}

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
        const bool beside = besideExport != nullptr;
        const char* const other = besideName.c_str();
        std::printf("\nours / floor%s%s, median [min .. max] of the per-round ratios over %lld rounds\n",
                    beside ? " and ours / " : "", beside ? other : "", static_cast<long long>(rounds_));
        std::printf("(floor, ours%s%s: median microseconds per call; own: what ours adds per name tested)\n\n",
                    beside ? " and " : "", beside ? other : "");
        std::printf("%-10s %4s %10s %10s", "shape", "k", "floor us", "ours us");
        if (beside) std::printf(" %10s", (besideName + " us").c_str());
        std::printf(" %9s   %-24s %-15s", "own ns", "ours/floor", "goal");
        if (beside)
            std::printf(" %-14s %-24s %s", (besideName + "/floor").c_str(), ("ours/" + besideName).c_str(), "goal");
        std::printf("\n");
        for (const Shape& s : kShapes) {
            for (const int k : kTakenCounts) {
                const std::string key = std::string("getV5OutFileName/") + s.title + "/k:" + std::to_string(k) + "/";
                if (figures_.count(key + "ratio") == 0) continue;  // filtered out
                const Figure ratio = get(key + "ratio");
                const bool goalsHold = fileNames == fakejvm::FileNames::kUtf8;
                const double goal = !goalsHold ? 0 : k == 0 ? s.goalAtZero : k >= 10 ? s.goalFromTen : 0;
                std::printf("%-10s %4d %10.3f %10.3f", s.title, k, get(key + "floor_us").median,
                            get(key + "ours_us").median);
                if (beside) std::printf(" %10.3f", get(key + "beside_us").median);
                std::printf(" %9.1f   %5.3f [%5.3f .. %5.3f]    %-15s", get(key + "own_ns_per_name").median,
                            ratio.median, ratio.min, ratio.max, verdict(ratio, goal).c_str());
                if (beside) {
                    // Never behind it, on any row and in any encoding.
                    const Figure toBeside = get(key + "ours_to_beside");
                    std::printf(" %-14.3f %5.3f [%5.3f .. %5.3f]    %s", get(key + "beside_ratio").median,
                                toBeside.median, toBeside.min, toBeside.max, verdict(toBeside, 1.0).c_str());
                }
                std::printf("\n");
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
    std::string besideLibrary;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--block-ms=", 0) == 0) {
            blockMs = std::atol(arg.c_str() + 11);
        } else if (arg.rfind("--beside=", 0) == 0) {
            besideLibrary = arg.substr(9);
        } else if (arg.rfind("--beside-name=", 0) == 0) {
            besideName = arg.substr(14);
        } else {
            args.push_back(argv[i]);
        }
    }
    oursExport = Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName;
    if (!besideLibrary.empty()) {
        // Its own symbols stay its own: ours, linked first, is found by
        // name everywhere else.
        void* const library = ::dlopen(besideLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr)
            besideExport =
                reinterpret_cast<Export>(::dlsym(library, "Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName"));
        if (besideExport == nullptr) {
            std::fprintf(stderr, "native_bench: cannot load getV5OutFileName from %s: %s\n", besideLibrary.c_str(),
                         ::dlerror());
            return 2;
        }
        if (besideName.empty()) besideName = "beside";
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
