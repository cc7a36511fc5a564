#include "mutf8.h"

#include <cstdint>
#include <cstring>

namespace xel {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

}  // namespace

// Eight bytes at a time: a byte-wise loop once cost more than everything else
// the search did.
bool isAscii(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t))
        if (mutf8detail::wordAt(bytes.data() + i) & kHighBits) return false;
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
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
