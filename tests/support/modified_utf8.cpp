// SPDX-License-Identifier: Apache-2.0
#include "modified_utf8.h"

namespace fakejvm {
namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int tail = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    const unsigned lead[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(lead[tail] | (c >> (6 * tail)));
    for (int i = tail - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

bool isSurrogate(char32_t u, char32_t first) { return u >= first && u < first + 0x400; }

}  // namespace

bool decodeModifiedUtf8(std::string_view bytes, std::u16string& units) {
    units.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int length = b >= 0x01 && b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        if (length == 0 || bytes.size() - i < static_cast<std::size_t>(length)) return false;
        char32_t unit = length == 1 ? b : b & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            unit = unit << 6 | (c & 0x3F);
        }
        const bool shortest = length == 1 || (length == 2 && (unit >= 0x80 || unit == 0)) || unit >= 0x800;
        if (!shortest) return false;
        units += static_cast<char16_t>(unit);
        i += length;
    }
    return true;
}

std::string javaIoFileName(std::u16string_view units) {
    std::string out;
    javaIoFileName(units, out);
    return out;
}

void javaIoFileName(std::u16string_view units, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (isSurrogate(u, 0xD800) && i + 1 < units.size() && isSurrogate(units[i + 1], 0xDC00)) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else if (isSurrogate(u, 0xD800) || isSurrogate(u, 0xDC00)) {
            out += '?';
        } else {
            appendUtf8(out, u);
        }
    }
}

std::string javaIoFileNameOf(std::string_view bytes) {
    std::u16string units;
    return decodeModifiedUtf8(bytes, units) ? javaIoFileName(units) : std::string(bytes);
}

std::string javaIoLatin1FileNameOf(std::string_view bytes) {
    std::u16string units;
    if (!decodeModifiedUtf8(bytes, units)) return std::string(bytes);
    std::string out;
    javaIoLatin1FileName(units, out);
    return out;
}

void javaIoLatin1FileName(std::u16string_view units, std::string& out) {
    out.clear();
    for (const char16_t unit : units) out += unit <= 0xFF ? static_cast<char>(unit) : '?';
}

}  // namespace fakejvm
