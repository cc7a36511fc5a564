// v5ToPrtName over any bytes: the last '.' becomes '_', every other byte
// stays where it was, and ".prt" follows.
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
    FUZZ_CHECK(name.size() == input.size() + 4);
    FUZZ_CHECK(startsWith(name, input.substr(0, dot)));
    FUZZ_CHECK(name[dot] == '_');
    FUZZ_CHECK(name.compare(dot + 1, input.size() - dot - 1, input, dot + 1) == 0);
    FUZZ_CHECK(endsWith(name, ".prt"));
    return 0;
}
