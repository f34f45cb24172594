// Every recorded drawing call as one line of text, for comparing a view's classic drawing with
// the calls recorded from the views as they drew before the graphs carried levels and labels.
// The golden files live in tests/data; setting TESSALY_PRINT_GOLDEN prints the calls drawn now
// instead of comparing, to record a golden file afresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "support/recording_canvas.h"

namespace tessaly::test {

inline std::string calls_text(const recording_canvas& r) {
    std::ostringstream out;
    for (const canvas_call& c : r.calls()) {
        out << static_cast<int>(c.op) << ' ' << c.x << ' ' << c.y << ' ' << c.from_x << ' ' << c.from_y << " r"
            << c.rect.left << ',' << c.rect.top << ',' << c.rect.right << ',' << c.rect.bottom << " p"
            << static_cast<int>(c.pen_value.style) << ',' << c.pen_value.colour_value << " b"
            << c.brush_value.colour_value << " f" << c.font.height << ',' << c.font.width << ',' << c.font.escapement
            << ',' << c.font.weight << ',' << static_cast<int>(c.font.underline) << ',' << c.font.face_name << " c"
            << c.text_colour << " a" << static_cast<int>(c.align_v) << ',' << static_cast<int>(c.align_h);
        if (!c.xs.empty()) {
            out << " pts";
            for (std::size_t i = 0; i < c.xs.size(); ++i) out << ' ' << c.xs[i] << ',' << c.ys[i];
        }
        out << " t[" << c.text << "]\n";
    }
    return out.str();
}

// A golden file of tests/data, read whole; a missing or oversized one reads as empty.
inline std::string golden_text(const std::string& name) {
    constexpr std::uintmax_t most_golden_bytes = 16u << 20;
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > most_golden_bytes)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One case of a golden file: a line "== name" followed by its calls.
inline std::string golden_case(const std::string& file, const std::string& name) {
    const std::string text = golden_text(file);
    const std::string head = "== " + name + "\n";
    const std::size_t start = text.find(head);
    if (start == std::string::npos) return {};
    const std::size_t body = start + head.size();
    const std::size_t end = text.find("\n== ", body);
    return text.substr(body, end == std::string::npos ? std::string::npos : end + 1 - body);
}

// Compares what was drawn with the golden case, or prints it when recording afresh.
inline void expect_golden_calls(const recording_canvas& r, const std::string& file, const std::string& name) {
    const std::string drawn = calls_text(r);
    if (std::getenv("TESSALY_PRINT_GOLDEN") != nullptr) {
        std::cout << "== " << name << "\n" << drawn;
        return;
    }
    const std::string golden = golden_case(file, name);
    ASSERT_FALSE(golden.empty()) << file << ": no case " << name;
    EXPECT_EQ(drawn, golden) << name;
}

}  // namespace tessaly::test
