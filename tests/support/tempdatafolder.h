// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh working directory per test, so every test sees only the data folder
// it builds itself, and the program-wide exercise state reset to its start.
#pragma once

#include "exercise/testrun.h"
#include "exercise/trainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TempDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("velmora-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(std::random_device{}()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::current_path(root_);
        TrainerSeries = {};
        TestRun = {};
    }

    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

    // Writes bytes to a path given with forward slashes, making its folders.
    static void Put(const std::string& path, const std::string& bytes) {
        const std::filesystem::path file(path);
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

// Runs statement and gives the IoError it throws (fails the test if none).
#define EXPECT_IO_ERROR(statement, code, message)                 \
    do {                                                          \
        try {                                                     \
            statement;                                            \
            ADD_FAILURE() << "no IoError from " #statement;       \
        } catch (const IoError& error) {                          \
            EXPECT_EQ(error.Code, code);                          \
            EXPECT_EQ(error.Message, message);                    \
        }                                                         \
    } while (0)
