// SPDX-License-Identifier: Apache-2.0
// A fresh folder per test, removed after, for every test that touches a real
// file system.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "disk.h"
#include "naming.h"
#include "scratch_folder.h"

// True when the existence test finds something under `name`: the search
// asks about the name itself first, and keeps it only when nothing is there.
inline bool nameExists(std::string_view name) {
    xel::NameString candidate(name);
    xel::findFreeNameOnDisk(candidate, xel::kPrt, xel::kHyphen);
    return candidate != name;
}

class OnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<testsupport::ScratchFolder>();
        folder_ = scratch_->folder();
    }
    void TearDown() override { scratch_.reset(); }

    // Names are handed to the library as bytes; the folder prefix holds no
    // '.' or backslash of its own making, so the rules only ever see the file
    // name part.
    std::string path(const std::string& fileName) const { return scratch_->path(fileName); }
    void touch(const std::string& fileName) const { scratch_->touch(fileName); }

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::filesystem::path folder_;
};
