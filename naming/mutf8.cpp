#include "mutf8.h"

namespace xel {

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
