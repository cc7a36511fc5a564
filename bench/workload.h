// SPDX-License-Identifier: Apache-2.0
// What the benchmarks measure on: getV5OutFileName of STEM.CATPart in a fresh
// folder in which the first k candidates are taken (STEM_CATPart.prt,
// STEM_CATPart-1.prt ...), and the floor that call stands on. The names are
// worked out here, not by the library, so that the floor does not lean on the
// code it measures; they are short and relative to that folder, the cheapest
// lookups there are, where the library's own work shows most.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.h"

namespace xelbench {

class Workload {
public:
    /// `stem` is the Java string's, in the BMP so that its modified UTF-8 is
    /// its UTF-8; `stemOnDisk` is how the JVM spells it as a file name.
    Workload(std::string_view stem, std::string_view stemOnDisk, int k);

    /// Makes the workload's folder the current one; its names are relative.
    void enter() const;

    /// What Java passes to the export.
    const std::string& input() const { return input_; }
    /// The k+1 names the search tests, as the file system knows them, in
    /// order; the last is the free one.
    const std::vector<const char*>& names() const { return names_; }
    /// The name the call returns.
    const std::string& expected() const { return expected_; }

private:
    testsupport::ScratchFolder scratch_;
    std::string input_;
    std::string expected_;
    std::vector<std::string> candidates_;
    std::vector<const char*> names_;
};

/// The floor: what any getV5OutFileName must do, with nothing between: take
/// the string, lstat each of the names, release the string and give the last
/// name back, through the same JNIEnv.
jstring floor(JNIEnv* env, jstring input, const std::vector<const char*>& names);

}  // namespace xelbench
