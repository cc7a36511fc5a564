// SPDX-License-Identifier: Apache-2.0
// A folder of its own for one test or one run, made so that it cannot be one
// that already exists (mkdtemp, or its Windows equivalent), and removed with
// everything in it when the ScratchFolder goes away. Entered, it is the
// current folder while it lives, so that names relative to it work.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class ScratchFolder {
public:
    enum class Enter { kNo, kYes };

    explicit ScratchFolder(Enter enter = Enter::kNo);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    /// The folder, then '/', then `name`'s bytes: the rules see only what
    /// follows, since the folder's own name holds no '.' or backslash.
    std::string path(const std::string& name) const;

    // Each helper takes a name relative to the folder, as UTF-8 bytes, and
    // makes the folders above it first. Failures throw.

    /// A file holding one byte.
    void touch(const std::string& name) const;
    void mkdir(const std::string& name) const;
    /// A symbolic link holding `target` exactly as given, which may dangle.
    void link(const std::string& name, const std::string& target) const;
    /// A part file holding `instances` lines that the stand-in host library
    /// counts as component instances.
    void writePart(const std::string& name, int instances) const;

    /// Removes everything in the folder, keeping the folder.
    void clear() const;

private:
    std::filesystem::path resolve(const std::string& name) const;

    std::filesystem::path folder_;
    std::filesystem::path previous_;
    bool entered_ = false;
};

}  // namespace testsupport
