// SPDX-License-Identifier: Apache-2.0
// v5ToPrtName over any bytes, held to what its contract says: a name without
// '.' is left alone; otherwise the extension is folded into the name, so the
// result ends in ".prt", the dot that ".prt" brings is its last, and taking
// that ".prt" away leaves the input with its last '.' turned into '_' and not
// a byte more or less.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    xel::NameString ruled(input);
    xel::v5ToPrtName(ruled);
    const std::string name(ruled);

    const std::size_t dot = input.rfind('.');
    if (dot == std::string::npos) {
        FUZZ_CHECK(name == input);
        return 0;
    }
    FUZZ_CHECK(endsWith(name, ".prt"));
    const std::string folded = name.substr(0, name.size() - 4);
    FUZZ_CHECK(name.rfind('.') == folded.size());
    FUZZ_CHECK(folded.size() == input.size());
    for (std::size_t i = 0; i < input.size(); ++i) FUZZ_CHECK(folded[i] == (i == dot ? '_' : input[i]));
    return 0;
}
