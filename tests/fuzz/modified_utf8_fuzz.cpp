// SPDX-License-Identifier: Apache-2.0
// The library's modified UTF-8 decoding, over any bytes, against the tests'
// own decoder, written apart from it: both must accept the same bytes and
// read the same UTF-16 units from them, since those units decide which file
// the existence test looks up. Whatever decodes must encode back to the same
// bytes, as modified UTF-8 has one spelling per string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "modified_utf8.h"
#include "mutf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::u16string units;
    const bool decoded = xel::forEachModifiedUtf8Unit(input, [&](char16_t unit) { units += unit; });
    std::u16string expected;
    FUZZ_CHECK(decoded == fakejvm::decodeModifiedUtf8(input, expected));
    if (xel::isPlainAscii(input)) FUZZ_CHECK(decoded && units.size() == input.size());
    if (!decoded) return 0;
    FUZZ_CHECK(units == expected);
    FUZZ_CHECK(fakejvm::encodeModifiedUtf8(units) == input);
    return 0;
}
