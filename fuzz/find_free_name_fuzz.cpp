// findFreeName over an in-memory set of taken names. The fuzzer picks the
// name, kind, style and which candidates are taken: the name itself, any of
// the first 64 numbers, a run of numbers from 1 (up to all 999, so the
// exhausted case is reached), near misses, and names of its own.
// Integers come from the end of the input, the name and the extra taken
// names from its start.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int kind = in.ConsumeIntegral<int>();
    const int style = in.ConsumeIntegral<int>();
    const bool nameTaken = in.ConsumeBool();
    const std::uint64_t firstNumbers = in.ConsumeIntegral<std::uint64_t>();
    // Half the time the run ends within a few numbers of 999, so running out
    // of numbers, and just not, come up often.
    const int runUpTo =
        in.ConsumeBool() ? 1000 - in.ConsumeIntegralInRange<int>(0, 3) : in.ConsumeIntegralInRange<int>(0, 1000);
    const std::string input = in.ConsumeRandomLengthString(300);

    // The documented order of candidates, written out from the rules rather
    // than from the search's code.
    const std::string extension = kind == 1 ? ".CATPart" : kind == 2 ? ".CATProduct" : ".prt";
    const char separator = style == 1 ? '_' : '-';
    const std::string base = input.substr(0, input.rfind('.'));
    std::vector<std::string> candidates{input};
    for (int n = 1; n <= 999; ++n) candidates.push_back(base + separator + std::to_string(n) + extension);

    std::set<std::string> taken;
    if (nameTaken) taken.insert(input);
    for (int n = 1; n <= 64; ++n)
        if (firstNumbers >> (n - 1) & 1) taken.insert(candidates[n]);
    for (int n = 1; n < runUpTo; ++n) taken.insert(candidates[n]);
    // Near misses must not count: the other separator, another extension.
    taken.insert(base + (separator == '_' ? '-' : '_') + "1" + extension);
    taken.insert(base + separator + "1" + (extension == ".prt" ? ".CATPart" : ".prt"));
    while (in.remaining_bytes() > 0) taken.insert(in.ConsumeRandomLengthString(300));

    std::vector<std::string> asked;
    const auto exists = [&](std::string_view name, std::size_t) {
        asked.emplace_back(name);
        return taken.count(std::string(name)) != 0;
    };
    xel::NameString searched(input);
    const bool found = xel::findFreeName(searched, kind, style, exists);
    const std::string name(searched);

    // Every candidate is asked about at most once, in the documented order,
    // and the search stops at the first free one.
    FUZZ_CHECK(!asked.empty() && asked.size() <= candidates.size());
    for (std::size_t i = 0; i < asked.size(); ++i) FUZZ_CHECK(asked[i] == candidates[i]);
    FUZZ_CHECK(name == asked.back());
    for (std::size_t i = 0; i + 1 < asked.size(); ++i) FUZZ_CHECK(taken.count(asked[i]) != 0);

    if (found) {
        FUZZ_CHECK(taken.count(name) == 0);
    } else {
        FUZZ_CHECK(asked.size() == candidates.size());
        FUZZ_CHECK(taken.count(name) != 0);
    }
    if (asked.size() > 1) {
        FUZZ_CHECK(startsWith(name, base));
        FUZZ_CHECK(endsWith(name, extension));
        FUZZ_CHECK(name[base.size()] == separator);
    }
    return 0;
}
