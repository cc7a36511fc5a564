#include "naming.h"

namespace xel {
namespace {

// Byte-wise and locale-free, as the file names come from another machine's
// conventions: only A-Z and a-z fold into each other.
char foldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase(const char* bytes, const char* lowerLiteral, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (foldAsciiCase(bytes[i]) != lowerLiteral[i]) return false;
    return true;
}

}  // namespace

void proeToPrtName(std::string& name) {
    std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos) return;

    std::string version;
    constexpr std::string::size_type kPrtLength = 4;  // ".prt"
    // Strictly greater: a versioned name needs at least one byte before ".prt",
    // so ".prt.3" is an unversioned file whose extension is "3".
    if (dot > kPrtLength && equalsIgnoringAsciiCase(name.data() + dot - kPrtLength, ".prt", kPrtLength)) {
        version.assign(name, dot + 1, std::string::npos);
        dot -= kPrtLength;
    }
    name.resize(dot);
    name += "_proe";
    name += version;
    name += ".prt";
}

void v5ToPrtName(std::string& name) {
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos) return;
    name[dot] = '_';
    name += ".prt";
}

void prtToV5Name(std::string& name, OutputKind kind) {
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos) return;
    name.resize(dot);
    name += kind == kV5Part ? ".CATPart" : ".CATProduct";
}

std::string relocateToDirectory(const std::string& partPath, const std::string& outDir) {
    const std::string::size_type slash = partPath.rfind('\\');
    if (slash == std::string::npos) return std::string();
    std::string relocated;
    relocated.reserve(outDir.size() + partPath.size() - slash + kRoomToGrow);
    relocated += outDir;
    relocated.append(partPath, slash, std::string::npos);
    return relocated;
}

const char* extensionFor(OutputKind kind) {
    switch (kind) {
        case kV5Part: return ".CATPart";
        case kV5Product: return ".CATProduct";
        default: return ".prt";
    }
}

char separatorFor(SuffixStyle style) { return style == kUnderscore ? '_' : '-'; }

}  // namespace xel
