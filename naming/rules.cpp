// SPDX-License-Identifier: Apache-2.0
#include "naming.h"

namespace xel {
namespace {

// More than any one rule and the search after it append: at most "_proe" and
// ".prt", then a separator, three digits and ".CATProduct". A name growing in
// place is cheap; one moving to new storage costs more than the rest of the
// rule.
constexpr std::size_t kRoomToGrow = 32;

// Byte-wise and locale-free, as the file names come from another machine's
// conventions: only A-Z and a-z fold into each other.
char foldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase(const char* bytes, const char* lowerLiteral, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (foldAsciiCase(bytes[i]) != lowerLiteral[i]) return false;
    return true;
}

}  // namespace

void assignName(NameString& name, std::string_view bytes) {
    name.clear();
    name.reserve(bytes.size() + kRoomToGrow);
    name.append(bytes);
}

void proeToPrtName(NameString& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == NameString::npos) return;

    constexpr std::size_t kPrtLength = 4;  // ".prt"
    // Strictly greater: a versioned name needs at least one byte before ".prt",
    // so ".prt.3" is an unversioned file whose extension is "3".
    if (dot > kPrtLength && equalsIgnoringAsciiCase(name.data() + dot - kPrtLength, ".prt", kPrtLength)) {
        // ".prt." and "_proe" are both five bytes, so the version stays where
        // it is: base.prt.7 -> base_proe7, then ".prt".
        name.replace(dot - kPrtLength, kPrtLength + 1, "_proe");
    } else {
        name.resize(dot);
        name += "_proe";
    }
    name += ".prt";
}

void v5ToPrtName(NameString& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == NameString::npos) return;
    name[dot] = '_';
    name += ".prt";
}

void prtToV5Name(NameString& name, OutputKind kind) {
    const std::size_t dot = name.rfind('.');
    if (dot == NameString::npos) return;
    name.resize(dot);
    name += kind == OutputKind::kV5Part ? ".CATPart" : ".CATProduct";
}

NameString relocateToDirectory(std::string_view partPath, std::string_view outDir, NameString::allocator_type storage) {
    NameString relocated(storage);
    const std::size_t slash = partPath.rfind('\\');
    if (slash == std::string_view::npos) return relocated;
    relocated.reserve(outDir.size() + partPath.size() - slash + kRoomToGrow);
    relocated += outDir;
    relocated += partPath.substr(slash);
    return relocated;
}

// Each switch names every value, so that the compiler points at one added
// and left out; only a cast could make another.
std::string_view extensionFor(OutputKind kind) {
    using namespace std::string_view_literals;
    switch (kind) {
        case OutputKind::kV5Part: return ".CATPart"sv;
        case OutputKind::kV5Product: return ".CATProduct"sv;
        case OutputKind::kPrt: break;
    }
    return ".prt"sv;
}

char separatorFor(SuffixStyle style) {
    switch (style) {
        case SuffixStyle::kUnderscore: return '_';
        case SuffixStyle::kHyphen: break;
    }
    return '-';
}

}  // namespace xel
