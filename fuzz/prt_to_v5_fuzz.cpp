// prtToV5Name over any bytes and any kind: the name is cut at its last '.'
// and ends in ".CATPart" for the part kind, ".CATProduct" for every other.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int kind = in.ConsumeIntegral<int>();
    const std::string input = in.ConsumeRemainingBytesAsString();
    xel::NameString ruled(input);
    xel::prtToV5Name(ruled, kind);
    const std::string name(ruled);

    const std::size_t dot = input.rfind('.');
    if (dot == std::string::npos) {
        FUZZ_CHECK(name == input);
        return 0;
    }
    const std::string extension = kind == 1 ? ".CATPart" : ".CATProduct";
    FUZZ_CHECK(name == input.substr(0, dot) + extension);
    return 0;
}
