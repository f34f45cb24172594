// The start-up file, the free-format reading behind it, the built-in defaults and the
// default configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/configuration.h"
#include "config/free_format_reader.h"
#include "config/startup_data.h"
#include "named_case.h"
#include "temp_directory.h"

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

void expect_constants(const acoustic_constants& c, const expected_startup& e)
{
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
    {"numbers_in_comments",
     "99 1 2\n7, 8, 9\n10\n0.9 0.9\n0.1,0.2\n0.15,0.25\n0.3,0.05\n42\n3,5\n"},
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
TEST_P(readable_startup_table, reads_values)
{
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
                         [](const auto& info) { return std::string(info.param.name); });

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
TEST_P(unreadable_startup_table, refused_untouched)
{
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
    EXPECT_EQ(std::memcmp(&constants, &constants_before, sizeof constants), 0);
    EXPECT_EQ(std::memcmp(&settings, &settings_before, sizeof settings), 0);
}

INSTANTIATE_TEST_SUITE_P(cases, unreadable_startup_table, testing::ValuesIn(unreadable_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bounds of the usable values are themselves usable.
TEST(read_startup_file, accepts_bounds)
{
    temp_directory dir;
    const std::string path = dir.file("ls_room.ini");
    write_file(path, "c\nc\n0\nc\n0,0.99\n0 0\n0.999 0\nc\n1 9\n");
    acoustic_constants constants{};
    run_settings settings{};
    ASSERT_EQ(read_startup_file(path, constants, settings), 1);
    expect_constants(constants, {0, {{0.0f, 0.99f}, {0.0f, 0.0f}, {0.999f, 0.0f}}, 1, 9});
}

// A missing file is reported and changes nothing.
TEST(read_startup_file, missing_file)
{
    temp_directory dir;
    acoustic_constants constants{};
    run_settings settings{};
    EXPECT_EQ(read_startup_file(dir.file("ls_room.ini"), constants, settings), -1);
    EXPECT_EQ(settings.frequency_low, 0.0f);
    EXPECT_EQ(constants.time_based_image_order, 0);
}

// The shipped start-up file in the run directory reads, with the image order the benchmarks
// assume.
TEST(read_startup_file, shipped_file_reads)
{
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
TEST(free_format_reader, continues_and_drops_rest_of_line)
{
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
TEST(free_format_reader, skip_line_ignores_content)
{
    free_format_reader reader("1 2 3\n4\n");
    ASSERT_TRUE(reader.skip_line());
    int32_t value = 0;
    ASSERT_TRUE(reader.read_integers({&value, 1}));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(reader.skip_line());
}

// Reals are read from the forms a data file uses, independently of the C locale.
TEST(free_format_reader, real_forms)
{
    free_format_reader reader("0.,  .5, 3, -2.25, 1e-3, +7");
    float values[6] = {};
    ASSERT_TRUE(reader.read_reals(values));
    const float expected[6] = {0.0f, 0.5f, 3.0f, -2.25f, 0.001f, 7.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(values[i], expected[i]) << i;
}

// Running out of text, or text where a number is due, fails the read.
TEST(free_format_reader, failures)
{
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
TEST(set_builtin_defaults, values)
{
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
TEST(set_default_configuration, stereo_pair)
{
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
        EXPECT_EQ(std::memcmp(&r.independent[k], &zero.independent[k], sizeof zero.independent[k]), 0) << k;
        EXPECT_EQ(std::memcmp(&r.dependent[k], &zero.dependent[k], sizeof zero.dependent[k]), 0) << k;
    }
}

}  // namespace
}  // namespace tessaly
