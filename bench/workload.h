// What the native benchmark measures on: a fresh folder in which the first k
// candidates of one search are taken, with the k+1 names that search tests
// worked out here, not by the library, so that the floor does not lean on the
// code it measures. Names are short and relative to that folder, the cheapest
// lookups there are, where the library's own work shows most.
//
// ScratchFolder and callExport are this benchmark's own until the tests'
// support layer offers them; then they go, and the support layer's are used.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace xelbench {

enum class Export { V5OutFileName, UpdateNameOfV5File };

/// Calls the export as the JVM would; `second` is read only by
/// updateNameOfV5File.
jstring callExport(Export e, JNIEnv* env, jstring first, jstring second);

/// A fresh folder of the system's temporary folder, removed with all it
/// holds when this goes away.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// The first k candidates of one search, taken in a folder of their own.
///   V5OutFileName:      STEM.CATPart -> STEM_CATPart.prt, STEM_CATPart-1.prt ...
///   UpdateNameOfV5File: in\STEM.prt, out -> out\STEM.CATProduct, out\STEM-1.CATProduct ...
///                       (the backslash is an ordinary byte here; the part holds
///                       one component instance, which the host's stand-in reads)
/// The stem must lie in the BMP, so that JNI's bytes are the file system's.
class Workload {
public:
    Workload(Export e, std::string_view stem, int k);

    /// Makes the workload's folder the current one; its names are relative.
    void enter() const;

    Export call() const { return call_; }
    int taken() const { return taken_; }
    /// What Java passes to the export.
    const std::string& input() const { return input_; }
    /// The output folder for updateNameOfV5File; empty for the other.
    const std::string& outDir() const { return outDir_; }
    /// The k+1 names the search tests, in order: the k taken ones, then the
    /// free one the call returns.
    const std::vector<std::string>& candidates() const { return candidates_; }
    const std::string& expected() const { return candidates_.back(); }

private:
    ScratchFolder folder_;
    Export call_;
    int taken_;
    std::string input_;
    std::string outDir_;
    std::vector<std::string> candidates_;
};

}  // namespace xelbench
