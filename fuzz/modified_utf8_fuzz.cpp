// The decoding that the existence test relies on, over any bytes. Modified
// UTF-8 has one spelling per string, so whatever decodes must encode back
// to the same bytes; and what goes to the file system must be well-formed
// UTF-8 holding no surrogate, as Java's own file APIs would write it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "modified_utf8.h"
#include "mutf8.h"

namespace {

// Standard UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isWellFormedUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        int length = *p < 0x80 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3 : (*p & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || end - p < length) return false;
        char32_t code = length == 1 ? *p : *p & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::u16string units;
    const bool decoded = xel::decodeModifiedUtf8(input, units);
    if (xel::isPlainAscii(input)) FUZZ_CHECK(decoded && units.size() == input.size());
    if (!decoded) return 0;
    FUZZ_CHECK(fakejvm::encodeModifiedUtf8(units) == input);
    const std::string onDisk = xel::encodeUtf8AsJavaIoDoes(units);
    FUZZ_CHECK(isWellFormedUtf8(onDisk));
    return 0;
}
