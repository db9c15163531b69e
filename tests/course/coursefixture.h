// SPDX-License-Identifier: GPL-3.0-or-later
// A complete, valid course source written into a fresh temporary folder,
// which a test may then damage in one place.
#pragma once

#include "exercise/trainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

class CourseSourceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-course-" + std::string(test->name()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        for (const TTrainerTopic& topic : TrainerTopics) WriteTopic(topic.Number, topic.Length);
        WriteTest();
        Put("hint.txt", "Здравствуйте!\r\n«Тренажёр» — решайте уравнения.\r\n");
    }

    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A fresh, valid source again.
    void Reset() {
        TearDown();
        SetUp();
    }

    // sin x = 0 with the right series first and three that fail.
    static std::string Item(const std::string& header) {
        return header + "\nequation: sin(x) = 0\n1) x = pi*n\n2) x = 2*pi*n   # a comment\n3) x = pi/2 + pi*n\n"
                        "4) none\nright: 1\n";
    }

    void WriteTopic(int topic, int questions) {
        std::string text = "# one topic of the trainer\ntopic " + std::to_string(topic) + "\n";
        for (int q = 1; q <= questions; ++q) {
            text += "question " + std::to_string(q) + "\n";
            for (int v = 1; v <= 4; ++v) text += Item("  variant " + std::to_string(v));
        }
        Put("topic" + std::to_string(topic) + ".txt", text);
    }

    void WriteTest() {
        std::string text;
        for (int w = 1; w <= 5; ++w) {
            text += "variant " + std::to_string(w) + "\n";
            for (int t = 1; t <= 5; ++t) text += Item("task " + std::to_string(t));
        }
        Put("test.txt", text);
    }

    void Put(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    std::string Get(const std::string& name) const {
        std::ifstream file(folder_ / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Where text stands in a file: found after each of the anchors in turn
    // ("question 2", "variant 3", "right:"); npos when any is missing.
    size_t Find(const std::string& text, const std::vector<std::string>& path) const {
        size_t at = 0;
        for (const std::string& part : path) {
            at = text.find(part, at);
            if (at == std::string::npos) return at;
        }
        return at;
    }

    // Replaces from, found after the anchors, with to.
    void Edit(const std::string& name, const std::vector<std::string>& anchors, const std::string& from,
              const std::string& to) {
        std::string text = Get(name);
        size_t at = Find(text, anchors);
        if (at != std::string::npos) at = text.find(from, at);
        ASSERT_NE(at, std::string::npos) << name << ": " << from;
        text.replace(at, from.size(), to);
        Put(name, text);
    }

    // The line (from 1) of the last of the texts, each found after the one before.
    int LineOf(const std::string& name, const std::vector<std::string>& path) const {
        const std::string text = Get(name);
        const size_t at = Find(text, path);
        if (at == std::string::npos) {
            ADD_FAILURE() << name << " lacks what a test looks for";
            return 0;
        }
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};
