// Cost per call of the naming core and of the exports, each beside the floor:
// the same k+1 existence tests on the same names as a bare loop of lstat
// calls, with no string work at all. The ratio ours / floor is what the
// library adds on top of the system calls it cannot avoid.
//
//   native_bench [--csv=FILE] [--paired-rounds=N] [--paired-only] [Google Benchmark flags]
//
// Google Benchmark first times every piece on its own (the breakdown and the
// rules); then ours and the floor are timed in pairs for the ratio table.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exports.h"
#include "fake_jvm.h"
#include "host_kind.h"
#include "naming.h"
#include "workload.h"

namespace {

using xelbench::Export;
using xelbench::Shape;
using xelbench::TakenNames;

const int kTakenCounts[] = {0, 1, 10, 100, 998};
const Shape kShapes[] = {Shape::Short, Shape::Long, Shape::NonAscii};
const Export kExports[] = {Export::OutFileName, Export::V5OutFileName, Export::UpdateNameOfV5File};

// The fake JVM keeps every string it made; dropping them now and then keeps
// memory flat without charging the drop to the call.
constexpr benchmark::IterationCount kStringsKept = 4096;

// Called once per iteration: every kStringsKept iterations, outside the
// timing, drops the fake JVM's strings and makes the inputs anew.
template <typename MakeInputs>
void dropStringsNowAndThen(benchmark::State& state, benchmark::IterationCount& sinceClear, fakejvm::FakeJvm& jvm,
                           MakeInputs& makeInputs) {
    if (++sinceClear < kStringsKept) return;
    state.PauseTiming();
    jvm.clearStrings();
    makeInputs();
    sinceClear = 0;
    state.ResumeTiming();
}

xel::SuffixStyle styleOf(Export e) { return e == Export::OutFileName ? xel::kUnderscore : xel::kHyphen; }
xel::OutputKind kindOf(Export e) { return e == Export::UpdateNameOfV5File ? xel::kV5Product : xel::kPrt; }

void floorLoop(benchmark::State& state, const TakenNames* w) {
    const std::vector<std::string>& names = w->candidates();
    struct stat status;
    for (auto _ : state) {
        for (const std::string& name : names) benchmark::DoNotOptimize(::lstat(name.c_str(), &status));
    }
}

// Our existence test alone, over the same names in the form JNI hands them.
void existenceTests(benchmark::State& state, const TakenNames* w) {
    std::vector<std::string> names;
    for (const std::string& name : w->candidates()) names.push_back(fakejvm::toModifiedUtf8(name));
    for (auto _ : state) {
        for (const std::string& name : names) benchmark::DoNotOptimize(xel::nameExists(name));
    }
}

void search(benchmark::State& state, const TakenNames* w, Export e) {
    xel::NameString name(w->ruled());
    xel::makeUniqueName(name, kindOf(e), styleOf(e));
    if (std::string_view(name) != w->expected())
        return state.SkipWithError("the search found another name than the workload's");
    for (auto _ : state) {
        name = std::string_view(w->ruled());
        xel::makeUniqueName(name, kindOf(e), styleOf(e));
        benchmark::DoNotOptimize(name.data());
    }
}

void exportCall(benchmark::State& state, const TakenNames* w, Export e) {
    fakejvm::FakeJvm jvm;
    jstring input = nullptr;
    jstring outDir = nullptr;
    const auto makeInputs = [&] {
        input = jvm.newString(w->input());
        outDir = e == Export::UpdateNameOfV5File ? jvm.newString(w->outDir()) : nullptr;
    };
    makeInputs();
    if (jvm.bytesOf(xelbench::callExport(e, jvm.env(), input, outDir)) != w->expected())
        return state.SkipWithError("the export returned another name than the workload's");
    benchmark::IterationCount sinceClear = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(xelbench::callExport(e, jvm.env(), input, outDir));
        dropStringsNowAndThen(state, sinceClear, jvm, makeInputs);
    }
}

// The host's part of updateNameOfV5File: start-up, set-up and the question
// about the part. Not ours to make faster; subtracted to see what is.
void hostAlone(benchmark::State& state, const TakenNames* w) {
    if (xel::askHostForKind(w->partPath().c_str()) != xel::kV5Product)
        return state.SkipWithError("the host did not find the part's instance");
    for (auto _ : state) benchmark::DoNotOptimize(xel::askHostForKind(w->partPath().c_str()));
}

// What the fake JVM itself costs per call: the three JNI calls an export
// makes, without the library between them. A real JVM has its own price for
// these; this one is only what our stand-in adds to the export figures.
void fakeJniAlone(benchmark::State& state, const TakenNames* w) {
    fakejvm::FakeJvm jvm;
    JNIEnv* env = jvm.env();
    std::vector<std::string> arguments{w->input()};
    if (!w->outDir().empty()) arguments.push_back(w->outDir());
    std::vector<jstring> inputs;
    const auto makeInputs = [&] {
        inputs.clear();
        for (const std::string& argument : arguments) inputs.push_back(jvm.newString(argument));
    };
    makeInputs();
    benchmark::IterationCount sinceClear = 0;
    for (auto _ : state) {
        for (const jstring input : inputs) {
            const char* chars = env->GetStringUTFChars(input, nullptr);
            benchmark::DoNotOptimize(chars);
            env->ReleaseStringUTFChars(input, chars);
        }
        benchmark::DoNotOptimize(env->NewStringUTF(w->expected().c_str()));
        dropStringsNowAndThen(state, sinceClear, jvm, makeInputs);
    }
}

// Each rule on a fresh copy of its input; the copy is part of every real call too.
struct RuleCase {
    const char* rule;
    const char* file;
    void (*apply)(xel::NameString&);
};

const RuleCase kRules[] = {
    {"proeToPrtName", "bracket.prt.7", [](xel::NameString& name) { xel::proeToPrtName(name); }},
    {"v5ToPrtName", "gear.CATPart", [](xel::NameString& name) { xel::v5ToPrtName(name); }},
    {"prtToV5Name", "bracket.prt", [](xel::NameString& name) { xel::prtToV5Name(name, xel::kV5Product); }},
    {"relocateToDirectory", "bracket.prt",
     [](xel::NameString& name) { name = xel::relocateToDirectory(name, "D:\\converted\\out"); }},
};

void rule(benchmark::State& state, const RuleCase* c, const std::string& input) {
    for (auto _ : state) {
        xel::NameString name(input);
        c->apply(name);
        benchmark::DoNotOptimize(name.data());
    }
}

// --- paired ratios -------------------------------------------------------------
//
// This machine's speed drifts by more than the few per cent the goals are
// about, so ours and the floor are timed as pairs of short blocks, one right
// after the other (in turn first), and the ratio is taken within each pair.
// A slow spell then lands on both halves of a pair alike.

using Clock = std::chrono::steady_clock;

struct Paired {
    std::vector<double> floorPerCall, oursPerCall, ratios;
};

// Calls per block, so that one block lasts about `blockTime`.
template <typename Body>
long callsPerBlock(Body&& body, Clock::duration blockTime) {
    long calls = 0;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < blockTime / 4) {
        body(1);
        ++calls;
    }
    return calls * 4 > 0 ? calls * 4 : 1;
}

template <typename Body>
double timeBlock(Body&& body, long calls) {
    const Clock::time_point start = Clock::now();
    body(calls);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(calls);
}

Paired pairUp(const TakenNames& w, Export e, int rounds, Clock::duration blockTime) {
    const std::vector<std::string>& names = w.candidates();
    const auto floor = [&](long calls) {
        struct stat status;
        for (long i = 0; i < calls; ++i)
            for (const std::string& name : names) benchmark::DoNotOptimize(::lstat(name.c_str(), &status));
    };
    fakejvm::FakeJvm jvm;
    jstring input = nullptr;
    jstring outDir = nullptr;
    const auto makeInputs = [&] {
        jvm.clearStrings();
        input = jvm.newString(w.input());
        outDir = e == Export::UpdateNameOfV5File ? jvm.newString(w.outDir()) : nullptr;
    };
    makeInputs();
    const auto ours = [&](long calls) {
        for (long i = 0; i < calls; ++i) benchmark::DoNotOptimize(xelbench::callExport(e, jvm.env(), input, outDir));
    };

    Paired p;
    const long floorCalls = callsPerBlock(floor, blockTime);
    const long oursCalls = callsPerBlock(ours, blockTime);
    makeInputs();
    for (int r = -2; r < rounds; ++r) {  // the first two pairs warm up
        double f, o;
        if (r % 2 == 0) {
            f = timeBlock(floor, floorCalls);
            o = timeBlock(ours, oursCalls);
        } else {
            o = timeBlock(ours, oursCalls);
            f = timeBlock(floor, floorCalls);
        }
        makeInputs();  // between blocks, so the fake JVM's clean-up is never timed
        if (r < 0) continue;
        p.floorPerCall.push_back(f);
        p.oursPerCall.push_back(o);
        p.ratios.push_back(o / f);
    }
    return p;
}

// --- reporting ---------------------------------------------------------------

struct Summary {
    double min = 0, median = 0, max = 0;  // nanoseconds per call, over repetitions
};

Summary summarise(std::vector<double> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return s;
}

// Shows the usual console lines for the aggregates only, keeps every
// repetition, and prints the ratio tables once everything has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string csvPath) : csvPath_(std::move(csvPath)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") shown.push_back(run);
                continue;
            }
            if (!run.error_occurred && run.iterations > 0)
                perCall_[run.run_name.function_name].push_back(run.real_accumulated_time / run.iterations * 1e9);
            // A single repetition has no aggregates, and an error none either.
            if (run.error_occurred || run.repetitions <= 1) shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fflush(out);
        for (const Export e : kExports) {
            std::fprintf(out, "\nwhere the time goes, %s, short paths (microseconds per call, median)\n\n",
                         xelbench::nameOf(e));
            std::fprintf(out, "%4s  %10s %10s %10s %10s %10s %10s  %8s %8s %12s\n", "k", "floor", "nameExists",
                         "search", "fake JNI", "host", "export", "s/floor", "e/floor", "(e-jni-h)/f");
            for (const int k : kTakenCounts) {
                const std::string key = keyOf(e, Shape::Short, k);
                const double floor = median(key + "/floor");
                if (floor <= 0) continue;
                const double exists = median(key + "/nameExists");
                const double found = median(key + "/search");
                const double jni = median(key + "/fakeJni");
                const double host = median(key + "/host");
                const double exported = median(key + "/export");
                std::fprintf(out, "%4d  %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f  %8.3f %8.3f %12.3f\n", k,
                             floor / 1e3, exists / 1e3, found / 1e3, jni / 1e3, host / 1e3, exported / 1e3,
                             found / floor, exported / floor, (exported - jni - host) / floor);
            }
        }
        std::fprintf(out, "\n  floor       bare lstat loop over the k+1 names\n");
        std::fprintf(out, "  nameExists  our existence test over the same names, no search\n");
        std::fprintf(out, "  search      makeUniqueName from the ruled name\n");
        std::fprintf(out, "  fake JNI    the JNI calls of an export, served by the fake JVM, no library\n");
        std::fprintf(out, "  host        the host library's start-up, set-up and question (V5 only)\n");
        std::fprintf(out, "  export      the whole export through the fake JVM\n");

        std::fprintf(out, "\nname rules alone (nanoseconds per call, copy of the input included)\n\n");
        for (const auto& [name, times] : perCall_) {
            if (name.rfind("rule/", 0) != 0) continue;
            const Summary s = summarise(times);
            std::fprintf(out, "%-40s %8.1f [%.1f .. %.1f]\n", name.c_str(), s.median, s.min, s.max);
        }
        std::fflush(out);
        writeCsv();
    }

    static std::string keyOf(Export e, Shape s, int k) {
        return std::string(xelbench::nameOf(e)) + "/" + xelbench::nameOf(s) + "/k:" + std::to_string(k);
    }

private:
    double median(const std::string& name) const {
        const auto it = perCall_.find(name);
        return it == perCall_.end() ? 0 : summarise(it->second).median;
    }

    void writeCsv() const {
        if (csvPath_.empty()) return;
        std::ofstream csv(csvPath_, std::ios::app);
        for (const auto& [name, times] : perCall_) {
            const Summary s = summarise(times);
            csv << name << ',' << s.min << ',' << s.median << ',' << s.max << ',' << times.size() << '\n';
        }
    }

    std::string csvPath_;
    std::map<std::string, std::vector<double>> perCall_;
};

}  // namespace

int main(int argc, char** argv) {
    // Defaults that suit a call whose cost is mostly a system call: several
    // repetitions, interleaved so that a slow spell of the machine spreads
    // over all benchmarks instead of landing on one. Flags given on the
    // command line come later and win.
    std::vector<char*> args{argv[0]};
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.05";
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    args.push_back(minTime.data());
    std::string csvPath;
    int pairedRounds = 41;
    bool pairedOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--csv=", 0) == 0) {
            csvPath = arg.substr(6);
        } else if (arg.rfind("--paired-rounds=", 0) == 0) {
            pairedRounds = std::atoi(arg.c_str() + 16);
        } else if (arg == "--paired-only") {
            pairedOnly = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::SetDefaultTimeUnit(benchmark::kMicrosecond);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

    std::vector<std::unique_ptr<TakenNames>> workloads;
    for (const Export e : kExports)
        for (const Shape s : kShapes)
            for (const int k : kTakenCounts) {
                workloads.push_back(std::make_unique<TakenNames>(e, s, k));
                const TakenNames* w = workloads.back().get();
                const std::string key = RatioReporter::keyOf(e, s, k);
                // Real time: most of a call is spent in the kernel.
                benchmark::RegisterBenchmark((key + "/floor").c_str(), floorLoop, w)->UseRealTime();
                benchmark::RegisterBenchmark((key + "/export").c_str(), exportCall, w, e)->UseRealTime();
                if (e == Export::UpdateNameOfV5File)
                    benchmark::RegisterBenchmark((key + "/host").c_str(), hostAlone, w)->UseRealTime();
                if (s == Shape::Short) {
                    benchmark::RegisterBenchmark((key + "/search").c_str(), search, w, e)->UseRealTime();
                    benchmark::RegisterBenchmark((key + "/nameExists").c_str(), existenceTests, w)->UseRealTime();
                    benchmark::RegisterBenchmark((key + "/fakeJni").c_str(), fakeJniAlone, w)->UseRealTime();
                }
            }

    const std::string longFolder = "C:\\customer-projects\\2024-q3-drivetrain\\assemblies-and-subassemblies\\"
                                   "left-front-housing\\revision-c-released\\checked-by-design-office\\";
    for (const RuleCase& c : kRules) {
        for (const bool longPath : {false, true}) {
            const std::string input = (longPath ? longFolder : std::string("C:\\data\\")) + c.file;
            const std::string title = std::string("rule/") + c.rule + (longPath ? "/long" : "/short");
            benchmark::RegisterBenchmark(title.c_str(), rule, &c, input);
        }
    }

    if (!csvPath.empty()) std::ofstream(csvPath) << "benchmark,min_ns,median_ns,max_ns,repetitions\n";
    if (!pairedOnly) {
        RatioReporter reporter(csvPath);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();

    std::printf("\nours / floor, export path through a JNIEnv of our own, timed in %d pairs of blocks\n", pairedRounds);
    std::printf("(real time per call in microseconds, and the ratio within each pair: median [min .. max])\n\n");
    std::printf("%-19s %-9s %4s  %-29s %-29s %-22s %s\n", "export", "shape", "k", "floor", "ours", "ratio", "goal");
    std::ofstream csv;
    if (!csvPath.empty()) csv.open(csvPath, std::ios::app);
    std::size_t next = 0;
    for (const Export e : kExports)
        for (const Shape s : kShapes)
            for (const int k : kTakenCounts) {
                const TakenNames& w = *workloads[next++];
                const std::string key = RatioReporter::keyOf(e, s, k);
                const Paired p = pairUp(w, e, pairedRounds, std::chrono::milliseconds(2));
                const Summary floor = summarise(p.floorPerCall);
                const Summary ours = summarise(p.oursPerCall);
                const Summary ratio = summarise(p.ratios);
                const double goal = k >= 10 ? 1.05 : k == 0 ? 1.20 : 0;
                char goalText[32] = "-";
                if (goal > 0)
                    std::snprintf(goalText, sizeof goalText, "<= %.2f %s", goal,
                                  ratio.median <= goal ? "met" : "MISSED");
                std::printf("%-19s %-9s %4d  %8.3f [%7.3f..%8.3f] %8.3f [%7.3f..%8.3f] %6.3f [%5.3f..%5.3f]  %s\n",
                            xelbench::nameOf(e), xelbench::nameOf(s), k, floor.median / 1e3, floor.min / 1e3,
                            floor.max / 1e3, ours.median / 1e3, ours.min / 1e3, ours.max / 1e3, ratio.median, ratio.min,
                            ratio.max, goalText);
                std::fflush(stdout);
                if (csv) {
                    const int n = static_cast<int>(p.ratios.size());
                    csv << "paired/" << key << "/floor," << floor.min << ',' << floor.median << ',' << floor.max << ','
                        << n << '\n';
                    csv << "paired/" << key << "/export," << ours.min << ',' << ours.median << ',' << ours.max << ','
                        << n << '\n';
                    csv << "paired/" << key << "/ratio," << ratio.min << ',' << ratio.median << ',' << ratio.max << ','
                        << n << '\n';
                }
            }
    return 0;
}
