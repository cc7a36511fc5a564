// SPDX-License-Identifier: Apache-2.0
// prtToV5Name over any bytes and any kind, held to what its contract says:
// a name without '.' is left alone; otherwise every byte before the last '.'
// is kept, and right after them comes the kind's extension, ".CATPart" for
// the part kind and ".CATProduct" for every other, and nothing else.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const xel::OutputKind kind =
        in.PickValueInArray({xel::OutputKind::kV5Part, xel::OutputKind::kV5Product, xel::OutputKind::kPrt});
    const std::string input = in.ConsumeRemainingBytesAsString();
    xel::NameString ruled(input);
    xel::prtToV5Name(ruled, kind);
    const std::string name(ruled);

    const std::size_t dot = input.rfind('.');
    if (dot == std::string::npos) {
        FUZZ_CHECK(name == input);
        return 0;
    }
    const std::string kept = input.substr(0, dot);
    FUZZ_CHECK(startsWith(name, kept));
    const std::string added = name.substr(kept.size());
    FUZZ_CHECK(added == (kind == xel::OutputKind::kV5Part ? ".CATPart" : ".CATProduct"));
    return 0;
}
