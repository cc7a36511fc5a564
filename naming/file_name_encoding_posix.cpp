// SPDX-License-Identifier: Apache-2.0
#include <iconv.h>
#include <langinfo.h>

#include <cstring>

#include "file_name_encoding.h"
#include "mutf8.h"

namespace xel {
namespace {

bool named(const char* codeset, const char* name) { return std::strcmp(codeset, name) == 0; }

// One character of the Java string: a code point, or a surrogate without its
// partner, which no encoding holds.
constexpr char32_t kLoneSurrogate = 0xFFFFFFFF;

template <typename Character>
void forEachCharacter(std::string_view javaString, Character&& character) {
    char16_t high = 0;
    forEachModifiedUtf8Unit(javaString, [&](char16_t unit) {
        const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
        const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high != 0) {
            const char16_t pending = high;
            high = 0;
            if (isLow) {
                character(0x10000 + ((static_cast<char32_t>(pending) - 0xD800) << 10) + (unit - 0xDC00));
                return;
            }
            character(kLoneSurrogate);
        }
        if (isHigh) {
            high = unit;
        } else {
            character(isLow ? kLoneSurrogate : static_cast<char32_t>(unit));
        }
    });
    if (high != 0) character(kLoneSurrogate);
}

std::size_t encodeUtf8(char32_t code, char (&bytes)[4]) {
    if (code < 0x80) {
        bytes[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (code >> 18));
    bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// Java's UTF-8 encoder: a surrogate pair is one 4-byte sequence, and a lone
// surrogate becomes '?'. Everything else is spelled in modified UTF-8 as in
// UTF-8 (U+0000 aside, which no name that comes here holds), so only the
// surrogates, three bytes ED A0..BF xx each, are rewritten.
void appendUtf8(std::string_view javaString, std::pmr::string& out) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(javaString[i]); };
    const auto isSurrogateAt = [&](std::size_t i) {
        return i + 2 < javaString.size() && byteAt(i) == 0xED && byteAt(i + 1) >= 0xA0;
    };
    const auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(((byteAt(i) & 0x0F) << 12) | ((byteAt(i + 1) & 0x3F) << 6) |
                                     (byteAt(i + 2) & 0x3F));
    };
    std::size_t from = 0;
    for (std::size_t at = javaString.find('\xED'); at != std::string_view::npos; at = javaString.find('\xED', at)) {
        if (!isSurrogateAt(at)) {
            ++at;
            continue;
        }
        out.append(javaString.substr(from, at - from));
        const char32_t unit = unitAt(at);
        if (unit < 0xDC00 && isSurrogateAt(at + 3) && unitAt(at + 3) >= 0xDC00) {
            char bytes[4];
            out.append(bytes, encodeUtf8(0x10000 + ((unit - 0xD800) << 10) + (unitAt(at + 3) - 0xDC00), bytes));
            at += 6;
        } else {
            out += '?';
            at += 3;
        }
        from = at;
    }
    out.append(javaString.substr(from));
}

// Any other codeset through iconv, one character at a time, so that each
// character it cannot convert becomes one '?' as in Java's encoders.
// Returns false when iconv does not know the codeset.
bool appendThroughIconv(std::string_view javaString, const char* codeset, std::pmr::string& out) {
    const iconv_t converter = ::iconv_open(codeset, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    // On Linux the JVM reads EUC-JP as its variant without JIS X 0212, whose
    // characters (those after the byte 8F) it cannot encode.
    const bool withoutJisX0212 = named(codeset, "EUC-JP");
    forEachCharacter(javaString, [&](char32_t code) {
        if (code < 0x80) {  // every codeset a locale can have holds ASCII as it stands
            out += static_cast<char>(code);
            return;
        }
        char bytes[4];
        char converted[16];
        char* in = bytes;
        std::size_t inLeft = code == kLoneSurrogate ? 0 : encodeUtf8(code, bytes);
        char* at = converted;
        std::size_t outLeft = sizeof converted;
        const bool ok = inLeft > 0 && ::iconv(converter, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1) &&
                        inLeft == 0 &&
                        ::iconv(converter, nullptr, nullptr, &at, &outLeft) != static_cast<std::size_t>(-1) &&
                        at > converted && !(withoutJisX0212 && static_cast<unsigned char>(converted[0]) == 0x8F);
        if (ok) {
            out.append(converted, static_cast<std::size_t>(at - converted));
        } else {
            out += '?';
            ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    });
    ::iconv_close(converter);
    return true;
}

}  // namespace

const char* jvmFileNameCodeset() {
    // The JVM sets the process's locale from the environment as it starts
    // (setlocale(LC_ALL, "")) and takes its encoding from that locale's
    // codeset, so the locale in force names the same codeset; where the
    // environment names a locale this system lacks, both are C. Reading it
    // touches nothing, loads nothing and costs next to nothing.
    return ::nl_langinfo(CODESET);
}

bool spellsInUtf8(const char* codeset) { return named(codeset, "UTF-8"); }

void appendFileName(std::string_view javaString, const char* codeset, std::pmr::string& out) {
    if (spellsInUtf8(codeset)) {
        appendUtf8(javaString, out);
    } else if (named(codeset, "ANSI_X3.4-1968")) {
        // The C and POSIX locales' codeset, which Java reads as US-ASCII: a
        // character past it, a supplementary one or a lone surrogate alike,
        // becomes one '?'.
        forEachCharacter(javaString, [&](char32_t code) { out += code < 0x80 ? static_cast<char>(code) : '?'; });
    } else if (named(codeset, "ISO-8859-1") || *codeset == '\0') {
        // The JVM's own fast path for Latin-1 works unit by unit, so a
        // supplementary character becomes two '?'. An empty codeset is
        // taken as Latin-1 too.
        forEachModifiedUtf8Unit(javaString,
                                [&](char16_t unit) { out += unit <= 0xFF ? static_cast<char>(unit) : '?'; });
    } else if (!appendThroughIconv(javaString, codeset, out)) {
        // A codeset Java has no charset for leaves the JVM on UTF-8; iconv
        // not knowing it is the best sign of that this side can read.
        appendUtf8(javaString, out);
    }
}

}  // namespace xel
