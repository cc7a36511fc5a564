// SPDX-License-Identifier: Apache-2.0
// A stand-in for the JVM at the JNI boundary, for tests and benchmarks that
// call the exports directly. It serves the JNI functions the library uses
// (GetStringUTFChars, ReleaseStringUTFChars, NewStringUTF and DeleteLocalRef
// for every call; FindClass, GetStaticMethodID, CallStaticObjectMethodA,
// CallStaticVoidMethodA, Throw, ThrowNew, ExceptionCheck and ExceptionClear
// for a call that ends without a name) and aborts on any other, naming its
// slot in the JNI function table, and on any call but those JNI allows with
// an exception pending. It also spells file names as a JVM under a UTF-8
// locale does, for the library's calls into libjava: a program that links
// the target xel_fake_jvm gets a fake libjava.so served from here
// (fake_libjava.h); one that does not plays a JVM whose libjava offers no
// such function. Character arrays and spellings it hands out are heap
// copies, so a read after release or a double release shows up under a
// sanitizer or valgrind, and are counted, so a leak shows up in a test; so
// are the local references it makes. Its own allocations are never ours to
// fail (allocations.h): a JVM's functions do not throw into the library.
#pragma once

#include <jni.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fakejvm {

/// Java's encoding of a string for JNI: UTF-16 units written one by one, so
/// a 4-byte UTF-8 sequence becomes two 3-byte surrogate sequences and U+0000
/// becomes C0 80. Bytes that are not UTF-8 pass through unchanged.
std::string toModifiedUtf8(std::string_view utf8);

/// The file-name encoding a fake JVM spells in, as a real one takes it from
/// the locale's codeset as it starts.
enum class FileNames { kUtf8, kLatin1 };

/// A Java exception, by its class as FindClass names it and its message.
struct JavaException {
    std::string className;
    std::string message;
    bool operator==(const JavaException& other) const {
        return className == other.className && message == other.message;
    }
    friend std::ostream& operator<<(std::ostream& out, const JavaException& e) {
        return out << e.className << ": " << e.message;
    }
};

/// What the library finds of com.xel.runtime.OutputFiles when every name is
/// taken: nothing (a converter's own copy of XelJNIRunTime), or the class,
/// whose noFreeName gives null (the call does not come from OutputFiles) or
/// the exception to throw, a NoFreeNameException whose message here is the
/// last name tried.
enum class OutputFilesClass { kAbsent, kNotCreating, kCreating };

/// What System.exit does: what a JVM does (the fake prints kShutdownHooksRun
/// on standard output, as a converter's hook might, and ends the process
/// with the status), or refuse, leaving a SecurityException pending, as a
/// security manager makes it.
enum class SystemExit { kExits, kVetoed };

/// What the fake's System.exit prints before the process ends.
inline constexpr char kShutdownHooksRun[] = "fake JVM: shutdown hooks run\n";

class FakeJvm {
public:
    explicit FakeJvm(FileNames fileNames = FileNames::kUtf8);
    ~FakeJvm();
    FakeJvm(const FakeJvm&) = delete;
    FakeJvm& operator=(const FakeJvm&) = delete;

    JNIEnv* env();

    /// A Java string whose GetStringUTFChars bytes are exactly `modifiedUtf8`.
    jstring newString(std::string_view modifiedUtf8);

    /// newString of the bytes, or a null jstring for nullopt.
    jstring string(const std::optional<std::string>& modifiedUtf8);

    /// The bytes of a string the library returned; nullopt for null.
    std::optional<std::string> bytesOf(jstring s) const;

    /// From now on GetStringUTFChars fails as a JVM out of memory does:
    /// null, an OutOfMemoryError pending.
    void failGetStringUTFChars(bool fail) { failGetChars_ = fail; }

    /// From now on NewStringUTF fails as a JVM out of memory does.
    void failNewStringUTF(bool fail) { failNewString_ = fail; }

    /// From now on spelling a file name fails as libjava does when memory
    /// runs out: null, and an OutOfMemoryError pending unless `throws` is
    /// false (libjava is not held to JNI's rules, and some of its ways out
    /// throw nothing).
    void failSpellFileName(bool fail, bool throws = true) {
        failSpelling_ = fail;
        spellingThrows_ = throws;
    }

    void offerOutputFiles(OutputFilesClass offered) { outputFiles_ = offered; }
    void exitDoes(SystemExit does) { exit_ = does; }

    /// The exception pending now; nullopt for none.
    const std::optional<JavaException>& pendingException() const { return pending_; }

    int charsTaken() const { return charsTaken_; }
    int charsReleased() const { return charsReleased_; }
    /// Strings made by NewStringUTF.
    int stringsCreated() const { return stringsCreated_; }
    /// Local references handed out (strings, classes, exceptions), and of
    /// them those deleted.
    int referencesMade() const { return referencesMade_; }
    int referencesDeleted() const { return referencesDeleted_; }
    int namesSpelled() const { return namesSpelled_; }
    int spellingsReleased() const { return spellingsReleased_; }

    /// libjava's JNU_GetStringPlatformChars in this JVM's file-name encoding:
    /// Java's UTF-8 of the string, a lone surrogate as '?', or its Latin-1
    /// (modified_utf8.h). Null when told to fail.
    static const char* JNICALL spellFileName(JNIEnv* env, jstring s, jboolean* isCopy);
    /// libjava's JNU_ReleaseStringPlatformChars.
    static void JNICALL releaseFileName(JNIEnv* env, jstring s, const char* spelled);

    /// Appends the name of every JNI call to this file, one a line, so a test
    /// can see it in order with what another library logs to the same file.
    void recordCallsTo(std::string path) { log_ = std::move(path); }

    /// Forgets every string made so far, so a long run keeps flat memory.
    void clearStrings();

private:
    struct Holder {
        JNIEnv_ env;
        FakeJvm* self;
    };

    static FakeJvm& of(JNIEnv* env);
    // The JVM of `env`, for a JNI function that JNI forbids with an exception
    // pending: it aborts if one is.
    static FakeJvm& entered(JNIEnv* env, const char* call);
    void record(const char* call) const;
    void raise(const char* className, std::string message);
    template <typename Reference>
    Reference handOutReference(Reference reference);
    static jstring JNICALL newStringUtf(JNIEnv* env, const char* bytes);
    static const char* JNICALL getStringUtfChars(JNIEnv* env, jstring s, jboolean* isCopy);
    static void JNICALL releaseStringUtfChars(JNIEnv* env, jstring s, const char* chars);
    static void JNICALL deleteLocalRef(JNIEnv* env, jobject reference);
    static jclass JNICALL findClass(JNIEnv* env, const char* name);
    static jmethodID JNICALL getStaticMethodId(JNIEnv* env, jclass type, const char* name, const char* signature);
    static jobject JNICALL callStaticObjectMethodA(JNIEnv* env, jclass type, jmethodID method, const jvalue* args);
    static void JNICALL callStaticVoidMethodA(JNIEnv* env, jclass type, jmethodID method, const jvalue* args);
    static jint JNICALL throwException(JNIEnv* env, jthrowable exception);
    static jint JNICALL throwNew(JNIEnv* env, jclass type, const char* message);
    static jboolean JNICALL exceptionCheck(JNIEnv* env);
    static void JNICALL exceptionClear(JNIEnv* env);

    JNINativeInterface_ table_;
    Holder holder_;
    std::vector<std::unique_ptr<std::string>> strings_;
    std::vector<std::unique_ptr<JavaException>> exceptions_;  // made for OutputFiles' noFreeName
    std::vector<const char*> outstanding_;
    std::vector<const char*> outstandingSpellings_;
    std::vector<jobject> undeleted_;  // local references handed out
    std::string log_;
    FileNames fileNames_;
    std::u16string units_;  // the string a spelling is made of,
    std::string spelled_;   // and the spelling, their room kept
    std::optional<JavaException> pending_;
    OutputFilesClass outputFiles_ = OutputFilesClass::kAbsent;
    SystemExit exit_ = SystemExit::kExits;
    bool failGetChars_ = false;
    bool failNewString_ = false;
    bool failSpelling_ = false;
    bool spellingThrows_ = true;
    int charsTaken_ = 0;
    int charsReleased_ = 0;
    int stringsCreated_ = 0;
    int referencesMade_ = 0;
    int referencesDeleted_ = 0;
    int namesSpelled_ = 0;
    int spellingsReleased_ = 0;
};

}  // namespace fakejvm
