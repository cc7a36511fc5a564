// relocateToDirectory over any two byte strings: the directory exactly as
// given, then the part path from its last backslash; empty without one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string outDir = in.ConsumeRandomLengthString();
    const std::string partPath = in.ConsumeRemainingBytesAsString();
    const std::string copyOfPart = partPath;
    const std::string copyOfDir = outDir;

    const std::string relocated(xel::relocateToDirectory(partPath, outDir));

    FUZZ_CHECK(partPath == copyOfPart && outDir == copyOfDir);
    const std::size_t slash = partPath.rfind('\\');
    if (slash == std::string::npos) {
        FUZZ_CHECK(relocated.empty());
        return 0;
    }
    FUZZ_CHECK(startsWith(relocated, outDir));
    FUZZ_CHECK(relocated.size() == outDir.size() + partPath.size() - slash);
    FUZZ_CHECK(relocated.compare(outDir.size(), std::string::npos, partPath, slash) == 0);
    FUZZ_CHECK(relocated[outDir.size()] == '\\');
    return 0;
}
