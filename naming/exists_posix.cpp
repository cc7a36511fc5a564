#include <sys/stat.h>

#include "disk.h"
#include "naming.h"
#include "spelling.h"

namespace xel {
namespace {

// lstat, not stat: a dangling symbolic link still occupies the name, and
// writing through it would create a file somewhere else.
inline bool somethingAt(const char* path) {
    struct stat status;
    return ::lstat(path, &status) == 0;
}

// One search's existence test. Names are UTF-8 here, as java.io writes them.
struct ExistenceTest {
    CandidateSpeller<char> speller;

    [[gnu::always_inline]] bool operator()(std::string_view candidate, std::size_t baseLength) {
        switch (speller.read(candidate, baseLength)) {
            case Reading::kAsGiven:
            case Reading::kNotModifiedUtf8: return somethingAt(candidate.data());
            case Reading::kRespelled: return somethingAt(speller.text().c_str());
            case Reading::kHoldsNul:
            case Reading::kHoldsZeroByte: break;
        }
        return false;
    }
};

}  // namespace

bool findFreeNameOnDisk(NameString& name, OutputKind kind, SuffixStyle style) {
    return findFreeName(name, kind, style, ExistenceTest{CandidateSpeller<char>(name.get_allocator())});
}

bool nameExists(std::string_view name) {
    const NameString terminated(name);
    return ExistenceTest{CandidateSpeller<char>()}(terminated, terminated.size());
}

}  // namespace xel
