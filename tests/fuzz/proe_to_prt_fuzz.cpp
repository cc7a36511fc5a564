// SPDX-License-Identifier: Apache-2.0
// proeToPrtName over any bytes: the name is cut at its last '.', or at the
// ".prt" before it when that makes a version; everything before the cut is
// kept, the version follows "_proe", and the name ends in ".prt".
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "naming.h"

namespace {

bool isPrtIgnoringCase(const std::string& s) {
    return s.size() == 4 && s[0] == '.' && (s[1] | 0x20) == 'p' && (s[2] | 0x20) == 'r' && (s[3] | 0x20) == 't';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    xel::NameString ruled(input);
    xel::proeToPrtName(ruled);
    const std::string name(ruled);

    const std::size_t dot = input.rfind('.');
    if (dot == std::string::npos) {
        FUZZ_CHECK(name == input);
        return 0;
    }
    const bool versioned = dot > 4 && isPrtIgnoringCase(input.substr(dot - 4, 4));
    const std::size_t cut = versioned ? dot - 4 : dot;
    const std::string version = versioned ? input.substr(dot + 1) : std::string();
    FUZZ_CHECK(startsWith(name, input.substr(0, cut)));
    FUZZ_CHECK(name.compare(cut, 5, "_proe") == 0);
    FUZZ_CHECK(name.compare(cut + 5, std::string::npos, version + ".prt") == 0);
    return 0;
}
