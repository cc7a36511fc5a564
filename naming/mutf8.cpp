#include "mutf8.h"

#include <cstdint>
#include <cstring>

namespace xel {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool isAscii(std::string_view bytes) {
    // Eight bytes at a time: every candidate of a search comes through here,
    // and a byte-wise loop cost more than everything else the search does.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & kHighBits) return false;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

// Both conversions run on every non-ASCII candidate of a search, so they
// write through a pointer into storage sized for the worst case and trim it
// once at the end, rather than growing the string a unit at a time.

bool decodeModifiedUtf8(std::string_view bytes, std::u16string& units) {
    units.resize(bytes.size());  // never more units than bytes
    char16_t* out = units.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead >= 0x01 && lead < 0x80) {
            *out++ = lead;
            p += 1;
        } else if ((lead & 0xE0) == 0xC0 && end - p >= 2 && isContinuation(p[1])) {
            const char16_t unit = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            if (unit != 0 && unit < 0x80) {  // overlong, except C0 80 for U+0000
                units.clear();
                return false;
            }
            *out++ = unit;
            p += 2;
        } else if ((lead & 0xF0) == 0xE0 && end - p >= 3 && isContinuation(p[1]) && isContinuation(p[2])) {
            const char16_t unit = static_cast<char16_t>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (unit < 0x800) {  // overlong
                units.clear();
                return false;
            }
            *out++ = unit;
            p += 3;
        } else {
            units.clear();
            return false;  // a raw zero byte, a 4-byte form, or a broken sequence
        }
    }
    units.resize(static_cast<std::size_t>(out - units.data()));
    return true;
}

std::string encodeUtf8AsJavaIoDoes(std::u16string_view units) {
    std::string bytes(units.size() * 3, '\0');  // a unit takes at most 3 bytes, a pair 4
    char* out = bytes.data();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *out++ = static_cast<char>(0xC0 | (unit >> 6));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            const char32_t code = 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
            ++i;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            *out++ = '?';  // what String.getBytes(UTF_8) writes, so the file Java creates
        } else {
            *out++ = static_cast<char>(0xE0 | (unit >> 12));
            *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

}  // namespace xel
