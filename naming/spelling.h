// What the existence test of one search shares across platforms: reading
// JNI's bytes for what they tell about a file, and spelling them the way the
// platform's file system names files, as Java would open them.
//
// Every candidate of a search is its base followed by a short tail (the name's
// own extension for the first candidate, then the search's separator, number
// and extension, all ASCII). The base is read and spelled once per search;
// each candidate then costs only its tail.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "call_storage.h"
#include "mutf8.h"

namespace xel {

/// What a candidate's bytes tell the existence test. Ordered so that a
/// candidate reads as the later of its base's and its tail's readings: a cut
/// at an ASCII byte leaves both halves meaning what they meant together.
enum class Reading {
    kAsGiven,          // the bytes name the file just as they stand
    kRespelled,        // the spelled form names the file
    kHoldsNul,         // U+0000: Java refuses to open such a name, so nothing is there
    kNotModifiedUtf8,  // no JVM hands out such bytes, so no decoding can say what they name
    kHoldsZeroByte,    // a zero byte would cut the path short and test some other file
};

/// Reads and spells the candidates of one search for a file system that names
/// files in `Unit`s: char for UTF-8 (as java.io writes names on a UTF-8
/// system), a 16-bit unit for UTF-16. Storage comes from `storage`, the
/// heap by default.
template <typename Unit>
class CandidateSpeller {
public:
    using Text = std::basic_string<Unit, std::char_traits<Unit>, CallAllocator<Unit>>;

    explicit CandidateSpeller(CallAllocator<Unit> storage = {}) : text_(storage) {}

    /// Reads `candidate`, whose first `baseLength` (at most its size) bytes
    /// are those of every candidate this speller has read before. When it
    /// reads kRespelled, text() spells it.
    Reading read(std::string_view candidate, std::size_t baseLength) {
        const std::string_view tail(candidate.data() + baseLength, candidate.size() - baseLength);
        // Every numbered candidate comes this way: its tail (separator,
        // digits, extension) is plain ASCII, so it reads as its base does and
        // spells as it stands.
        if (baseRead_ && isPlainAscii(tail)) {
            const Reading reading = base_ > kPlainReading ? base_ : kPlainReading;
            if (reading != Reading::kRespelled) return reading;
            if (baseSpelled_) {
                text_.resize(baseUnits_);
                for (const char byte : tail) text_.push_back(static_cast<Unit>(byte));
                return reading;
            }
        }
        return readAnyTail(std::string_view(candidate.data(), baseLength), tail);
    }

    /// The last candidate read as kRespelled, as the file system names it;
    /// followed by a zero unit.
    const Text& text() const { return text_; }

    /// How many of text()'s units spell the base.
    std::size_t baseUnits() const { return baseUnits_; }

private:
    static constexpr bool kUtf8 = sizeof(Unit) == 1;
    // A separator, three digits and the longest extension.
    static constexpr std::size_t kLongestSuffix = 1 + 3 + sizeof ".CATProduct";

    static constexpr Reading kPlainReading = kUtf8 ? Reading::kAsGiven : Reading::kRespelled;

    [[gnu::noinline]] Reading readAnyTail(std::string_view base, std::string_view tail) {
        if (!baseRead_) {
            base_ = readingOf(base);
            baseRead_ = true;
        }
        const Reading tailReading = readingOf(tail);
        const Reading reading = base_ > tailReading ? base_ : tailReading;
        if (reading != Reading::kRespelled) return reading;
        if (!baseSpelled_) {
            text_.reserve(base.size() + kLongestSuffix);
            appendSpelling(base, base_, text_);
            baseUnits_ = text_.size();
            baseSpelled_ = true;
        }
        text_.resize(baseUnits_);
        appendSpelling(tail, tailReading, text_);
        return reading;
    }

    static Reading readingOf(std::string_view bytes) {
        if (isPlainAscii(bytes)) return kPlainReading;
        if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) return Reading::kHoldsZeroByte;
        bool holdsNul = false;
        bool holdsSurrogate = false;
        const bool decoded = forEachModifiedUtf8Unit(bytes, [&](char16_t unit) {
            holdsNul = holdsNul || unit == 0;
            holdsSurrogate = holdsSurrogate || (unit >= 0xD800 && unit <= 0xDFFF);
        });
        if (!decoded) return Reading::kNotModifiedUtf8;
        if (holdsNul) return Reading::kHoldsNul;
        // Modified UTF-8 differs from UTF-8 only in U+0000 and in surrogates.
        return kUtf8 && !holdsSurrogate ? Reading::kAsGiven : Reading::kRespelled;
    }

    static void appendSpelling(std::string_view bytes, Reading reading, Text& out) {
        if (reading == Reading::kAsGiven || isPlainAscii(bytes)) {
            for (const char byte : bytes) out.push_back(static_cast<Unit>(byte));
        } else if constexpr (kUtf8) {
            JavaIoUtf8Writer<Text> writer(out);
            forEachModifiedUtf8Unit(bytes, [&](char16_t unit) { writer.put(unit); });
            writer.finish();
        } else {
            forEachModifiedUtf8Unit(bytes, [&](char16_t unit) { out.push_back(static_cast<Unit>(unit)); });
        }
    }

    Text text_;
    Reading base_ = Reading::kAsGiven;
    bool baseRead_ = false;
    bool baseSpelled_ = false;
    std::size_t baseUnits_ = 0;
};

}  // namespace xel
