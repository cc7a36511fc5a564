// SPDX-License-Identifier: Apache-2.0
// On a POSIX system java.io names a file by the bytes the JVM spells its path
// in: the file-name encoding it chose as it started (from the locale's
// codeset, or UTF-8 where Java has no charset for that codeset), with its own
// rules for what that encoding cannot hold. Those differ by JDK, and only the
// JVM knows them, so a name that is not plain ASCII is spelled by the JVM's
// own function, the one java.io itself calls.
#include <atomic>
#include <cstring>

#include "java_file_lookup.h"
#include "java_io_paths.h"
#include "mutf8.h"

// libjava's spelling of a String as a file name, which java.io asks for every
// path it opens, and the release of what it hands out. The library links the
// JVM's libjava, which the JVM loaded before any class could load this
// library, so they are bound as the library loads. Weak: where a JVM's
// libjava lacks them they stay null, and no name that needs them is tested.
extern "C" {
[[gnu::weak]] JNIIMPORT const char* JNICALL JNU_GetStringPlatformChars(JNIEnv* env, jstring s, jboolean* isCopy);
[[gnu::weak]] JNIIMPORT void JNICALL JNU_ReleaseStringPlatformChars(JNIEnv* env, jstring s, const char* spelled);
}

namespace xel {
namespace {

// Sets `spelled` to the bytes the JVM spells `text` in: modified UTF-8 that a
// JVM makes, holding no U+0000, followed by a zero.
void spellThroughJvm(JNIEnv* env, const char* text, std::pmr::string& spelled) {
    if (JNU_GetStringPlatformChars == nullptr) throw JvmCannotSpell{"JNU_GetStringPlatformChars"};
    if (JNU_ReleaseStringPlatformChars == nullptr) throw JvmCannotSpell{"JNU_ReleaseStringPlatformChars"};
    const jstring string = env->NewStringUTF(text);
    if (string == nullptr) throw JvmCannotSpell{nullptr};
    // Deleted on every way out, a throw included.
    const struct LocalReference {
        JNIEnv* env;
        jstring string;
        ~LocalReference() { env->DeleteLocalRef(string); }
    } reference{env, string};
    const char* const bytes = JNU_GetStringPlatformChars(env, string, nullptr);
    if (bytes == nullptr) throw JvmCannotSpell{nullptr};
    // The copy may fail for want of memory; the spelling goes back either way,
    // before the reference it was made of.
    const struct Spelling {
        JNIEnv* env;
        jstring string;
        const char* bytes;
        ~Spelling() { JNU_ReleaseStringPlatformChars(env, string, bytes); }
    } spelling{env, string, bytes};
    spelled.assign(bytes);
}

// Whether the JVM spells file names in UTF-8, as it does under a UTF-8
// locale (and, from JDK 18 on, under one whose codeset Java has no charset
// for). A string holding no surrogate is then spelled as its modified UTF-8
// stands, and asking the JVM would only cost time. The JVM chooses its
// file-name encoding as it starts and never again, and a process holds one
// JVM, so it is asked once, with a string only UTF-8 spells so: a Latin-1
// letter, a CJK one, a supplementary character and a lone surrogate.
bool jvmSpellsUtf8(JNIEnv* env, std::pmr::polymorphic_allocator<char> storage) {
    static std::atomic<int> known{0};  // 1 yes, -1 no, 0 not asked yet
    int answer = known.load(std::memory_order_relaxed);
    if (answer == 0) {
        const std::pmr::string probe("\xC3\xA9\xE4\xB8\xAD\xED\xA0\xBD\xED\xB8\x80\xED\xA0\x80", storage);
        std::pmr::string spelled(storage);
        spellThroughJvm(env, probe.c_str(), spelled);
        answer = spelled == "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80?" ? 1 : -1;
        known.store(answer, std::memory_order_relaxed);
    }
    return answer == 1;
}

}  // namespace

bool JavaFileLookup::lookUp(std::string_view javaString) {
    switch (open(javaString)) {
        case Opening::kAsItStands: return somethingAt(javaString.data());
        case Opening::kNormal: return somethingAt(normal_.c_str());
        case Opening::kSpelled: return somethingAt(spelled_.c_str());
        case Opening::kNoFile: break;
    }
    return false;
}

// The head of a search's numbered candidates ends in the separator before
// their number, never in a '/', and their tail holds no '/' and nothing past
// ASCII. So java.io normalises a candidate to the head normalised and the
// tail, and the JVM spells that as the head's spelling and the tail: what
// the head opens as is what every candidate opens as, but for its tail.
JavaFileLookup::Numbered JavaFileLookup::numbered(std::string_view head) {
    const Opening opening = open(head);
    return Numbered(*this, opening, head.size(), opening == Opening::kSpelled ? spelled_ : normal_);
}

bool JavaFileLookup::Numbered::lookUp(std::string_view candidate) {
    switch (opening_) {
        case Opening::kAsItStands: return lookup_.lookUp(candidate);
        case Opening::kNormal:
        case Opening::kSpelled:
            opened_.resize(openedHead_);
            opened_.append(candidate.substr(head_));
            return somethingAt(opened_.c_str());
        case Opening::kNoFile: break;
    }
    return false;
}

JavaFileLookup::Opening JavaFileLookup::open(std::string_view javaString) {
    // Most names are opened as they stand: one look tells.
    if (opensAsItStands(javaString)) return Opening::kAsItStands;
    // A zero byte would cut the path short and test some other file.
    if (std::memchr(javaString.data(), 0, javaString.size()) != nullptr) return Opening::kNoFile;
    // Most paths are normal already, and are not copied.
    Opening normalised = Opening::kAsItStands;
    std::string_view path = javaString;
    if (!isNormalUnixPath(javaString)) {
        normalizeUnixPath(javaString, normal_);
        normalised = Opening::kNormal;
        path = normal_;
    }
    if (isPlainAscii(path)) return normalised;
    bool holdsNul = false;
    bool holdsSurrogate = false;
    // No JVM hands out bytes that do not decode, so no Java program can have
    // made a file by them; a POSIX file system names files by bytes, so such
    // a name is tested as it stands.
    if (!forEachModifiedUtf8Unit(path, [&](char16_t unit) {
            holdsNul = holdsNul || unit == 0;
            holdsSurrogate = holdsSurrogate || (unit >= 0xD800 && unit <= 0xDFFF);
        }))
        return normalised;
    // java.io refuses a path holding U+0000, so nothing is there.
    if (holdsNul) return Opening::kNoFile;
    if (!holdsSurrogate && jvmSpellsUtf8(env_, spelled_.get_allocator())) return normalised;
    spell(path);
    return Opening::kSpelled;
}

// Sets spelled_ to the bytes the JVM spells `path` in, whose bytes are
// followed by a zero. The JVM spells a path character by character, in an
// encoding that holds ASCII as it stands (as every locale's codeset does),
// so a path is its start, up to its last character past ASCII, as the JVM
// spells it, then the rest as it stands. The name as given and the head of
// its numbered candidates mostly share that start, so the JVM spells it
// once a search, and its spelling stays at the front of spelled_.
void JavaFileLookup::spell(std::string_view path) {
    std::size_t startEnd = path.size();
    while (static_cast<unsigned char>(path[startEnd - 1]) < 0x80) --startEnd;
    const std::string_view start = path.substr(0, startEnd);
    const std::string_view rest = path.substr(startEnd);
    if (start == spelledStart_) {
        spelled_.resize(spellingLength_);
        spelled_.append(rest);
        return;
    }
    spellThroughJvm(env_, path.data(), spelled_);
    spellingLength_ = spelled_.size() - rest.size();
    spelledStart_.assign(start);
}

}  // namespace xel
