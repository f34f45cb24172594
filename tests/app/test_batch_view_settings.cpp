// How the batch tool's pictures draw the graphs: settings.ini of the data directory, with the
// command line's switches over it.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/batch_options.h"
#include "app/batch_outputs.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::temp_directory;
using test::write_file;

// What the options give, and what was written on the error stream meanwhile.
struct chosen {
    view_options views;
    std::string said;
};

chosen choose(const std::string& data_dir, std::optional<bool> log_frequency, std::optional<bool> classic_views) {
    batch_options o;
    o.data_dir = data_dir;
    o.log_frequency = log_frequency;
    o.classic_views = classic_views;
    std::FILE* err = std::tmpfile();
    chosen c{batch_view_options(o, batch_streams{stdout, err, false}), {}};
    std::rewind(err);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, err) != nullptr) c.said += buffer;
    std::fclose(err);
    return c;
}

// The four switches reach their fields; none given leaves both to settings.ini.
TEST(batch_view_settings, switches_are_parsed) {
    batch_options o;
    std::string error;
    ASSERT_TRUE(
        parse_batch_options({"--view", "303", "--output", "s.png", "--no-log-frequency", "--classic-views"}, o, error))
        << error;
    EXPECT_EQ(o.log_frequency, false);
    EXPECT_EQ(o.classic_views, true);
    batch_options none;
    ASSERT_TRUE(parse_batch_options({"--view", "303", "--output", "s.png"}, none, error)) << error;
    EXPECT_FALSE(none.log_frequency.has_value());
    EXPECT_FALSE(none.classic_views.has_value());
}

struct override_case {
    const char* name;
    const char* file;  // nullptr: no settings.ini
    std::optional<bool> log_frequency;
    std::optional<bool> classic_views;
    view_options expected;
};

// The file decides what the command line leaves open, and a switch given beats the file either
// way; no file means both off, silently.
TEST(batch_view_settings, switches_override_the_file) {
    const override_case cases[] = {
        {"no file", nullptr, std::nullopt, std::nullopt, {false, false}},
        {"no file, switches", nullptr, true, true, {true, true}},
        {"file alone", "log_frequency=1\nclassic_views=1\n", std::nullopt, std::nullopt, {true, true}},
        {"switches turn off", "log_frequency=1\nclassic_views=1\n", false, false, {false, false}},
        {"one of each", "classic_views=1\n", true, std::nullopt, {true, true}},
    };
    for (const override_case& c : cases) {
        temp_directory dir;
        if (c.file != nullptr) write_file(dir.file("settings.ini"), c.file);
        const chosen got = choose(dir.app_directory(), c.log_frequency, c.classic_views);
        EXPECT_EQ(got.views, c.expected) << c.name;
        EXPECT_EQ(got.said, "") << c.name;
    }
}

// A bad line is told once on stderr, naming the file, and the good lines are still used.
TEST(batch_view_settings, bad_line_is_told_and_passed_over) {
    temp_directory dir;
    const std::string path = dir.file("settings.ini");
    write_file(path, "classic_views=maybe\nlog_frequency=1\n");
    const chosen got = choose(dir.app_directory(), std::nullopt, std::nullopt);
    EXPECT_EQ(got.views, (view_options{true, false}));
    EXPECT_EQ(got.said,
              "tessaly-batch: " + path + ": line 1: classic_views must be 0 or 1. Those lines were ignored.\n");
}

}  // namespace
}  // namespace tessaly
