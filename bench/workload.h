// The workloads every native benchmark shares: a fresh folder in which the
// first k candidate names of one export's search are already taken, and the
// list of the k+1 names that search will test, worked out here rather than
// by the library so that the floor does not lean on the code it measures.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "scratch_folder.h"

namespace xelbench {

enum class Export { OutFileName, V5OutFileName, UpdateNameOfV5File };

/// The shapes of path every workload comes in.
enum class Shape {
    Short,     // a folder or two and a short file name
    Long,      // a deep folder chain and a long file name, about 250 bytes
    NonAscii,  // accents and a character outside the BMP, in folder and file
};

const char* nameOf(Export e);
const char* nameOf(Shape s);

/// Calls the export as the JVM would; `second` is read only by
/// updateNameOfV5File.
jstring callExport(Export e, JNIEnv* env, jstring first, jstring second);

/// A folder holding the first k candidates of one search, removed again when
/// this goes away. Paths are absolute, with '/' inside the folder part (an
/// ordinary byte to the rules), so the rules only rewrite the file name.
/// For updateNameOfV5File the part is "in\STEM.prt" and the output folder
/// "out", so the candidates are files named "out\STEM..." beside the part;
/// the part holds one component instance, so they are V5 products.
class TakenNames {
public:
    TakenNames(Export e, Shape s, int k);
    TakenNames(const TakenNames&) = delete;
    TakenNames& operator=(const TakenNames&) = delete;

    /// What Java passes to the export, in modified UTF-8 as JNI delivers it.
    const std::string& input() const { return input_; }
    /// The output folder for updateNameOfV5File; empty for the others.
    const std::string& outDir() const { return outDir_; }
    /// The part path as the host library is handed it.
    const std::string& partPath() const { return input_; }
    /// What the name rule makes of the input, in modified UTF-8: the name
    /// the search starts from.
    const std::string& ruled() const { return ruled_; }
    /// The k+1 names the search tests, in order, as the file system spells
    /// them: the k taken ones, then the free one the call returns.
    const std::vector<std::string>& candidates() const { return candidates_; }
    /// The free name the call returns, in modified UTF-8.
    const std::string& expected() const { return expected_; }

private:
    testsupport::ScratchFolder scratch_;
    std::string input_;
    std::string outDir_;
    std::string ruled_;
    std::string expected_;
    std::vector<std::string> candidates_;
};

}  // namespace xelbench
