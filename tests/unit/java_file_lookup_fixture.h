// SPDX-License-Identifier: Apache-2.0
// A fresh folder per test, removed after, for every test that touches a real
// file system, and the existence test as a call makes it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fake_jvm.h"
#include "java_file_lookup.h"
#include "naming.h"
#include "scratch_folder.h"

class JavaFileLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // The first name past ASCII in a process has the JVM show, once,
        // whether it spells in UTF-8; asked here, so that each test counts
        // only the spellings of its own names.
        static const bool kAsked = [] {
            fakejvm::FakeJvm jvm;
            return xel::JavaFileLookup(jvm.env(), {})("\xC3\xA9");
        }();
        (void)kAsked;
        scratch_ = std::make_unique<testsupport::ScratchFolder>();
        folder_ = scratch_->folder();
    }
    void TearDown() override { scratch_.reset(); }

    // Names are handed to the library as bytes; the folder prefix holds no
    // '.' or backslash of its own making, so the rules only ever see the file
    // name part.
    std::string path(const std::string& fileName) const { return scratch_->path(fileName); }
    void touch(const std::string& fileName) const { scratch_->touch(fileName); }

    /// What the existence test finds under the Java string `name`.
    bool nameExists(std::string_view name) { return xel::JavaFileLookup(jvm_.env(), {})(name); }

    /// findFreeName with the existence test a call makes.
    bool findFreeName(xel::NameString& name, xel::OutputKind kind, xel::SuffixStyle style) {
        return xel::findFreeName(name, kind, style, xel::JavaFileLookup(jvm_.env(), {}));
    }

    fakejvm::FakeJvm jvm_;
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::filesystem::path folder_;
};
