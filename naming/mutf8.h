// JNI hands strings over as modified UTF-8: UTF-16 code units written one by
// one, so a supplementary character arrives as two 3-byte surrogate sequences
// and U+0000 as the two bytes C0 80. A file system wants something else, and
// an existence test that looked up the raw bytes would miss the very file that
// Java opens under the same name.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace xel {

/// True when every byte is between 0x01 and 0x7F: ASCII holding no zero byte,
/// which every file system takes exactly as it stands.
inline bool isPlainAscii(std::string_view bytes);

/// Calls `unit(u)` with each UTF-16 code unit that `bytes` spell in modified
/// UTF-8, in order. Returns false, having called it for the units before the
/// fault, when the bytes are not modified UTF-8: a raw zero byte, a 4-byte
/// form, an overlong form other than C0 80, or a broken sequence.
template <typename Unit>
bool forEachModifiedUtf8Unit(std::string_view bytes, Unit&& unit);

/// Decodes modified UTF-8 into the UTF-16 code units of the Java string.
/// Returns false for bytes that the JVM could not have produced.
bool decodeModifiedUtf8(std::string_view bytes, std::u16string& units);

/// Writes UTF-16 code units as Java's java.io file APIs do on a UTF-8 system:
/// a surrogate pair becomes one 4-byte sequence, and a surrogate without its
/// partner becomes '?'. Units go in one at a time; finish() writes what a
/// high surrogate left waiting.
template <typename Bytes>
class JavaIoUtf8Writer {
public:
    explicit JavaIoUtf8Writer(Bytes& out) : out_(out) {}
    void put(char16_t unit);
    void finish();

private:
    void putCode(char32_t code);
    Bytes& out_;
    char16_t pendingHigh_ = 0;
};

/// The bytes java.io writes for these UTF-16 code units on a UTF-8 system.
std::string encodeUtf8AsJavaIoDoes(std::u16string_view units);

// --- implementation of the templates ------------------------------------------

namespace mutf8detail {
inline std::uint64_t wordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
inline std::uint32_t halfWordAt(const char* bytes) {
    std::uint32_t half;
    std::memcpy(&half, bytes, sizeof half);
    return half;
}
// A byte below 0x80 keeps its high bit clear when one is taken from it unless
// it is zero; a borrow only ever starts at a zero byte, which is caught itself.
inline bool isPlainAsciiWord(std::uint64_t word) {
    return (((word - 0x0101010101010101u) | word) & 0x8080808080808080u) == 0;
}
inline bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
inline bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}  // namespace mutf8detail

// Every candidate of a search has its tail tested here, so whole words are
// read, the last one overlapping the one before where the length is no
// multiple of eight.
inline bool isPlainAscii(std::string_view bytes) {
    using mutf8detail::halfWordAt;
    using mutf8detail::isPlainAsciiWord;
    using mutf8detail::wordAt;
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    if (n < sizeof(std::uint64_t)) {
        if (n >= sizeof(std::uint32_t))  // two halves, overlapping where need be
            return isPlainAsciiWord(std::uint64_t{halfWordAt(p)} << 32 | halfWordAt(p + n - sizeof(std::uint32_t)));
        for (std::size_t i = 0; i < n; ++i)  // zero and high bytes both land at 0x7F or above
            if (static_cast<unsigned char>(p[i]) - 1u >= 0x7Fu) return false;
        return true;
    }
    for (std::size_t i = 0; i + sizeof(std::uint64_t) < n; i += sizeof(std::uint64_t))
        if (!isPlainAsciiWord(wordAt(p + i))) return false;
    return isPlainAsciiWord(wordAt(p + n - sizeof(std::uint64_t)));
}

template <typename Unit>
bool forEachModifiedUtf8Unit(std::string_view bytes, Unit&& unit) {
    using mutf8detail::isContinuation;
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

template <typename Bytes>
void JavaIoUtf8Writer<Bytes>::put(char16_t unit) {
    using mutf8detail::isHighSurrogate;
    using mutf8detail::isLowSurrogate;
    if (pendingHigh_ != 0) {
        const char16_t high = pendingHigh_;
        pendingHigh_ = 0;
        if (isLowSurrogate(unit)) {
            putCode(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00));
            return;
        }
        out_.push_back('?');  // what String.getBytes(UTF_8) writes, so the file Java creates
    }
    if (isHighSurrogate(unit)) {
        pendingHigh_ = unit;
    } else if (isLowSurrogate(unit)) {
        out_.push_back('?');
    } else {
        putCode(unit);
    }
}

template <typename Bytes>
void JavaIoUtf8Writer<Bytes>::finish() {
    if (pendingHigh_ != 0) out_.push_back('?');
    pendingHigh_ = 0;
}

template <typename Bytes>
void JavaIoUtf8Writer<Bytes>::putCode(char32_t code) {
    if (code < 0x80) {
        out_.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out_.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out_.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out_.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out_.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out_.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out_.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out_.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace xel
