// The output-naming core: fixed rewrites of a path, and the search for a free
// variant of it. Everything here works on bytes; the backslash is the only
// directory separator and '/' is an ordinary byte, on every platform, so the
// Windows-looking cases behave the same wherever the library runs.
//
// Nothing in this header touches JNI or the host library. Only nameExists()
// touches the file system.
#pragma once

#include <charconv>
#include <string>

namespace xel {

/// Selects the extension of numbered candidates in the unique-name search.
/// Any value other than kV5Part and kV5Product means ".prt".
using OutputKind = int;
inline constexpr OutputKind kV5Part = 1;     // ".CATPart"
inline constexpr OutputKind kV5Product = 2;  // ".CATProduct"
inline constexpr OutputKind kPrt = 3;        // ".prt"

/// Selects the separator before a uniqueness number.
/// Any value other than kUnderscore means "-".
using SuffixStyle = int;
inline constexpr SuffixStyle kUnderscore = 1;  // "_"
inline constexpr SuffixStyle kHyphen = 2;      // "-"

/// The highest uniqueness number the search tries.
inline constexpr int kMaxUniquenessNumber = 999;

/// More than a name grows by under one rule and the search together (at
/// most "_proe" and ".prt", then a separator, three digits and
/// ".CATProduct"). A name string that starts with this much spare capacity
/// is never moved to a bigger buffer during a call.
inline constexpr std::size_t kRoomToGrow = 32;

/// Rewrites a possibly versioned source part name into its output name.
/// Only a ".prt" (any case) with at least one byte before it carries a version.
///   bracket.prt.7   -> bracket_proe7.prt
///   BRACKET.PRT.12  -> BRACKET_proe12.prt
///   bracket.prt     -> bracket_proe.prt
///   .prt.3          -> .prt_proe.prt
///   top.asm.2       -> top.asm_proe.prt
///   noext           -> noext            (no '.': unchanged)
///   C:\a.b\noext    -> C:\a_proe.prt    (the last '.' may lie in a folder)
void proeToPrtName(std::string& name);

/// Folds the extension into the file name and appends ".prt".
///   gear.CATPart  -> gear_CATPart.prt
///   a.b.model     -> a.b_model.prt
///   gear.         -> gear_.prt
///   noext         -> noext              (no '.': unchanged)
void v5ToPrtName(std::string& name);

/// Replaces the extension with ".CATPart" for kV5Part, ".CATProduct" otherwise.
///   D:\out\bracket.prt, kV5Part     -> D:\out\bracket.CATPart
///   D:\out\bracket.prt, kV5Product  -> D:\out\bracket.CATProduct
///   noext                           -> noext   (no '.': unchanged)
void prtToV5Name(std::string& name, OutputKind kind);

/// Returns outDir followed by partPath from its last backslash, that backslash
/// included; outDir is used exactly as given. Empty when partPath has no
/// backslash.
///   C:\work\bracket.prt, D:\out   -> D:\out\bracket.prt
///   C:\work\bracket.prt, D:\out\  -> D:\out\\bracket.prt
///   C:\work\bracket.prt, ""       -> \bracket.prt
///   C:/work/bracket.prt, D:\out   -> ""
std::string relocateToDirectory(const std::string& partPath, const std::string& outDir);

/// The extension that numbered candidates of this kind end with.
const char* extensionFor(OutputKind kind);

/// The separator that precedes a uniqueness number in this style.
char separatorFor(SuffixStyle style);

/// True when anything, file, directory or link (even a dangling one), exists
/// under the name, decoded from JNI's modified UTF-8 into the form the
/// platform's file system uses. A failing test counts as "nothing there".
/// Implemented once per platform.
bool nameExists(const std::string& name);

/// Makes `name` name nothing that `exists` reports. Tries the name itself,
/// then base S 1 ext, base S 2 ext ... base S 999 ext, where base is the name
/// cut at its last '.' (the whole name when it has none), S the style's
/// separator and ext the kind's extension. Returns false when all of them are
/// taken; `name` then holds the last candidate tried.
///   bracket.CATPart taken, kV5Part, kHyphen  -> bracket-1.CATPart
///   my-part.CATPart taken                    -> my-part-1.CATPart
///   noext taken, kPrt, kUnderscore           -> noext_1.prt
template <typename Exists>
bool findFreeName(std::string& name, OutputKind kind, SuffixStyle style, Exists&& exists) {
    if (!exists(name)) return true;

    // Every numbered candidate is base + separator + number + extension, so
    // cutting back to the base is the same as cutting at the separator that
    // the previous candidate appended: no extension holds '_' or '-'.
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    const std::string::size_type base = name.size();
    const char separator = separatorFor(style);
    const char* extension = extensionFor(kind);

    for (int n = 1; n <= kMaxUniquenessNumber; ++n) {
        char digits[12];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
        static_cast<void>(ec);  // three digits always fit
        name.resize(base);
        name += separator;
        name.append(digits, end);
        name += extension;
        if (!exists(name)) return true;
    }
    return false;
}

/// findFreeName against the real file system. When every number is taken it
/// prints the exhaustion message on standard output and ends the process with
/// status 1: the caller would otherwise overwrite an existing file.
void makeUniqueName(std::string& name, OutputKind kind, SuffixStyle style);

}  // namespace xel
