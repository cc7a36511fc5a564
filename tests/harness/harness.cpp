// Plays the JVM for libXelJNI: loads the library by its full path, finds each
// native method by the name a JVM looks up, and calls it through a JNIEnv of
// our own that serves only the three JNI functions the library may use. Runs
// every case of the shared case table that holds on this platform, each in an
// empty folder, and checks that the call returned the wanted name, created
// nothing and released every string it took.
//   jni_harness LIBRARY CASE_TABLE WORK_FOLDER   run the cases
//   jni_harness --load LIBRARY                   only load it: exit 0 if it loads
#include <jni.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fake_jvm.h"
#include "platform.h"

namespace {

using OneString = jstring(JNICALL*)(JNIEnv*, jclass, jstring);
using TwoStrings = jstring(JNICALL*)(JNIEnv*, jclass, jstring, jstring);

const std::string kNull = "<null>";
const std::string kClass = "Java_com_xel_runtime_XelJNIRunTime_";

struct Case {
    std::string what, call, arg1, arg2, instances, taken, want, where;
};

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (std::string::size_type at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::vector<Case> readTable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::vector<Case> cases;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line.rfind("what\t", 0) == 0) continue;
        const std::vector<std::string> f = split(line, "\t");
        if (f.size() != 8) throw std::runtime_error("a case needs 8 columns: " + line);
        cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    }
    return cases;
}

std::string mapped(const std::string& name) { return name == kNull ? name : harness::mapDrive(name); }

std::string shown(const std::optional<std::string>& name) { return name ? "'" + *name + "'" : kNull; }

class Runner {
public:
    Runner(void* library, std::string work) : library_(library), work_(std::move(work)) {}

    void runCase(const Case& c) {
        std::set<std::string> made;
        if (!c.taken.empty()) {
            for (const std::string& name : split(c.taken, " | ")) {
                harness::makeName(mapped(name));
                made.insert(harness::nativeName(mapped(name)));
            }
        }
        if (!c.instances.empty()) {
            // The stand-in host library counts the lines that begin "instance ".
            std::string part;
            for (int i = 0, n = std::stoi(c.instances); i < n; ++i)
                part += "instance component" + std::to_string(i) + "\n";
            harness::makeName(mapped(c.arg1), part);
            made.insert(harness::nativeName(mapped(c.arg1)));
        }
        const std::string what = c.call + ": " + c.what;
        const std::optional<std::string> want =
            c.want == kNull ? std::nullopt : std::optional<std::string>(fakejvm::toModifiedUtf8(mapped(c.want)));
        check(what, call(what, c.call, mapped(c.arg1), mapped(c.arg2)), want);
        checkTree(what, made);
    }

    // Names longer than any fixed buffer and than MAX_PATH, down a folder
    // chain that really exists; '/' separates the folders on every platform.
    void runLongNames() {
        for (const std::size_t length : {300u, 1023u, 1024u, 3000u}) {
            std::string folder = "L";
            while (length - folder.size() - 5 > 200) folder += "/" + std::string(200, 'd');
            const std::string base = folder + "/" + std::string(length - folder.size() - 5, 'p');
            harness::makeName(base + "_proe.prt");
            const std::string what = "getOutFileName: taken name, input of " + std::to_string(length) + " bytes";
            check(what, call(what, "getOutFileName", base + ".prt", ""), base + "_proe_1.prt");
            checkTree(what, {harness::nativeName(base + "_proe.prt")});
        }
    }

    int report() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        return failed_ == 0 ? 0 : 1;
    }

private:
    std::optional<std::string> call(const std::string& what, const std::string& method, const std::string& arg1,
                                    const std::string& arg2) {
        fakejvm::FakeJvm jvm;
        const auto string = [&](const std::string& text) {
            return text == kNull ? nullptr : jvm.newString(fakejvm::toModifiedUtf8(text));
        };
        const bool two = method == "updateNameOfV5File";
        void* entry = harness::findNativeMethod(library_, kClass + method, two ? 4 : 3);
        if (entry == nullptr) {
            fail(what, "no export for " + method);
            return std::nullopt;
        }
        jstring result = two ? reinterpret_cast<TwoStrings>(entry)(jvm.env(), nullptr, string(arg1), string(arg2))
                             : reinterpret_cast<OneString>(entry)(jvm.env(), nullptr, string(arg1));
        if (jvm.charsTaken() != jvm.charsReleased()) fail(what, "a string's characters were not released");
        return jvm.bytesOf(result);
    }

    void check(const std::string& what, const std::optional<std::string>& got, const std::optional<std::string>& want) {
        if (got == want) {
            ++passed_;
        } else {
            fail(what, "got " + shown(got) + ", want " + shown(want));
        }
    }

    void checkTree(const std::string& what, const std::set<std::string>& made) {
        const std::set<std::string> found = harness::listTree(work_);
        if (found == made) {
            ++passed_;
        } else {
            std::string listed;
            for (const std::string& name : found) listed += " '" + name + "'";
            fail(what + " (creates nothing)", "the folder holds" + listed);
        }
        harness::clearTree(work_);
    }

    void fail(const std::string& what, const std::string& why) {
        ++failed_;
        std::printf("FAIL %s\n  %s\n", what.c_str(), why.c_str());
    }

    void* library_;
    std::string work_;
    int passed_ = 0;
    int failed_ = 0;
};

int run(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") {
        std::string error;
        if (harness::loadLibrary(argv[2], error) == nullptr) {
            std::printf("not loaded: %s\n", error.c_str());
            return 3;
        }
        std::printf("loaded\n");
        return 0;
    }
    if (argc != 4) {
        std::fputs("usage: jni_harness LIBRARY CASE_TABLE WORK_FOLDER | jni_harness --load LIBRARY\n", stderr);
        return 2;
    }
    // Everything given relative to where the harness starts is fixed first,
    // since each case then runs in the work folder.
    const std::vector<Case> cases = readTable(argv[2]);
    const std::string work = harness::absolute(argv[3]);
    std::string error;
    void* library = harness::loadLibrary(argv[1], error);
    if (library == nullptr) {
        std::printf("FAIL cannot load the library: %s\n", error.c_str());
        return 1;
    }
    harness::enterFolder(work);
    if (!harness::listTree(work).empty()) throw std::runtime_error("the work folder is not empty: " + work);

    Runner runner(library, work);
    for (const Case& c : cases)
        if (c.where.empty() || c.where == harness::platformWord()) runner.runCase(c);
    runner.runLongNames();
    return runner.report();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::printf("FAIL %s\n", e.what());
        return 1;
    }
}
