// SPDX-License-Identifier: Apache-2.0
// The output-naming core: fixed rewrites of a path, and the search for a free
// variant of it. Everything here works on bytes; the backslash is the only
// directory separator and '/' is an ordinary byte, on every platform, so the
// Windows-looking cases behave the same wherever the library runs.
//
// Nothing in this header touches JNI, the host library or the file system:
// the search is handed the existence test it asks.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>

namespace xel {

/// One path, as the bytes JNI hands over (modified UTF-8), rewritten in place
/// by the rules and the search. Its storage comes from the memory resource it
/// is made with: the caller decides where a call's names live.
using NameString = std::pmr::string;

/// Selects the extension of numbered candidates in the unique-name search.
enum class OutputKind {
    kV5Part = 1,     // ".CATPart"
    kV5Product = 2,  // ".CATProduct"
    kPrt = 3,        // ".prt"
};

/// Selects the separator before a uniqueness number.
enum class SuffixStyle {
    kUnderscore = 1,  // "_"
    kHyphen = 2,      // "-"
};

/// The highest uniqueness number the search tries.
inline constexpr int kMaxUniquenessNumber = 999;

/// Makes `name` hold `bytes`, with spare room for what any one rule and the
/// search after it append, so that the name never moves to new storage.
void assignName(NameString& name, std::string_view bytes);

/// Rewrites a possibly versioned source part name into its output name.
/// Only a ".prt" (any case) with at least one byte before it carries a version.
///   bracket.prt.7   -> bracket_proe7.prt
///   BRACKET.PRT.12  -> BRACKET_proe12.prt
///   bracket.prt     -> bracket_proe.prt
///   .prt.3          -> .prt_proe.prt
///   top.asm.2       -> top.asm_proe.prt
///   noext           -> noext            (no '.': unchanged)
///   C:\a.b\noext    -> C:\a_proe.prt    (the last '.' may lie in a folder)
void proeToPrtName(NameString& name);

/// Folds the extension into the file name and appends ".prt".
///   gear.CATPart  -> gear_CATPart.prt
///   a.b.model     -> a.b_model.prt
///   gear.         -> gear_.prt
///   noext         -> noext              (no '.': unchanged)
void v5ToPrtName(NameString& name);

/// Replaces the extension with ".CATPart" for kV5Part, ".CATProduct" for
/// kV5Product (and for kPrt, which names no V5 file and no export passes).
///   D:\out\bracket.prt, kV5Part     -> D:\out\bracket.CATPart
///   D:\out\bracket.prt, kV5Product  -> D:\out\bracket.CATProduct
///   noext                           -> noext   (no '.': unchanged)
void prtToV5Name(NameString& name, OutputKind kind);

/// Returns outDir followed by partPath from its last backslash, that backslash
/// included; outDir is used exactly as given. Empty when partPath has no
/// backslash. The result's storage comes from `storage`, with room to grow
/// as assignName() leaves it.
///   C:\work\bracket.prt, D:\out   -> D:\out\bracket.prt
///   C:\work\bracket.prt, D:\out\  -> D:\out\\bracket.prt
///   C:\work\bracket.prt, ""       -> \bracket.prt
///   C:/work/bracket.prt, D:\out   -> ""
NameString relocateToDirectory(std::string_view partPath, std::string_view outDir,
                               NameString::allocator_type storage = {});

/// The extension that numbered candidates of this kind end with.
std::string_view extensionFor(OutputKind kind);

/// The separator that precedes a uniqueness number in this style.
char separatorFor(SuffixStyle style);

/// Makes `name` name nothing that `exists` reports. Tries the name itself,
/// then base S 1 ext, base S 2 ext ... base S 999 ext, where base is the name
/// cut at its last '.' (the whole name when it has none), S the style's
/// separator and ext the kind's extension. Returns false when all of them are
/// taken; `name` then holds the last candidate tried, and what becomes of
/// the call is its caller's to decide.
///   bracket.CATPart taken, kV5Part, kHyphen  -> bracket-1.CATPart
///   my-part.CATPart taken                    -> my-part-1.CATPart
///   noext taken, kPrt, kUnderscore           -> noext_1.prt
///
/// `exists` is asked about each candidate once, in order, and the candidate
/// is `name` itself, so its bytes are followed by a zero. First comes the
/// name as given, whatever it ends with: `exists(name)`. The numbered
/// candidates then share their head, base and separator, and differ only in
/// the tail after it, their number and the extension: ASCII that holds no
/// directory separator of any platform. So the search hands the head over
/// once, `exists.numbered(head)` (`name` itself then, its bytes followed by
/// a zero), and asks what that returns about each of them whole,
/// `numberedExists(candidate)`: a test may work out once a search what the
/// head means, and take each tail as it stands.
template <typename Exists>
bool findFreeName(NameString& name, OutputKind kind, SuffixStyle style, Exists&& exists) {
    if (!exists(std::string_view(name))) return true;
    const std::size_t dot = name.rfind('.');
    if (dot != NameString::npos) name.resize(dot);
    name += separatorFor(style);
    const std::size_t head = name.size();
    auto numberedExists = exists.numbered(std::string_view(name));
    const std::string_view extension = extensionFor(kind);
    // The number counts up in place; the extension moves only where the
    // number gains a digit.
    static_assert(kMaxUniquenessNumber < 1000, "a number gains a digit at 10 and 100 alone");
    std::size_t digits = 0;
    char* number = nullptr;
    std::string_view candidate;
    for (int n = 1; n <= kMaxUniquenessNumber; ++n) {
        if (n == 1 || n == 10 || n == 100) {
            ++digits;
            name.resize(head);
            name += '1';
            name.append(digits - 1, '0');
            name += extension;
            number = name.data() + head;
            candidate = name;
        } else {
            std::size_t last = digits - 1;  // 19 -> 20: a 9 carries into the digit before it
            while (number[last] == '9') number[last--] = '0';
            ++number[last];
        }
        if (!numberedExists(candidate)) return true;
    }
    return false;
}

}  // namespace xel
