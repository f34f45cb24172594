#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "display/settings_file.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::read_file;
using test::temp_directory;
using test::write_file;

struct decode_case {
    const char* name;
    const char* text;
    bool log_frequency;
    bool classic_views;
    std::size_t bad_lines;
};

const decode_case decode_cases[] = {
    {"empty", "", false, false, 0},
    {"both on", "log_frequency=1\nclassic_views=1\n", true, true, 0},
    {"spaces, CR LF, byte order mark", "\xEF\xBB\xBF log_frequency = 1 \r\nclassic_views=0\r\n", true, false, 0},
    {"no final line end", "classic_views=1", false, true, 0},
    {"a later line overrides", "log_frequency=1\nlog_frequency=0\n", false, false, 0},
    {"comments and unknown keys", "# mine\n; also\nseats=4\n\nlog_frequency=1\n", true, false, 0},
    {"value out of range", "log_frequency=2\nclassic_views=1\n", false, true, 1},
    {"no equals sign", "log_frequency\nclassic_views=1\n", false, true, 1},
    {"not UTF-8", "log_frequency=1\n\xFF\xFE=1\n", true, false, 1},
    {"empty key", "=1\n", false, false, 1},
    {"value with words", "classic_views=yes\nlog_frequency=on\n", false, false, 2},
};

// Each text gives the settings its usable lines say and reports exactly its bad lines.
TEST(settings_file, decode_table) {
    for (const decode_case& c : decode_cases) {
        const settings_text t = decode_settings(c.text);
        EXPECT_EQ(t.settings.log_frequency, c.log_frequency) << c.name;
        EXPECT_EQ(t.settings.classic_views, c.classic_views) << c.name;
        EXPECT_EQ(t.bad_lines.size(), c.bad_lines) << c.name;
    }
}

// searches_in_parallel takes a whole number from 1 to 256; anything else is reported and
// leaves the default of one search at a time.
TEST(settings_file, searches_in_parallel_is_a_whole_number_in_range) {
    const struct {
        const char* text;
        int32_t value;
        std::size_t bad_lines;
    } cases[] = {
        {"searches_in_parallel=8\n", 8, 0},   {"searches_in_parallel = 256\n", 256, 0},
        {"searches_in_parallel=1\n", 1, 0},   {"searches_in_parallel=0\n", 1, 1},
        {"searches_in_parallel=257\n", 1, 1}, {"searches_in_parallel=-2\n", 1, 1},
        {"searches_in_parallel=all\n", 1, 1}, {"searches_in_parallel=99999999999\n", 1, 1},
        {"searches_in_parallel=4x\n", 1, 1},  {"", 1, 0},
    };
    for (const auto& c : cases) {
        const settings_text t = decode_settings(c.text);
        EXPECT_EQ(t.settings.searches_in_parallel, c.value) << c.text;
        EXPECT_EQ(t.bad_lines.size(), c.bad_lines) << c.text;
    }
    EXPECT_EQ(decode_settings("searches_in_parallel=0\n").bad_lines[0],
              "line 1: searches_in_parallel must be a whole number from 1 to 256");
}

// The number is written where it stood, or at the end once it is not 1; a file that never
// held it gains no line while it is 1.
TEST(settings_file, searches_in_parallel_is_written_once_it_matters) {
    program_settings s = decode_settings("log_frequency=1\nclassic_views=0\n").settings;
    EXPECT_EQ(encode_settings(s), "log_frequency=1\nclassic_views=0\n");
    s.searches_in_parallel = 6;
    EXPECT_EQ(encode_settings(s), "log_frequency=1\nclassic_views=0\nsearches_in_parallel=6\n");
    program_settings back = decode_settings(encode_settings(s)).settings;
    EXPECT_EQ(back.searches_in_parallel, 6);
    back.searches_in_parallel = 1;
    EXPECT_EQ(encode_settings(back), "log_frequency=1\nclassic_views=0\nsearches_in_parallel=1\n");
}

// The Sensitivity print choice reads as a switch, is added at the end only once it is on, and
// stays where it stood when turned off again.
TEST(settings_file, print_sensitivity_is_written_once_it_is_on) {
    EXPECT_FALSE(decode_settings("").settings.print_sensitivity);
    EXPECT_TRUE(decode_settings("print_sensitivity=1\n").settings.print_sensitivity);
    EXPECT_EQ(decode_settings("print_sensitivity=2\n").bad_lines,
              std::vector<std::string>{"line 1: print_sensitivity must be 0 or 1"});
    program_settings s = decode_settings("log_frequency=1\nclassic_views=0\n").settings;
    EXPECT_EQ(encode_settings(s), "log_frequency=1\nclassic_views=0\n");
    s.print_sensitivity = true;
    EXPECT_EQ(encode_settings(s), "log_frequency=1\nclassic_views=0\nprint_sensitivity=1\n");
    program_settings back = decode_settings(encode_settings(s)).settings;
    EXPECT_TRUE(back.print_sensitivity);
    back.print_sensitivity = false;
    EXPECT_EQ(encode_settings(back), "log_frequency=1\nclassic_views=0\nprint_sensitivity=0\n");
}

// A bad line is reported with its number and the reason.
TEST(settings_file, bad_line_says_where_and_why) {
    const settings_text t = decode_settings("# first\nclassic_views=7\n");
    ASSERT_EQ(t.bad_lines.size(), 1u);
    EXPECT_EQ(t.bad_lines[0], "line 2: classic_views must be 0 or 1");
}

// Rewriting keeps unknown lines and comments in their order, puts the known keys' new values
// where they stood and adds a missing key at the end.
TEST(settings_file, rewrite_keeps_unknown_lines_in_order) {
    program_settings s = decode_settings("# kept\nseats=4\nlog_frequency=0\nthreads=all\n").settings;
    s.log_frequency = true;
    s.classic_views = true;
    EXPECT_EQ(encode_settings(s), "# kept\nseats=4\nlog_frequency=1\nthreads=all\nclassic_views=1\n");
}

// The defaults written to no file give both keys, off, and read back as the defaults.
TEST(settings_file, defaults_round_trip) {
    const std::string text = encode_settings(program_settings{});
    EXPECT_EQ(text, "log_frequency=0\nclassic_views=0\n");
    const settings_text back = decode_settings(text);
    EXPECT_TRUE(back.bad_lines.empty());
    EXPECT_EQ(encode_settings(back.settings), text);
}

// A line that is not UTF-8 is not written back, so the file stays UTF-8 text; a bad value of
// a known key is replaced by the value in use.
TEST(settings_file, rewrite_drops_what_is_not_text_and_mends_bad_values) {
    const program_settings s = decode_settings("\xC3(\nclassic_views=9\n").settings;
    EXPECT_EQ(encode_settings(s), "classic_views=0\nlog_frequency=0\n");
}

// No file means the defaults and nothing to tell.
TEST(settings_file, missing_file_is_the_defaults) {
    temp_directory dir;
    const settings_read r = read_settings_file(dir.file("settings.ini"));
    EXPECT_TRUE(r.problem.empty());
    EXPECT_EQ(r.settings, program_settings{});
}

// A folder where the file belongs is refused with a sentence naming it; the defaults hold.
TEST(settings_file, folder_is_refused) {
    temp_directory dir;
    const std::string path = dir.file("settings.ini");
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    const settings_read r = read_settings_file(path);
    EXPECT_NE(r.problem.find(path), std::string::npos) << r.problem;
    EXPECT_EQ(r.settings, program_settings{});
}

// A file with bad lines is used for its good lines, with one sentence naming the file.
TEST(settings_file, bad_lines_give_one_problem_naming_the_file) {
    temp_directory dir;
    const std::string path = dir.file("settings.ini");
    write_file(path, "log_frequency=1\nnonsense\nclassic_views=3\n");
    const settings_read r = read_settings_file(path);
    EXPECT_TRUE(r.settings.log_frequency);
    EXPECT_EQ(r.problem,
              path + ": line 2: it is not key=value; line 3: classic_views must be 0 or 1. Those lines were ignored.");
}

// A file longer than the cap is read only up to the cap, without the line the cap cuts, and
// says so.
TEST(settings_file, oversized_file_is_capped) {
    temp_directory dir;
    const std::string path = dir.file("settings.ini");
    std::string text = "classic_views=1\n";
    while (text.size() < settings_read_cap + 100) text += "# padding padding padding\n";
    text += "log_frequency=1\n";
    write_file(path, text);
    const settings_read r = read_settings_file(path);
    EXPECT_TRUE(r.settings.classic_views);
    EXPECT_FALSE(r.settings.log_frequency);
    EXPECT_NE(r.problem.find("more than 65536 bytes"), std::string::npos) << r.problem;
    ASSERT_FALSE(r.settings.lines.empty());
    EXPECT_EQ(r.settings.lines.back(), "# padding padding padding");
}

// Writing and reading the file again gives the same settings and lines.
TEST(settings_file, written_file_reads_back) {
    temp_directory dir;
    const std::string path = dir.file("settings.ini");
    program_settings s = decode_settings("seats=4\n").settings;
    s.classic_views = true;
    ASSERT_TRUE(write_settings_file(path, s));
    EXPECT_EQ(read_file(path), "seats=4\nlog_frequency=0\nclassic_views=1\n");
    const settings_read r = read_settings_file(path);
    EXPECT_TRUE(r.problem.empty());
    EXPECT_TRUE(r.settings.classic_views);
    EXPECT_EQ(r.settings.lines, (std::vector<std::string>{"seats=4", "log_frequency=0", "classic_views=1"}));
}

}  // namespace
}  // namespace tessaly
