// SPDX-License-Identifier: Apache-2.0
// Plays the JVM for libXelJNI: loads the library by its full path, finds each
// native method by the name a JVM looks up, and calls it through a JNIEnv of
// our own that serves only the JNI functions the library may use. Runs every
// case of the shared case table that holds on this platform, each in an empty
// folder, and checks that the call returned the wanted name, created nothing,
// released every string it took, deleted every reference it made and left
// no exception pending.
//   jni_harness LIBRARY CASE_TABLE WORK_FOLDER   run the cases
//   jni_harness --load LIBRARY...                only load them, in turn, as a JVM's
//                                                System.load does: exit 0 if all load
#include <jni.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "call_export.h"
#include "case_table.h"
#include "fake_jvm.h"
#include "platform.h"

namespace {

using testsupport::Case;
using testsupport::Entry;

const std::string kClass = "Java_com_xel_runtime_XelJNIRunTime_";

std::optional<std::string> mapped(const std::optional<std::string>& name) {
    return name ? std::optional<std::string>(harness::mapDrive(*name)) : std::nullopt;
}

// Names of 65,536 bytes would bury the report.
std::string shown(const std::optional<std::string>& name) {
    if (!name) return "<null>";
    if (name->size() <= 200) return "'" + *name + "'";
    return "'" + name->substr(0, 200) + "...' (" + std::to_string(name->size()) + " bytes)";
}

// The exports as a JVM binds them: by name, and on 32-bit Windows by the
// stdcall-decorated name first.
testsupport::Exports bind(void* library) {
    const auto find = [&](const char* method, int references) {
        void* entry = harness::findNativeMethod(library, kClass + method, references);
        if (entry == nullptr) throw std::runtime_error(std::string("no export for ") + method);
        return entry;
    };
    return {reinterpret_cast<testsupport::OneString>(find("getOutFileName", 3)),
            reinterpret_cast<testsupport::OneString>(find("getV5OutFileName", 3)),
            reinterpret_cast<testsupport::TwoStrings>(find("updateNameOfV5File", 4))};
}

class Runner {
public:
    Runner(const testsupport::Exports& exports, std::string work) : exports_(exports), work_(std::move(work)) {}

    void runCase(const Case& c) {
        const std::string what = c.method + ": " + c.what + " (line " + std::to_string(c.line) + ")";
        std::set<std::string> made;
        for (const Entry& e : c.before) {
            const std::string name = harness::mapDrive(e.name);
            switch (e.kind) {
                case Entry::Kind::kFile: harness::makeFile(name); break;
                case Entry::Kind::kFolder: harness::makeFolder(name); break;
                case Entry::Kind::kLink: harness::makeLink(name, e.target); break;
            }
            made.insert(harness::listedName(name));
        }
        if (c.instances) {
            // The stand-in host library counts the lines that begin "instance ".
            std::string part;
            for (int i = 0; i < *c.instances; ++i) part += "instance component" + std::to_string(i) + "\n";
            harness::makeFile(harness::mapDrive(c.arg1.value()), part);
            made.insert(harness::listedName(harness::mapDrive(*c.arg1)));
        }
        check(what, call(what, c.method, mapped(c.arg1), mapped(c.arg2)), mapped(c.want));
        checkTree(what, made);
    }

    int report() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        return failed_ == 0 ? 0 : 1;
    }

private:
    std::optional<std::string> call(const std::string& what, const std::string& method,
                                    const std::optional<std::string>& arg1, const std::optional<std::string>& arg2) {
        fakejvm::FakeJvm jvm;
        const jstring result = testsupport::callExport(exports_, method, jvm.env(), jvm.string(arg1), jvm.string(arg2));
        if (jvm.charsTaken() != jvm.charsReleased()) fail(what, "a string's characters were not released");
        // Every reference the library made is deleted, but the result's.
        if (jvm.referencesDeleted() != jvm.referencesMade() - (result != nullptr ? 1 : 0))
            fail(what, "a local reference the library made was not deleted");
        if (jvm.namesSpelled() != jvm.spellingsReleased()) fail(what, "a file name's spelling was not released");
        if (const auto& pending = jvm.pendingException())
            fail(what, "left " + pending->className + " pending: " + pending->message);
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
            for (const std::string& name : found) listed += " " + shown(name);
            fail(what + " (creates nothing)", "the folder holds" + listed);
        }
        harness::clearTree(work_);
    }

    void fail(const std::string& what, const std::string& why) {
        ++failed_;
        std::printf("FAIL %s\n  %s\n", what.c_str(), why.c_str());
    }

    testsupport::Exports exports_;
    std::string work_;
    int passed_ = 0;
    int failed_ = 0;
};

int run(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--load") {
        for (int i = 2; i < argc; ++i) {
            std::string error;
            if (harness::loadLibrary(argv[i], error) == nullptr) {
                std::printf("not loaded: %s\n", error.c_str());
                return 3;
            }
        }
        std::printf("loaded\n");
        return 0;
    }
    if (argc != 4) {
        std::fputs("usage: jni_harness LIBRARY CASE_TABLE WORK_FOLDER | jni_harness --load LIBRARY...\n", stderr);
        return 2;
    }
    // Everything given relative to where the harness starts is fixed first,
    // since each case then runs in the work folder.
    const std::vector<Case> cases = testsupport::readCaseTable(argv[2]);
    const std::string work = harness::absolute(argv[3]);
    std::string error;
    void* library = harness::loadLibrary(argv[1], error);
    if (library == nullptr) {
        std::printf("FAIL cannot load the library: %s\n", error.c_str());
        return 1;
    }
    harness::enterFolder(work);
    if (!harness::listTree(work).empty()) throw std::runtime_error("the work folder is not empty: " + work);

    Runner runner(bind(library), work);
    for (const Case& c : cases)
        if (c.where.empty() || c.where == harness::platformWord()) runner.runCase(c);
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
