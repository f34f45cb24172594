// The start-up file, the free-format reading behind it, the built-in defaults and the
// default configuration.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "config/configuration.h"
#include "config/file_reader.h"
#include "config/free_format_reader.h"
#include "config/startup_data.h"
#include "named_case.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::PrintTo;

using test::temp_directory;
using test::write_file;

// Values a reader yields must be these.
struct expected_startup {
    int32_t image_order;
    float absorption[3][2];
    int32_t width_short;
    int32_t width_long;
};

const expected_startup standard_values = {10, {{0.1f, 0.2f}, {0.15f, 0.25f}, {0.3f, 0.05f}}, 3, 5};

void expect_constants(const acoustic_constants& c, const expected_startup& e) {
    EXPECT_EQ(c.time_based_image_order, e.image_order);
    for (int axis = 0; axis < 3; ++axis)
        for (int wall = 0; wall < 2; ++wall)
            EXPECT_FLOAT_EQ(c.wall_absorption[axis][wall], e.absorption[axis][wall]) << axis << wall;
    EXPECT_EQ(c.smoothing_width_short, e.width_short);
    EXPECT_EQ(c.smoothing_width_long, e.width_long);
}

struct readable_case {
    const char* name;
    const char* text;
};

const readable_case readable_cases[] = {
    {"commas", "comment\ncomment\n10\ncomment\n0.1,0.2\n0.15,0.25\n0.3,0.05\ncomment\n3,5\n"},
    {"blanks", "comment\ncomment\n10\ncomment\n0.1 0.2\n0.15 0.25\n0.3 0.05\ncomment\n3 5\n"},
    {"mixed_and_padded", "c\nc\n  10  \nc\n 0.1 , 0.2\n\t0.15,\t0.25\n0.3,   0.05   \nc\n3 , 5"},
    {"numbers_in_comments", "99 1 2\n7, 8, 9\n10\n0.9 0.9\n0.1,0.2\n0.15,0.25\n0.3,0.05\n42\n3,5\n"},
    {"text_after_last_value",
     "c\nc\n10 image order\nc\n0.1, 0.2 front and rear\n0.15, 0.25, 0.9\n0.3 0.05 floor\nc\n3 5 widths 7\n"},
    {"windows_line_ends", "c\r\nc\r\n10\r\nc\r\n0.1,0.2\r\n0.15,0.25\r\n0.3,0.05\r\nc\r\n3,5\r\n"},
    {"signs_and_exponents", "c\nc\n+10\nc\n1e-1,+0.2\n0.15,2.5E-1\n.3,0.05\nc\n3,+5\n"},
    {"trailing_lines_ignored", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\nmore\n1 2 3\n"},
    // A line short of values is continued on the next one, which the read then uses up.
    {"continued_lines", "c\nc\n\n10\nc\n0.1\n0.2\n0.15,0.25\n0.3,\n0.05\nc\n3\n\n5\n"},
};

class readable_startup_table : public testing::TestWithParam<readable_case> {};

// Each way of writing the same values reads the same constants and sets the frequency range.
TEST_P(readable_startup_table, reads_values) {
    temp_directory dir;
    const std::string path = dir.file("ls_room.ini");
    write_file(path, GetParam().text);
    acoustic_constants constants{};
    run_settings settings{};
    ASSERT_EQ(read_startup_file(path, constants, settings), 1);
    expect_constants(constants, standard_values);
    EXPECT_EQ(settings.frequency_low, 20.0f);
    EXPECT_EQ(settings.frequency_high, 300.0f);
}

INSTANTIATE_TEST_SUITE_P(cases, readable_startup_table, testing::ValuesIn(readable_cases),
                         [](const auto& row) { return std::string(row.param.name); });

const readable_case unreadable_cases[] = {
    {"empty", ""},
    {"comments_only", "c\nc\n"},
    {"eight_lines", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n"},
    {"last_value_missing", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3\n"},
    {"text_for_image_order", "c\nc\nten\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n"},
    {"real_for_image_order", "c\nc\n10.5\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n"},
    {"text_for_absorption", "c\nc\n10\nc\n0.1,high\n0.15,0.25\n0.3,0.05\nc\n3,5\n"},
    {"unit_glued_to_value", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5bins\n"},
    {"negative_image_order", "c\nc\n-1\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n"},
    {"absorption_negative", "c\nc\n10\nc\n-0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n"},
    {"absorption_one", "c\nc\n10\nc\n0.1,0.2\n0.15,1.0\n0.3,0.05\nc\n3,5\n"},
    {"absorption_not_a_number", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\nnan,0.05\nc\n3,5\n"},
    {"smoothing_zero", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n0,5\n"},
    {"smoothing_ten", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,10\n"},
};

class unreadable_startup_table : public testing::TestWithParam<readable_case> {};

// A file that opens but cannot be read as nine lines of usable values is refused and changes
// neither the constants nor the settings.
TEST_P(unreadable_startup_table, refused_untouched) {
    temp_directory dir;
    const std::string path = dir.file("ls_room.ini");
    write_file(path, GetParam().text);
    acoustic_constants constants{};
    std::memset(&constants, 0x5a, sizeof constants);
    run_settings settings{};
    std::memset(&settings, 0x5a, sizeof settings);
    const acoustic_constants constants_before = constants;
    const run_settings settings_before = settings;
    EXPECT_EQ(read_startup_file(path, constants, settings), -1);
    EXPECT_EQ(constants, constants_before);
    EXPECT_EQ(settings, settings_before);
}

INSTANTIATE_TEST_SUITE_P(cases, unreadable_startup_table, testing::ValuesIn(unreadable_cases),
                         [](const auto& row) { return std::string(row.param.name); });

struct message_case {
    const char* name;
    const char* text;
    const char* problem;  // after the file's path
};

const message_case message_cases[] = {
    {"empty", "", " is empty"},
    {"comments_only", "c\nc\n", " ends after line 2, before the image order"},
    {"no_comment_line_4", "c\nc\n10\n", " ends after line 3"},
    {"eight_lines", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n",
     " ends after line 8, before the two smoothing widths"},
    {"z_walls_missing", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n",
     " ends after line 6, before the absorption of the two z walls"},
    {"text_for_image_order", "c\nc\nten\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 3: \"ten\" is not a whole number"},
    {"real_for_image_order", "c\nc\n10.5\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 3: \"10.5\" is not a whole number"},
    {"text_for_absorption", "c\nc\n10\nc\n0.1,high\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 5: \"high\" is not a number"},
    {"absorption_not_a_number", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\nnan,0.05\nc\n3,5\n",
     ", line 7: \"nan\" is not a number"},
    {"absorption_too_small_for_a_real", "c\nc\n10\nc\n0.1,0.2\n0.15,1e-40\n0.3,0.05\nc\n3,5\n",
     ", line 6: \"1e-40\" is out of range"},
    {"absorption_too_large_for_a_real", "c\nc\n10\nc\n1e39,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 5: \"1e39\" is out of range"},
    {"absorption_one", "c\nc\n10\nc\n0.1,0.2\n0.15,1.0\n0.3,0.05\nc\n3,5\n",
     ", line 6: the wall absorption 1.0 is not at least 0 and below 1"},
    {"absorption_negative", "c\nc\n10\nc\n-0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 5: the wall absorption -0.1 is not at least 0 and below 1"},
    {"image_order_beyond_32_bits", "c\nc\n2147483648\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 3: \"2147483648\" is out of range"},
    {"image_order_largest_integer", "c\nc\n2147483647\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 3: the image order 2147483647 is outside 0 to 1000"},
    {"image_order_1001", "c\nc\n1001\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 3: the image order 1001 is outside 0 to 1000"},
    {"image_order_negative", "c\nc\n-1\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n",
     ", line 3: the image order -1 is outside 0 to 1000"},
    {"smoothing_ten", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,10\n",
     ", line 9: the smoothing width 10 is outside 1 to 9"},
    {"unit_glued_to_value", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5bins\n",
     ", line 9: \"5bins\" is not a whole number"},
    // Lines continued on the next one: the line named is the one the value is on.
    {"continued_value_line", "c\nc\n\n10\nc\n0.1\nx\n0.15,0.25\n0.3,0.05\nc\n3,5\n", ", line 7: \"x\" is not a number"},
    {"continued_width_line", "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3\n\n12\n",
     ", line 11: the smoothing width 12 is outside 1 to 9"},
};

class startup_message_table : public testing::TestWithParam<message_case> {};

// A start-up file that opens but cannot be used is refused with a message that names the
// file and, for a value, its line and text, and why.
TEST_P(startup_message_table, names_line_and_value) {
    temp_directory dir;
    const std::string path = dir.file("ls_room.ini");
    write_file(path, GetParam().text);
    acoustic_constants constants{};
    run_settings settings{};
    std::string problem;
    EXPECT_EQ(read_startup_file(path, constants, settings, &problem), -1);
    EXPECT_EQ(problem, path + GetParam().problem);
    EXPECT_EQ(startup_file_problem(path), path + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(cases, startup_message_table, testing::ValuesIn(message_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The largest image order is accepted, and a usable file has no problem to tell.
TEST(read_startup_file, largest_image_order) {
    temp_directory dir;
    const std::string path = dir.file("ls_room.ini");
    write_file(path, "c\nc\n1000\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n3,5\n");
    acoustic_constants constants{};
    run_settings settings{};
    ASSERT_EQ(read_startup_file(path, constants, settings), 1);
    EXPECT_EQ(constants.time_based_image_order, max_image_order);
    EXPECT_EQ(startup_file_problem(path), "");
}

// A folder, a FIFO without a writer or an endless device as the start-up file is refused at
// once with a message naming it, and a missing file says that it cannot be opened.
TEST(read_startup_file, not_a_file) {
    temp_directory dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string problem;
    } rows[] = {
        {dir.path().string(), dir.path().string() + " is a folder, not a file"},
        {dir.file("fifo"), dir.file("fifo") + " is a FIFO, not a file"},
        {"/dev/zero", "/dev/zero is a device, not a file"},
        {dir.file("none"), "Can not open " + dir.file("none") + ": No such file or directory"},
    };
    for (const auto& row : rows) {
        acoustic_constants constants{};
        run_settings settings{};
        std::string problem;
        EXPECT_EQ(read_startup_file(row.path, constants, settings, &problem), -1) << row.path;
        EXPECT_EQ(problem, row.problem);
    }
}

// A long file is read by its first 64 KiB: values within it read, and a line cut by the cap
// is not read as a shorter value.
TEST(read_startup_file, long_file_read_by_its_start) {
    temp_directory dir;
    const std::string path = dir.file("ls_room.ini");
    const std::string values = "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\nc\n";
    write_file(path, values + "3,5\n" + std::string(100000, 'c'));
    acoustic_constants constants{};
    run_settings settings{};
    EXPECT_EQ(read_startup_file(path, constants, settings), 1);

    // Line 9, "3,5" followed by a long comment, now starts two bytes before the cap.
    const std::string padding(startup_read_cap - values.size() - 2, 'c');
    write_file(path, "c\nc\n10\nc\n0.1,0.2\n0.15,0.25\n0.3,0.05\n" + padding + "\n3,5 and more\n");
    std::string problem;
    EXPECT_EQ(read_startup_file(path, constants, settings, &problem), -1);
    EXPECT_EQ(problem, path + ": the values do not lie within its first 65536 bytes");
}

struct number_case {
    const char* text;
    number_status status;
    float value;
};

const number_case real_cases[] = {
    {"1.5", number_status::ok, 1.5f},
    {"+.5", number_status::ok, 0.5f},
    {"-2e3", number_status::ok, -2000.0f},
    {"0", number_status::ok, 0.0f},
    {"1.2e-38", number_status::ok, 1.2e-38f},
    {"1e-40", number_status::out_of_range, 0.0f},
    {"-1e-40", number_status::out_of_range, 0.0f},
    {"1e-50", number_status::out_of_range, 0.0f},
    {"3.5e38", number_status::out_of_range, 0.0f},
    {"nan", number_status::not_a_number, 0.0f},
    {"-inf", number_status::not_a_number, 0.0f},
    {"1.5m", number_status::not_a_number, 0.0f},
    {"", number_status::not_a_number, 0.0f},
    {"+-1", number_status::not_a_number, 0.0f},
};

// Reals: the whole text must be a number; beyond the range of a float, or too small to keep
// its precision, it is out of range rather than "not a number".
TEST(parse_real, statuses) {
    for (const number_case& row : real_cases) {
        float value = 0.0f;
        EXPECT_EQ(parse_real(row.text, value), row.status) << row.text;
        if (row.status == number_status::ok) {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}

// Whole numbers: 32 bits, an optional sign, nothing after the digits.
TEST(parse_integer, statuses) {
    int32_t value = 0;
    EXPECT_EQ(parse_integer("+42", value), number_status::ok);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(parse_integer("-2147483648", value), number_status::ok);
    EXPECT_EQ(value, INT32_MIN);
    EXPECT_EQ(parse_integer("2147483648", value), number_status::out_of_range);
    EXPECT_EQ(parse_integer("10.5", value), number_status::not_a_number);
    EXPECT_EQ(parse_integer("ten", value), number_status::not_a_number);
    EXPECT_EQ(value, INT32_MIN);  // unchanged by the failures
}

// The bounds of the usable values are themselves usable.
TEST(read_startup_file, accepts_bounds) {
    temp_directory dir;
    const std::string path = dir.file("ls_room.ini");
    write_file(path, "c\nc\n0\nc\n0,0.99\n0 0\n0.999 0\nc\n1 9\n");
    acoustic_constants constants{};
    run_settings settings{};
    ASSERT_EQ(read_startup_file(path, constants, settings), 1);
    expect_constants(constants, {0, {{0.0f, 0.99f}, {0.0f, 0.0f}, {0.999f, 0.0f}}, 1, 9});
}

// A missing file is reported and changes nothing.
TEST(read_startup_file, missing_file) {
    temp_directory dir;
    acoustic_constants constants{};
    run_settings settings{};
    EXPECT_EQ(read_startup_file(dir.file("ls_room.ini"), constants, settings), -1);
    EXPECT_EQ(settings.frequency_low, 0.0f);
    EXPECT_EQ(constants.time_based_image_order, 0);
}

// The shipped start-up file in the run directory reads, with the image order the benchmarks
// assume.
TEST(read_startup_file, shipped_file_reads) {
    acoustic_constants constants{};
    run_settings settings{};
    ASSERT_EQ(read_startup_file(std::string(TESSALY_RUN_DIR) + "/ls_room.ini", constants, settings), 1);
    EXPECT_EQ(constants.time_based_image_order, 10);
    for (const auto& axis : constants.wall_absorption)
        for (const float a : axis) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 1.0f);
        }
}

// A read that finds fewer values than it needs on a line continues on the next line, and the
// next read starts on a fresh line.
TEST(free_format_reader, continues_and_drops_rest_of_line) {
    free_format_reader reader("1\n2, 3 9 9\n4,\n,5 x\n");
    int32_t three[3] = {};
    ASSERT_TRUE(reader.read_integers(three));
    EXPECT_EQ(three[0], 1);
    EXPECT_EQ(three[1], 2);
    EXPECT_EQ(three[2], 3);
    int32_t two[2] = {};
    ASSERT_TRUE(reader.read_integers(two));
    EXPECT_EQ(two[0], 4);
    EXPECT_EQ(two[1], 5);
    EXPECT_EQ(reader.lines_read(), 4u);
    EXPECT_FALSE(reader.skip_line());
}

// Comment lines are skipped whole, whatever they hold.
TEST(free_format_reader, skip_line_ignores_content) {
    free_format_reader reader("1 2 3\n4\n");
    ASSERT_TRUE(reader.skip_line());
    int32_t value = 0;
    ASSERT_TRUE(reader.read_integers({&value, 1}));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(reader.skip_line());
}

// Reals are read from the forms a data file uses, independently of the C locale.
TEST(free_format_reader, real_forms) {
    free_format_reader reader("0.,  .5, 3, -2.25, 1e-3, +7");
    float values[6] = {};
    ASSERT_TRUE(reader.read_reals(values));
    const float expected[6] = {0.0f, 0.5f, 3.0f, -2.25f, 0.001f, 7.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(values[i], expected[i]) << i;
}

// Running out of text, or text where a number is due, fails the read.
TEST(free_format_reader, failures) {
    float reals[2] = {};
    EXPECT_FALSE(free_format_reader("1.0").read_reals(reals));
    EXPECT_FALSE(free_format_reader("1.0 abc").read_reals(reals));
    EXPECT_FALSE(free_format_reader("1.0 2.0x").read_reals(reals));
    int32_t integers[1] = {};
    EXPECT_FALSE(free_format_reader("1.5").read_integers(integers));
    EXPECT_FALSE(free_format_reader("99999999999").read_integers(integers));
    EXPECT_FALSE(free_format_reader("").read_integers(integers));
}

// The built-in defaults of the run settings and constraints form a valid set.
TEST(set_builtin_defaults, values) {
    run_settings s{};
    constraint_settings c{};
    acoustic_constants k{};
    set_builtin_defaults(s, c, k);
    EXPECT_EQ(s.max_iterations, 500);
    EXPECT_FLOAT_EQ(s.error_tolerance, 0.0001f);
    EXPECT_EQ(s.termination_mode, 11);
    EXPECT_EQ(s.weight_short_term, 50);
    EXPECT_EQ(s.weight_long_term, 50);
    EXPECT_EQ(s.solutions, 2);
    EXPECT_EQ(s.confirm_factor, 2);
    EXPECT_EQ(s.extreme_starts, 1);
    EXPECT_EQ(s.repeatable_starts, 0);
    EXPECT_EQ(s.frequency_based_modal, 0);
    EXPECT_EQ(s.frequency_low, 20.0f);
    EXPECT_EQ(s.frequency_high, 300.0f);
    EXPECT_EQ(c.min_distance_enabled, 1);
    EXPECT_FLOAT_EQ(c.min_distance, 0.6096f);
    EXPECT_EQ(c.stereo_enabled, 1);
    EXPECT_FLOAT_EQ(c.stereo_ratio_min, 0.88f);
    EXPECT_FLOAT_EQ(c.stereo_ratio_max, 1.33f);
    EXPECT_EQ(k.sampling_rate, 1000.0f);
    EXPECT_EQ(k.speed_of_sound, 340.0f);
    EXPECT_TRUE(run_settings_valid(s));
    EXPECT_TRUE(constraint_settings_valid(c));
}

// The default configuration is the stereo pair in the 5.791 x 4.267 x 3.048 m room, the
// dependent loudspeaker mirroring the independent one in y about the room centre; everything
// else, names included, is zero.
TEST(set_default_configuration, stereo_pair) {
    room_configuration r{};
    std::memset(&r, 0x5a, sizeof r);
    set_default_configuration(r);

    const float room[3] = {5.791f, 4.267f, 3.048f};
    const float ils_min[3] = {0.914f, 0.610f, 0.305f};
    const float ils_max[3] = {1.829f, 1.219f, 0.305f};
    const float listener_min[3] = {2.438f, 2.1335f, 1.140f};
    const float listener_max[3] = {4.267f, 2.1335f, 1.140f};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FLOAT_EQ(r.room_dimensions[axis], room[axis]);
        EXPECT_FLOAT_EQ(r.independent[0].minimum[axis], ils_min[axis]);
        EXPECT_FLOAT_EQ(r.independent[0].maximum[axis], ils_max[axis]);
        EXPECT_FLOAT_EQ(r.listener.minimum[axis], listener_min[axis]);
        EXPECT_FLOAT_EQ(r.listener.maximum[axis], listener_max[axis]);
        EXPECT_EQ(r.independent[0].constrain_to_listener[axis], 0);
        EXPECT_EQ(r.dependent[0].displacement[axis], 0.0f);
    }
    EXPECT_EQ(r.independent_count, 1);
    EXPECT_EQ(r.dependent_count, 1);
    EXPECT_EQ(r.independent[0].level_db, 0.0f);
    EXPECT_EQ(r.dependent[0].level_db, 0.0f);
    EXPECT_EQ(r.dependent[0].controlling_driver, 1);
    EXPECT_EQ(r.dependent[0].mode_flags, mirror_y);
    EXPECT_EQ(r.independent[0].name_index, 0);
    EXPECT_EQ(r.dependent[0].name_index, 0);
    EXPECT_EQ(r.constraints.stereo_enabled, 1);
    EXPECT_FLOAT_EQ(r.constraints.stereo_ratio_min, 0.88f);
    EXPECT_FLOAT_EQ(r.constraints.stereo_ratio_max, 1.33f);
    EXPECT_EQ(r.constraints.min_distance_enabled, 1);
    EXPECT_FLOAT_EQ(r.constraints.min_distance, 0.6096f);

    // The entries after the first are cleared.
    room_configuration zero{};
    for (int k = 1; k < max_loudspeakers; ++k) {
        EXPECT_EQ(r.independent[k], zero.independent[k]) << k;
        EXPECT_EQ(r.dependent[k], zero.dependent[k]) << k;
    }
}

}  // namespace
}  // namespace tessaly
