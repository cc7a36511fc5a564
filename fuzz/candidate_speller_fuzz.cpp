// The existence test's reading and spelling of a candidate (spelling.h), over
// any bytes and any cut at an ASCII byte, for both units a file system names
// files in. Reading a name as base and tail must tell what reading it whole
// tells, for the first candidate and for a second one on the same base; and
// what is spelled for bytes a JVM can send must be what Java would open: the
// java.io bytes of the decoded string on a UTF-8 system, its UTF-16 units on
// a 16-bit one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "mutf8.h"
#include "spelling.h"

namespace {

template <typename Unit>
struct Read {
    xel::Reading reading;
    std::basic_string<Unit> text;
};

template <typename Unit>
Read<Unit> spell(xel::CandidateSpeller<Unit>& speller, const std::string& candidate, std::size_t baseLength) {
    const xel::Reading reading = speller.read(candidate, baseLength);
    if (reading != xel::Reading::kRespelled) return {reading, {}};
    return {reading, std::basic_string<Unit>(speller.text().begin(), speller.text().end())};
}

template <typename Unit>
Read<Unit> spellWhole(const std::string& candidate) {
    xel::CandidateSpeller<Unit> fresh;
    return spell(fresh, candidate, candidate.size());
}

template <typename Unit>
void checkSpeller(const std::string& bytes, std::size_t cut, const std::string& secondTail) {
    const Read<Unit> whole = spellWhole<Unit>(bytes);
    xel::CandidateSpeller<Unit> speller;
    const Read<Unit> halves = spell(speller, bytes, cut);
    FUZZ_CHECK(halves.reading == whole.reading && halves.text == whole.text);
    // A later candidate of the same search: the same base, another tail.
    const std::string second = bytes.substr(0, cut) + secondTail;
    const Read<Unit> again = spell(speller, second, cut);
    const Read<Unit> secondWhole = spellWhole<Unit>(second);
    FUZZ_CHECK(again.reading == secondWhole.reading && again.text == secondWhole.text);

    std::u16string units;
    if (bytes.find('\0') != std::string::npos || !xel::decodeModifiedUtf8(bytes, units)) return;
    if (units.find(u'\0') != std::u16string::npos) {
        FUZZ_CHECK(whole.reading == xel::Reading::kHoldsNul);
        return;
    }
    if constexpr (sizeof(Unit) == 1) {
        const std::string javaIo = xel::encodeUtf8AsJavaIoDoes(units);
        if (whole.reading == xel::Reading::kAsGiven) {
            FUZZ_CHECK(javaIo == bytes);
        } else {
            FUZZ_CHECK(whole.reading == xel::Reading::kRespelled && whole.text == javaIo);
        }
    } else {
        FUZZ_CHECK(whole.reading == xel::Reading::kRespelled);
        FUZZ_CHECK(whole.text == std::basic_string<Unit>(units.begin(), units.end()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::size_t cut = in.ConsumeIntegral<std::uint16_t>();
    const std::string secondTail = "-" + std::to_string(in.ConsumeIntegralInRange<int>(1, 999)) + ".CATPart";
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    // A search cuts its candidates where an ASCII byte begins their tail.
    if (cut > bytes.size()) cut = bytes.size();
    while (cut < bytes.size() && static_cast<unsigned char>(bytes[cut]) >= 0x80) ++cut;
    checkSpeller<char>(bytes, cut, secondTail);
    checkSpeller<char16_t>(bytes, cut, secondTail);
    return 0;
}
