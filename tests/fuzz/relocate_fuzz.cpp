// SPDX-License-Identifier: Apache-2.0
// relocateToDirectory over any two byte strings, held to what its contract
// says: empty when the part path has no backslash; otherwise the directory
// exactly as given, then a backslash and the part's file name, the bytes
// after its last backslash, which the part path ends with. Its inputs stay
// as they were.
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
    if (partPath.find('\\') == std::string::npos) {
        FUZZ_CHECK(relocated.empty());
        return 0;
    }
    FUZZ_CHECK(startsWith(relocated, outDir));
    const std::string fileName = relocated.substr(outDir.size());
    FUZZ_CHECK(!fileName.empty() && fileName[0] == '\\');
    FUZZ_CHECK(fileName.find('\\', 1) == std::string::npos);
    FUZZ_CHECK(endsWith(partPath, fileName));
    return 0;
}
