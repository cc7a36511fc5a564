// SPDX-License-Identifier: Apache-2.0
// Java's spelling of a string for JNI, and the file name java.io makes of a
// string, written for the test code on their own: the test side must not
// borrow the library's decoding to check the library's decoding.
#pragma once

#include <string>
#include <string_view>

namespace fakejvm {

/// Each UTF-16 unit on its own, in one to three bytes, and U+0000 as the two
/// bytes C0 80 so that no zero byte appears.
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

/// The units that modified UTF-8 bytes spell; false when no JVM could have
/// written them (a zero byte, a 4-byte form, an overlong form other than
/// C0 80, a sequence cut short or broken).
bool decodeModifiedUtf8(std::string_view bytes, std::u16string& units);

/// The bytes java.io names a file with on a UTF-8 system for the string of
/// these units: each character in standard UTF-8, a surrogate pair as one
/// character, and a surrogate without its partner as '?'.
std::string javaIoFileName(std::u16string_view units);

/// javaIoFileName, into `out` (whose room is reused) instead.
void javaIoFileName(std::u16string_view units, std::string& out);

/// javaIoLatin1FileNameOf's units: each unit past U+00FF as '?', into `out`.
void javaIoLatin1FileName(std::u16string_view units, std::string& out);

/// javaIoFileName of the string whose modified UTF-8 is `bytes`; bytes that
/// no JVM sends are taken as they are, as a POSIX file system takes them.
std::string javaIoFileNameOf(std::string_view bytes);

/// The bytes java.io names a file with on an ISO-8859-1 system for the
/// string whose modified UTF-8 is `bytes`, as the JVM's own fast path for
/// that encoding writes them: unit by unit, a unit past U+00FF as '?'.
std::string javaIoLatin1FileNameOf(std::string_view bytes);

}  // namespace fakejvm
