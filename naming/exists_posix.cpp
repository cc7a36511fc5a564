// SPDX-License-Identifier: Apache-2.0
#include <limits.h>
#include <sys/stat.h>

#include <cstring>

#include "disk.h"
#include "file_name_encoding.h"
#include "java_io_paths.h"
#include "mutf8.h"
#include "naming.h"

namespace xel {
namespace {

// lstat, not stat: a dangling symbolic link still occupies the name, and
// writing through it would create a file somewhere else.
bool somethingAt(const char* path) {
    struct stat status;
    return ::lstat(path, &status) == 0;
}

enum class Opening {
    kAsGiven,  // the bytes name the file java.io opens, just as they stand
    kSpelled,  // the spelled bytes do
    kNoFile,   // java.io opens no file by such a name
};

// The file java.io opens for the Java string in `bytes`: the String
// normalised as java.io.File does, then spelled in the JVM's file-name
// encoding. Of the normalisation only a trailing '/' changes what lstat
// finds: the kernel reads a run of '/' as one, unless the runs make the
// path too long for it (`growth` is how much longer later candidates of the
// same opening may be). Plain ASCII is spelled alike in every encoding the
// JVM takes, and any name without a surrogate is its own UTF-8.
bool opensAsGiven(std::string_view bytes, std::size_t growth = 0) {
    return isPlainAscii(bytes) && (bytes.empty() || bytes.back() != '/') && bytes.size() + growth < PATH_MAX;
}

Opening openAsJavaIo(std::string_view bytes, std::size_t growth, std::pmr::string& normal, std::pmr::string& spelled) {
    const bool normalises = (!bytes.empty() && bytes.back() == '/') || bytes.size() + growth >= PATH_MAX;
    if (isPlainAscii(bytes)) {
        if (!normalises) return Opening::kAsGiven;
        normalizeUnixPath(bytes, spelled);
        return Opening::kSpelled;
    }
    // A zero byte would cut the path short and test some other file.
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) return Opening::kNoFile;
    bool holdsNul = false;
    bool holdsSurrogate = false;
    // No JVM hands out bytes that do not decode, and a POSIX file system
    // names files by bytes, so such a name is tested as it stands.
    if (!forEachModifiedUtf8Unit(bytes, [&](char16_t unit) {
            holdsNul = holdsNul || unit == 0;
            holdsSurrogate = holdsSurrogate || (unit >= 0xD800 && unit <= 0xDFFF);
        }))
        return Opening::kAsGiven;
    // java.io refuses a path holding U+0000, so nothing is there.
    if (holdsNul) return Opening::kNoFile;
    const char* const codeset = jvmFileNameCodeset();
    if (!holdsSurrogate && spellsInUtf8(codeset) && !normalises) return Opening::kAsGiven;
    // Room for the numbered candidates too, which come this way once more:
    // a separator, three digits and the longest extension.
    constexpr std::size_t kLongestTail = 1 + 3 + sizeof ".CATProduct";
    if (spelled.capacity() < bytes.size()) spelled.reserve(bytes.size() + kLongestTail);
    std::string_view path = bytes;
    if (normalises) {
        if (normal.capacity() < bytes.size()) normal.reserve(bytes.size() + kLongestTail);
        normalizeUnixPath(bytes, normal);
        path = normal;
    }
    spelled.clear();
    appendFileName(path, codeset, spelled);
    return Opening::kSpelled;
}

// One search's existence test. The name as given is opened alone; the first
// numbered candidate settles how every later one opens, since they differ
// from it only in the digits of their tail, which neither java.io's
// normalisation nor any encoding changes.
class ExistenceTest {
public:
    explicit ExistenceTest(NameString::allocator_type storage) : normal_(storage), spelled_(storage) {}

    // Most candidates of most searches are opened as they stand, the name as
    // given above all, so that case alone is kept where the search inlines it.
    // A plain ASCII name's base is plain ASCII too, so its numbered
    // candidates need no second look.
    [[gnu::always_inline]] bool operator()(std::string_view candidate, std::size_t baseLength) {
        if (base_ == Base::kAsGiven) return somethingAt(candidate.data());
        if (baseLength == NameString::npos && opensAsGiven(candidate)) {
            base_ = Base::kPlainAscii;
            return somethingAt(candidate.data());
        }
        return openOther(candidate, baseLength);
    }

private:
    // kPlainAscii: the name as given was plain ASCII, so its base is, and
    // every numbered candidate opens as it stands unless it is too long.
    enum class Base { kUnread, kPlainAscii, kAsGiven, kSpelled, kNoFile };

    // From its first numbered candidate to its last, 1 to 999, a search's
    // candidate grows by two digits.
    static constexpr std::size_t kDigitsToGain = 2;

    [[gnu::noinline]] bool openOther(std::string_view candidate, std::size_t baseLength) {
        switch (base_) {
            case Base::kSpelled:
                spelled_.resize(baseBytes_);
                spelled_.append(candidate.substr(baseLength));
                return somethingAt(spelled_.c_str());
            case Base::kNoFile: return false;
            case Base::kPlainAscii:
                if (candidate.size() + kDigitsToGain < PATH_MAX) {
                    base_ = Base::kAsGiven;
                    return somethingAt(candidate.data());
                }
                break;
            case Base::kAsGiven:
            case Base::kUnread: break;
        }
        const bool numbered = baseLength != NameString::npos;
        const Opening opening = openAsJavaIo(candidate, numbered ? kDigitsToGain : 0, normal_, spelled_);
        if (numbered) settleBase(opening, candidate.substr(baseLength));
        switch (opening) {
            case Opening::kAsGiven: return somethingAt(candidate.data());
            case Opening::kSpelled: return somethingAt(spelled_.c_str());
            case Opening::kNoFile: break;
        }
        return false;
    }

    void settleBase(Opening opening, std::string_view tail) {
        switch (opening) {
            case Opening::kAsGiven: base_ = Base::kAsGiven; break;
            case Opening::kNoFile: base_ = Base::kNoFile; break;
            case Opening::kSpelled:
                // Should a spelling ever not end in the tail as written, each
                // candidate is spelled whole instead.
                if (spelled_.size() >= tail.size() &&
                    std::string_view(spelled_).substr(spelled_.size() - tail.size()) == tail) {
                    baseBytes_ = spelled_.size() - tail.size();
                    base_ = Base::kSpelled;
                }
                break;
        }
    }

    std::pmr::string normal_;
    std::pmr::string spelled_;
    Base base_ = Base::kUnread;
    std::size_t baseBytes_ = 0;
};

}  // namespace

bool findFreeNameOnDisk(NameString& name, OutputKind kind, SuffixStyle style) {
    return findFreeName(name, kind, style, ExistenceTest(name.get_allocator()));
}

}  // namespace xel
