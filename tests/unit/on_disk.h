// A fresh folder per test, removed after, for every test that touches a real
// file system.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class OnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() / ("xel-test-" + std::to_string(seed()));
        std::filesystem::create_directory(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Names are handed to the library as bytes; the folder prefix holds no
    // '.' or backslash of its own making, so the rules only ever see the file
    // name part.
    std::string path(const std::string& fileName) const { return folder_.string() + "/" + fileName; }
    void touch(const std::string& fileName) const { std::ofstream(path(fileName)).put('x'); }

    std::filesystem::path folder_;
};
