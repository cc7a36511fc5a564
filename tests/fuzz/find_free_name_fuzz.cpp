// SPDX-License-Identifier: Apache-2.0
// findFreeName with an existence test that the fuzzer drives: whether the
// name itself is taken, any of the first 64 numbers, a run of numbers from 1
// (up to all 999, so the exhausted case is reached), and names of its own.
// Integers come from the end of the input, the name and the extra taken
// names from its start. The checks are what the contract says: the name
// first, then base, separator, 1, 2, ... and the kind's extension, each
// asked once and in order; the first free one is returned, and never a
// taken one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "naming.h"

namespace {

// The extension each kind's candidates end with, as the kinds are named.
std::string extensionOf(xel::OutputKind kind) {
    switch (kind) {
        case xel::OutputKind::kV5Part: return ".CATPart";
        case xel::OutputKind::kV5Product: return ".CATProduct";
        case xel::OutputKind::kPrt: break;
    }
    return ".prt";
}

// Taken or not by the question's place in the search, or by the name; every
// question and every head handed over is kept.
struct FuzzedDisk {
    bool nameTaken = false;
    std::uint64_t firstNumbers = 0;
    int runUpTo = 0;
    std::set<std::string> alsoTaken;
    std::vector<std::string> asked;
    std::vector<bool> answers;
    std::vector<std::string> heads;
    std::size_t askedBeforeHead = 0;

    bool operator()(std::string_view candidate) {
        FUZZ_CHECK(candidate.data()[candidate.size()] == '\0');
        const int n = static_cast<int>(asked.size());
        asked.emplace_back(candidate);
        const bool taken = (n == 0 && nameTaken) || (n >= 1 && n <= 64 && (firstNumbers >> (n - 1) & 1)) ||
                           (n >= 1 && n < runUpTo) || alsoTaken.count(asked.back()) != 0;
        answers.push_back(taken);
        return taken;
    }
    auto numbered(std::string_view head) {
        heads.emplace_back(head);
        askedBeforeHead = asked.size();
        return std::ref(*this);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const xel::OutputKind kind =
        in.PickValueInArray({xel::OutputKind::kV5Part, xel::OutputKind::kV5Product, xel::OutputKind::kPrt});
    const xel::SuffixStyle style = in.PickValueInArray({xel::SuffixStyle::kUnderscore, xel::SuffixStyle::kHyphen});
    const bool nameTaken = in.ConsumeBool();
    const std::uint64_t firstNumbers = in.ConsumeIntegral<std::uint64_t>();
    // Half the time the run ends within a few numbers of 999, so running out
    // of numbers, and just not, come up often.
    const int runUpTo =
        in.ConsumeBool() ? 1000 - in.ConsumeIntegralInRange<int>(0, 3) : in.ConsumeIntegralInRange<int>(0, 1000);
    const std::string input = in.ConsumeRandomLengthString(300);
    std::set<std::string> alsoTaken;
    while (in.remaining_bytes() > 0) alsoTaken.insert(in.ConsumeRandomLengthString(300));
    FuzzedDisk exists{nameTaken, firstNumbers, runUpTo, alsoTaken, {}, {}, {}, 0};
    xel::NameString searched(input);
    const bool found = xel::findFreeName(searched, kind, style, exists);
    const std::string name(searched);

    // The name first, then the numbered candidates in order, all alike but
    // for the number. They share a head, handed over once after the name:
    // each begins with it, and the rest is ASCII that holds no directory
    // separator of any platform, nor a drive's ':'.
    const std::vector<std::string>& asked = exists.asked;
    const std::vector<bool>& answers = exists.answers;
    FUZZ_CHECK(!asked.empty() && asked.size() <= 1000);
    FUZZ_CHECK(asked[0] == input);
    const std::string base = input.substr(0, input.rfind('.'));
    const char separator = style == xel::SuffixStyle::kUnderscore ? '_' : '-';
    FUZZ_CHECK(exists.heads.size() == (asked.size() > 1 ? 1u : 0u));
    if (!exists.heads.empty()) {
        FUZZ_CHECK(exists.askedBeforeHead == 1);
        FUZZ_CHECK(exists.heads[0] == base + separator);
    }
    for (std::size_t n = 1; n < asked.size(); ++n) {
        FUZZ_CHECK(asked[n] == base + separator + std::to_string(n) + extensionOf(kind));
        for (const char c : asked[n].substr(exists.heads[0].size()))
            FUZZ_CHECK(c > 0 && c < 0x7F && c != '/' && c != '\\' && c != ':');
    }

    // It stops at the first free candidate and returns it; it runs out only
    // when all 1000 are taken, holding the last.
    FUZZ_CHECK(name == asked.back());
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) FUZZ_CHECK(answers[i]);
    FUZZ_CHECK(found != answers.back());
    if (!found) FUZZ_CHECK(asked.size() == 1000);
    return 0;
}
