// What the native benchmark measures on: a fresh folder in which the first k
// candidates of one search are taken, with the k+1 names that search tests
// worked out here, not by the library, so that the floor does not lean on the
// code it measures. Names are short and relative to that folder, the cheapest
// lookups there are, where the library's own work shows most.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.h"

namespace xelbench {

enum class Export { V5OutFileName, UpdateNameOfV5File };

/// The first k candidates of one search, taken in a folder of their own.
///   V5OutFileName:      STEM.CATPart -> STEM_CATPart.prt, STEM_CATPart-1.prt ...
///   UpdateNameOfV5File: in\STEM.prt, out -> out\STEM.CATProduct, out\STEM-1.CATProduct ...
///                       (the backslash is an ordinary byte here; the part holds
///                       one component instance)
/// The stem must lie in the BMP, so that JNI's bytes are the file system's.
class Workload {
public:
    Workload(Export e, std::string_view stem, int k);

    /// Makes the workload's folder the current one; its names are relative.
    void enter() const;

    /// The export, called as the JVM calls it; `outDir` goes to
    /// updateNameOfV5File only.
    jstring call(JNIEnv* env, jstring input, jstring outDir) const;

    /// What Java passes to the export.
    const std::string& input() const { return input_; }
    /// The output folder for updateNameOfV5File; empty for the other.
    const std::string& outDir() const { return outDir_; }
    /// The k+1 names the search tests, in order: the k taken ones, then the
    /// free one the call returns.
    const std::vector<std::string>& candidates() const { return candidates_; }
    const std::string& expected() const { return candidates_.back(); }

private:
    testsupport::ScratchFolder scratch_;
    Export export_;
    std::string input_;
    std::string outDir_;
    std::vector<std::string> candidates_;
};

}  // namespace xelbench
