// SPDX-License-Identifier: Apache-2.0
// On a POSIX system java.io names a file by the bytes the JVM spells its path
// in: the file-name encoding it chose as it started (from the locale's
// codeset, or UTF-8 where Java has no charset for that codeset), with its own
// rules for what that encoding cannot hold. Those differ by JDK, and only the
// JVM knows them, so a name that is not plain ASCII is spelled by the JVM's
// own function, the one java.io itself calls.
#include <sys/stat.h>

#include <cstring>

#include "java_file_test.h"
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

// lstat, not stat: a dangling symbolic link still occupies the name, and
// writing through it would create a file somewhere else.
bool somethingAt(const char* path) {
    struct stat status;
    return ::lstat(path, &status) == 0;
}

// Whether java.io opens the file named by `bytes` as they stand: plain ASCII,
// which every encoding a JVM names files in spells as it stands, and normal
// already, no '/' doubled or last.
bool opensAsItStands(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0 || byte >= 0x80 || (byte == '/' && (i + 1 == bytes.size() || bytes[i + 1] == '/'))) return false;
    }
    return true;
}

// Sets `spelled` to the bytes the JVM spells `text` in: modified UTF-8 that a
// JVM makes, holding no U+0000.
void spellThroughJvm(JNIEnv* env, const std::pmr::string& text, std::pmr::string& spelled) {
    if (JNU_GetStringPlatformChars == nullptr || JNU_ReleaseStringPlatformChars == nullptr) throw JvmCannotSpell();
    const jstring string = env->NewStringUTF(text.c_str());
    if (string == nullptr) throw JvmCannotSpell();
    // Deleted on every way out, a throw included.
    const struct LocalReference {
        JNIEnv* env;
        jstring string;
        ~LocalReference() { env->DeleteLocalRef(string); }
    } reference{env, string};
    const char* const bytes = JNU_GetStringPlatformChars(env, string, nullptr);
    if (bytes == nullptr) throw JvmCannotSpell();
    spelled.assign(bytes);
    JNU_ReleaseStringPlatformChars(env, string, bytes);
}

}  // namespace

JavaFileTest::JavaFileTest(JNIEnv* env, std::pmr::polymorphic_allocator<char> storage)
    : env_(env), path_(storage), head_(storage), spelledHead_(storage), asked_(storage) {}

bool JavaFileTest::operator()(std::string_view javaString) {
    // Most names are opened as they stand: one look tells.
    if (opensAsItStands(javaString)) {
        path_.assign(javaString);
        return somethingAt(path_.c_str());
    }
    // A zero byte would cut the path short and test some other file.
    if (std::memchr(javaString.data(), 0, javaString.size()) != nullptr) return false;
    normalizeUnixPath(javaString, path_);
    if (isPlainAscii(path_)) return somethingAt(path_.c_str());
    bool holdsNul = false;
    // No JVM hands out bytes that do not decode, so no Java program can have
    // made a file by them; a POSIX file system names files by bytes, so such
    // a name is tested as it stands.
    if (!forEachModifiedUtf8Unit(path_, [&](char16_t unit) { holdsNul = holdsNul || unit == 0; }))
        return somethingAt(path_.c_str());
    // java.io refuses a path holding U+0000, so nothing is there.
    if (holdsNul) return false;
    // The JVM spells a path character by character, in an encoding that
    // holds ASCII as it stands (as every locale's codeset does), so a path is
    // its head, up to its last character past ASCII, spelled by the JVM, then
    // the rest as it stands. A search's candidates differ only after their
    // head, so the JVM spells it once a search.
    std::size_t headEnd = path_.size();
    while (static_cast<unsigned char>(path_[headEnd - 1]) < 0x80) --headEnd;
    if (std::string_view(path_).substr(0, headEnd) != head_) {
        head_.assign(path_, 0, headEnd);
        spellThroughJvm(env_, head_, spelledHead_);
    }
    asked_.assign(spelledHead_);
    asked_.append(path_, headEnd);
    return somethingAt(asked_.c_str());
}

}  // namespace xel
