#include "mutf8.h"

#include <cstdint>
#include <cstring>

namespace xel {
namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t wordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

// Both tests read eight bytes at a time: every candidate of a search comes
// through one of them, and a byte-wise loop cost more than everything else
// the search does.

bool isAscii(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t))
        if (wordAt(bytes.data() + i) & kHighBits) return false;
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

bool isPlainAscii(std::string_view bytes) {
    std::size_t i = 0;
    // A byte below 0x80 keeps its high bit clear when one is taken from it
    // unless it is zero; a borrow only ever starts at a zero byte, which is
    // caught itself.
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        const std::uint64_t word = wordAt(bytes.data() + i);
        if (((word - kLowBits) | word) & kHighBits) return false;
    }
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0 || byte >= 0x80) return false;
    }
    return true;
}

bool decodeModifiedUtf8(std::string_view bytes, std::u16string& units) {
    units.clear();
    units.reserve(bytes.size());  // never more units than bytes
    if (forEachModifiedUtf8Unit(bytes, [&](char16_t unit) { units.push_back(unit); })) return true;
    units.clear();
    return false;
}

std::string encodeUtf8AsJavaIoDoes(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size() * 3);  // a unit takes at most 3 bytes, a pair 4
    JavaIoUtf8Writer<std::string> writer(bytes);
    for (const char16_t unit : units) writer.put(unit);
    writer.finish();
    return bytes;
}

}  // namespace xel
