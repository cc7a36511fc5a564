// SPDX-License-Identifier: Apache-2.0
// JNI hands strings over as modified UTF-8: UTF-16 code units written one by
// one, so a supplementary character arrives as two 3-byte surrogate sequences
// and U+0000 as the two bytes C0 80. A file system wants something else, and
// an existence test that looked up the raw bytes would miss the very file that
// Java opens under the same name.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace xel {

/// True when every byte is between 0x01 and 0x7F: ASCII holding no zero byte,
/// which every encoding a JVM names files in spells as it stands.
inline bool isPlainAscii(std::string_view bytes) {
    // Every name a call looks up is read through here first, so eight bytes
    // at a time, which a profile showed to matter: a byte below 0x80 keeps
    // its high bit clear when one is taken from it, unless it is zero, and a
    // borrow only ever starts at a zero byte.
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= sizeof(std::uint64_t); p += sizeof(std::uint64_t), left -= sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (((word - kOnes) | word) & kHighBits) return false;
    }
    for (; left > 0; ++p, --left)
        if (static_cast<unsigned char>(*p) - 1u >= 0x7Fu) return false;  // zero and high bytes both land here
    return true;
}

/// Calls `unit(u)` with each UTF-16 code unit that `bytes` spell in modified
/// UTF-8, in order. Returns false, having called it for the units before the
/// fault, when the bytes are not modified UTF-8: a raw zero byte, a 4-byte
/// form, an overlong form other than C0 80, or a broken sequence.
template <typename Unit>
bool forEachModifiedUtf8Unit(std::string_view bytes, Unit&& unit) {
    const auto isContinuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead >= 0x01 && lead < 0x80) {
            unit(static_cast<char16_t>(lead));
            p += 1;
        } else if ((lead & 0xE0) == 0xC0 && end - p >= 2 && isContinuation(p[1])) {
            const auto decoded = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            if (decoded != 0 && decoded < 0x80) return false;  // overlong, except C0 80 for U+0000
            unit(decoded);
            p += 2;
        } else if ((lead & 0xF0) == 0xE0 && end - p >= 3 && isContinuation(p[1]) && isContinuation(p[2])) {
            const auto decoded = static_cast<char16_t>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (decoded < 0x800) return false;  // overlong
            unit(decoded);
            p += 3;
        } else {
            return false;  // a raw zero byte, a 4-byte form, or a broken sequence
        }
    }
    return true;
}

}  // namespace xel
