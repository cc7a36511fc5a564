// Java's spelling of a string for JNI, for the test code that must produce
// it: each UTF-16 unit written on its own, in one to three bytes, and U+0000
// as the two bytes C0 80 so that no zero byte appears.
#pragma once

#include <string>
#include <string_view>

namespace fakejvm {

inline void appendModifiedUtf8Unit(std::string& out, unsigned unit) {
    if (unit != 0 && unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

inline std::string encodeModifiedUtf8(std::u16string_view units) {
    std::string out;
    for (const char16_t unit : units) appendModifiedUtf8Unit(out, unit);
    return out;
}

}  // namespace fakejvm
