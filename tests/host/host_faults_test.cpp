// SPDX-License-Identifier: Apache-2.0
// The exports with a host whose answer the test sets (scripted_hostsvc, bound
// in place of the stand-in), and with operator new failing on purpose: what
// the library does when the host or the memory lets it down.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "allocations.h"
#include "fake_jvm.h"
#include "linked_exports.h"
#include "scratch_folder.h"
#include "scripted_host.h"

namespace {

std::optional<std::string> call(fakejvm::FakeJvm& jvm, const std::string& method, const std::string& first,
                                const std::string& second = "") {
    return jvm.bytesOf(testsupport::callExport(method, jvm.env(), jvm.newString(first), jvm.newString(second)));
}

// Only a successful listing with instances makes a product; the count a
// failing host leaves behind must not be read.
TEST(ScriptedHost, OnlyASuccessfulListingWithInstancesMakesAProduct) {
    struct Case {
        int status;
        int count;
        const char* want;
    };
    const Case cases[] = {
        {0, 7, "o\\p.CATProduct"},  // this host, and not the stand-in, is the one bound
        {0, 0, "o\\p.CATPart"},
        {1, 7, "o\\p.CATPart"},
        {-1, 7, "o\\p.CATPart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + ", count " + std::to_string(c.count));
        scripted_host_answer(c.status, c.count);
        fakejvm::FakeJvm jvm;
        EXPECT_EQ(call(jvm, "updateNameOfV5File", "w\\p.prt", "o"), c.want);
    }
    scripted_host_answer(0, 0);
}

// A host may report success and leave the count as it found it; the part
// then holds no instance anyone counted, so it is a part. What the count
// held before the call decides nothing: a stack left as it was may hold any
// number there, so only memcheck (host_faults_valgrind) tells for certain
// that none was read unset.
TEST(ScriptedHost, ASuccessThatWritesNoCountNamesAPart) {
    scripted_host_answer_leaving_count(0);
    fakejvm::FakeJvm jvm;
    EXPECT_EQ(call(jvm, "updateNameOfV5File", "w\\p.prt", "o"), "o\\p.CATPart");
    scripted_host_answer(0, 0);
}

// The host's services start as a C program does: the program's name as the
// one argument, and after it the null entry that marks the end of argv.
TEST(ScriptedHost, StartsTheHostWithOneArgumentAndTheClosingNull) {
    const int startsBefore = scripted_host_last_start().starts;
    fakejvm::FakeJvm jvm;
    call(jvm, "updateNameOfV5File", "w\\p.prt", "o");
    const scripted_host_start start = scripted_host_last_start();
    EXPECT_EQ(start.starts, startsBefore + 1);
    EXPECT_EQ(start.argc, 1);
    EXPECT_STREQ(start.argv0, "relayOut");
    EXPECT_TRUE(start.endsWithNull) << "argv[argc] is not null";
}

// What stood when the allocation failed: how often the host had been
// called, and whether a spelling the JVM made was still out.
struct AtFailure {
    int hostCalls = -1;
    bool spellingOut = false;
};
AtFailure atFailure;
const fakejvm::FakeJvm* watchedJvm = nullptr;
void noteFailure() {
    atFailure.hostCalls = scripted_host_calls();
    atFailure.spellingOut = watchedJvm->namesSpelled() > watchedJvm->spellingsReleased();
}

struct Scenario {
    const char* method;
    std::string first;
    std::string second;
    std::string want;
};

// Fails the 1st allocation of ours in the call, then the 2nd, and so on until
// a call makes all of them: each call must give the right name with nothing
// pending, or null with the library's OutOfMemoryError pending and nothing
// else; every string taken, every spelling and every local reference is
// given back exactly once; the host is not called after a failure. Names
// that fit the call's own storage reach no allocation at all, so these are
// longer than that. Says whether an allocation failed while the JVM's
// spelling of a name was out.
bool failEachAllocationInTurn(const Scenario& s, fakejvm::FileNames fileNames) {
    const fakejvm::JavaException outOfMemory{"java/lang/OutOfMemoryError",
                                             "libXelJNI ran out of memory naming an output file"};
    int failures = 0;
    bool failedWithSpellingOut = false;
    for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        fakejvm::FakeJvm jvm(fileNames);
        const jstring first = jvm.newString(s.first);
        const jstring second = jvm.newString(s.second);
        atFailure = AtFailure();
        watchedJvm = &jvm;
        testsupport::watchAllocations(n, noteFailure);
        const jstring result = testsupport::callExport(s.method, jvm.env(), first, second);
        testsupport::stopWatching();
        const std::optional<std::string> got = jvm.bytesOf(result);
        EXPECT_EQ(jvm.charsTaken(), jvm.charsReleased());
        EXPECT_EQ(jvm.namesSpelled(), jvm.spellingsReleased());
        EXPECT_EQ(jvm.referencesDeleted(), jvm.referencesMade() - (got ? 1 : 0));
        if (!testsupport::allocationFailed()) {
            EXPECT_EQ(got, s.want) << "no allocation failed, so the call must succeed";
            EXPECT_EQ(jvm.pendingException(), std::nullopt);
            EXPECT_GT(jvm.namesSpelled(), 0) << "the JVM was never asked to spell";
            break;
        }
        ++failures;
        failedWithSpellingOut = failedWithSpellingOut || atFailure.spellingOut;
        if (got) {
            EXPECT_EQ(*got, s.want) << "a wrong name, never an exception or the right one";
            EXPECT_EQ(jvm.pendingException(), std::nullopt);
        } else {
            EXPECT_EQ(jvm.pendingException(), outOfMemory);
        }
        EXPECT_EQ(scripted_host_calls(), atFailure.hostCalls) << "the host was called after the failure";
    }
    EXPECT_GT(failures, 0) << "no allocation was reached: the names fit the call's own storage";
    return failedWithSpellingOut;
}

// Names far past the call's own storage, and free: too long for a file
// system to hold. (A taken name must be one a file system holds, and such
// names mostly fit that storage and reach no allocation: the next test.)
// Each ends in a supplementary character (a surrogate pair, as JNI hands it
// over), which every JVM spells itself, so that the whole name goes to the
// JVM to spell and its spelling is copied. The call's storage takes memory
// in ever larger blocks, and only where one more is needed can an
// allocation fail; names of a few lengths place that need at each step of a
// call, the copy of a spelling among them.
TEST(FailingAllocations, ThrowOrGiveTheRightNameAndGiveEverythingBack) {
    scripted_host_answer(0, 3);
    for (const fakejvm::FileNames fileNames : {fakejvm::FileNames::kUtf8, fakejvm::FileNames::kLatin1}) {
        SCOPED_TRACE(fileNames == fakejvm::FileNames::kUtf8 ? "a UTF-8 JVM" : "a Latin-1 JVM");
        // The spelling is copied by the one existence test every export
        // shares; where in a call the storage needs its next block depends on
        // the C++ runtime's growth, so one export or another meets it there.
        bool failedWithSpellingOut = false;
        for (std::size_t length = 17000; length <= 45000; length += 2000) {
            const std::string huge = "d\\p" + std::string(length, 'n') + "\xED\xA0\xBD\xED\xB8\x80";
            const Scenario scenarios[] = {
                {"getOutFileName", huge + ".prt.1", "", huge + "_proe1.prt"},
                {"getV5OutFileName", huge + ".CATPart", "", huge + "_CATPart.prt"},
                {"updateNameOfV5File", huge + "\\p.prt", huge + "o", huge + "o\\p.CATProduct"},
            };
            for (std::size_t i = 0; i < std::size(scenarios); ++i) {
                SCOPED_TRACE(std::string(scenarios[i].method) + ", " + std::to_string(length) + " bytes");
                if (failEachAllocationInTurn(scenarios[i], fileNames)) failedWithSpellingOut = true;
            }
        }
        EXPECT_TRUE(failedWithSpellingOut) << "no allocation failed while the JVM's spelling was out";
    }
    scripted_host_answer(0, 0);
}

// The call's names of the usual lengths live on its own stack: no allocation
// of ours at all, whatever the search goes through, at odd lengths and even
// ones alike (storage handed out unaligned must not spill over). A count,
// not a time.
TEST(FailingAllocations, NamesOfTheUsualLengthsTakeNothingFromTheHeap) {
    const testsupport::ScratchFolder scratch(testsupport::ScratchFolder::Enter::kYes);
    scripted_host_answer(0, 0);
    for (const std::size_t length : {200, 201, 1500, 1501}) {
        // A name of `length` bytes in folders of 200, non-ASCII so that the
        // existence test spells it too.
        std::string stem = "parts";
        if (!std::filesystem::exists(scratch.path(stem))) scratch.mkdir(stem);
        while (length - stem.size() > 220) {
            stem += "/" + std::string(199, 'd');
            if (!std::filesystem::exists(scratch.path(stem))) scratch.mkdir(stem);
        }
        stem += "/pi\xC3\xA8"
                "ce-";
        stem += std::string(length - stem.size(), 'x');
        for (const char* taken : {"_proe7.prt", "_proe7_1.prt", "_CATPart.prt", ".CATPart", "-1.CATPart"})
            scratch.touch(stem + taken);
        const std::size_t lastSlash = stem.rfind('/');
        struct Case {
            const char* method;
            std::string first;
            std::string second;
        };
        const Case cases[] = {
            {"getOutFileName", stem + ".prt.7", ""},
            {"getV5OutFileName", stem + ".CATPart", ""},
            {"updateNameOfV5File", "w\\" + stem.substr(lastSlash + 1) + ".prt", stem.substr(0, lastSlash)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.method) + ", " + std::to_string(length) + " bytes");
            fakejvm::FakeJvm jvm;
            const jstring first = jvm.newString(c.first);
            const jstring second = jvm.newString(c.second);
            testsupport::watchAllocations(0);
            const jstring result = testsupport::callExport(c.method, jvm.env(), first, second);
            testsupport::stopWatching();
            EXPECT_TRUE(jvm.bytesOf(result).has_value());
            EXPECT_EQ(testsupport::allocationsSeen(), 0u);
        }
    }
}

}  // namespace
