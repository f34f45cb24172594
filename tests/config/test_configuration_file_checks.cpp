// What a configuration file must hold besides its layout, a room and boxes within it, and
// how saving and loading treat files that are not regular files or cannot be written whole.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include <sys/stat.h>

#include "config/configuration_file.h"
#include "config_file_bytes.h"
#include "config_test_records.h"
#include "file_faults.h"
#include "named_case.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::PrintTo;

using test::float_at;
using test::put_float_at;
using test::put_int_at;
using test::read_file;
using test::temp_directory;
using test::valid_file_data;
using test::write_file;

using data = configuration_file_data;

struct room_case {
    const char* name;
    void (*change)(std::string&);
    const char* problem;  // empty: the file loads
};

constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();

// Offsets of the limits and constrain-to-listener values of independent loudspeaker k
// (from 0) on an axis.
constexpr int ils_min(int k, int axis) { return 24 * k + 4 * axis; }
constexpr int ils_max(int k, int axis) { return 24 * k + 12 + 4 * axis; }
constexpr int ils_tie(int k, int axis) { return 484 + 12 * k + 4 * axis; }

const room_case room_cases[] = {
    {"room_length_zero", [](std::string& b) { put_float_at(b, 472, 0.0f); },
     "The room length is not a finite length above 0"},
    {"room_length_minus_zero", [](std::string& b) { put_float_at(b, 472, -0.0f); },
     "The room length is not a finite length above 0"},
    {"room_width_not_a_number", [](std::string& b) { put_float_at(b, 476, not_a_number); },
     "The room width is not a finite length above 0"},
    {"room_height_infinite", [](std::string& b) { put_float_at(b, 480, infinite); },
     "The room height is not a finite length above 0"},
    {"huge_finite_room", [](std::string& b) { put_float_at(b, 476, 1e30f); }, ""},
    {"listener_below_the_floor", [](std::string& b) { put_float_at(b, 256, -4.0f); },
     "Listener limits lie outside the room (z)"},
    {"listener_beyond_the_rear_wall", [](std::string& b) { put_float_at(b, 244, float_at(b, 472) + 0.01f); },
     "Listener limits lie outside the room (x)"},
    {"listener_limit_not_a_number", [](std::string& b) { put_float_at(b, 248, not_a_number); },
     "Listener limits lie outside the room (y)"},
    {"listener_on_the_walls",
     [](std::string& b) {
         put_float_at(b, 240, 0.0f);
         put_float_at(b, 244, float_at(b, 472));
     },
     ""},
    {"listener_minimum_above_maximum",
     [](std::string& b) {
         put_float_at(b, 240, 5.0f);
         put_float_at(b, 244, 2.0f);
     },
     ""},
    {"loudspeaker_2_before_the_front_wall",
     [](std::string& b) {
         put_int_at(b, ils_tie(1, 0), constrain_none);
         put_float_at(b, ils_min(1, 0), -0.5f);
     },
     "Independent loudspeaker 2 limits lie outside the room (x)"},
    {"loudspeaker_3_infinitely_high",
     [](std::string& b) {
         put_int_at(b, ils_tie(2, 2), constrain_none);
         put_float_at(b, ils_max(2, 2), infinite);
     },
     "Independent loudspeaker 3 limits lie outside the room (z)"},
    {"loudspeaker_beyond_the_count_outside",
     [](std::string& b) {
         put_int_at(b, ils_tie(3, 0), constrain_none);
         put_float_at(b, ils_min(3, 0), -100.0f);
     },
     ""},
    {"tied_minimum_outside",
     [](std::string& b) {
         put_int_at(b, ils_tie(0, 0), constrain_minimum);
         put_float_at(b, ils_min(0, 0), -7.0f);
     },
     ""},
    {"tied_maximum_outside",
     [](std::string& b) {
         put_int_at(b, ils_tie(0, 1), constrain_maximum);
         put_float_at(b, ils_max(0, 1), 5000.0f);
     },
     ""},
    {"both_tied_outside",
     [](std::string& b) {
         put_int_at(b, ils_tie(0, 2), constrain_both);
         put_float_at(b, ils_min(0, 2), -7.0f);
         put_float_at(b, ils_max(0, 2), 5000.0f);
     },
     ""},
    {"untied_minimum_outside_beside_a_tied_maximum",
     [](std::string& b) {
         put_int_at(b, ils_tie(0, 0), constrain_maximum);
         put_float_at(b, ils_min(0, 0), -7.0f);
     },
     "Independent loudspeaker 1 limits lie outside the room (x)"},
};

// Decodes `bytes` over other data: with an empty `expected` problem the file loads and
// re-encodes to itself, otherwise it is refused with that problem and changes nothing.
void expect_refused_or_loaded(const std::string& bytes, const char* expected) {
    data current = valid_file_data(40);
    const std::string before = encode_configuration(current);
    std::string problem;
    const load_result result = decode_configuration(bytes, current, &problem);
    if (*expected == '\0') {
        EXPECT_EQ(result, load_result::ok) << problem;
        EXPECT_EQ(encode_configuration(current), bytes);
    } else {
        EXPECT_EQ(result, load_result::incorrect_format);
        EXPECT_EQ(problem, expected);
        EXPECT_EQ(encode_configuration(current), before);
    }
}

class room_table : public testing::TestWithParam<room_case> {};

// A room dimension that is not a finite length above 0, or a limit in use that leaves the
// room, refuses the file with a message naming it and changes nothing; tied limits, entries
// beyond the count and a minimum above its maximum do not.
TEST_P(room_table, refused_with_message_or_loaded) {
    std::string bytes = encode_configuration(valid_file_data(3));
    GetParam().change(bytes);
    expect_refused_or_loaded(bytes, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(cases, room_table, testing::ValuesIn(room_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Offsets of a dependent loudspeaker's (from 0) displacement on an axis and of its mode
// flags, and of the constraint settings.
constexpr int dls_displacement(int d, int axis) { return 272 + 12 * d + 4 * axis; }
constexpr int dls_flags(int d) { return 392 + 4 * d; }
constexpr int min_distance_switch = 604, min_distance = 608, stereo_switch = 612;
constexpr int ratio_min = 616, ratio_max = 620;

// One field of the file set to one value: the 32 bits stored, an integer's or a real's.
struct field_case {
    const char* name;
    int offset;
    uint32_t bits;
    const char* problem;  // empty: the file loads
};

constexpr field_case integer_field(const char* name, int offset, int32_t value, const char* problem) {
    return {name, offset, static_cast<uint32_t>(value), problem};
}

constexpr field_case real_field(const char* name, int offset, float value, const char* problem) {
    return {name, offset, std::bit_cast<uint32_t>(value), problem};
}

constexpr int32_t lowest_int = std::numeric_limits<int32_t>::min();

// valid_file_data(3) holds three independent and four dependent loudspeakers, a minimum stereo
// ratio of 0.63, the minimum distance switched on and the stereo constraint off.
const field_case field_cases[] = {
    real_field("displacement_x_not_a_number", dls_displacement(0, 0), not_a_number,
               "The x displacement of dependent loudspeaker 1 is not a finite length"),
    real_field("displacement_y_infinite", dls_displacement(3, 1), infinite,
               "The y displacement of dependent loudspeaker 4 is not a finite length"),
    real_field("displacement_z_minus_infinite", dls_displacement(1, 2), -infinite,
               "The z displacement of dependent loudspeaker 2 is not a finite length"),
    real_field("displacement_negative", dls_displacement(0, 0), -20.0f, ""),
    real_field("displacement_beyond_count_not_a_number", dls_displacement(4, 0), not_a_number, ""),
    real_field("displacement_last_entry_infinite", dls_displacement(9, 2), infinite, ""),
    integer_field("mode_flags_unknown_bit", dls_flags(0), 128,
                  "The mode flags 128 of dependent loudspeaker 1 is outside 0 to 127"),
    integer_field("mode_flags_negative", dls_flags(3), -1,
                  "The mode flags -1 of dependent loudspeaker 4 is outside 0 to 127"),
    integer_field("mode_flags_every_known_bit", dls_flags(0), 127, ""),
    integer_field("mode_flags_none", dls_flags(3), 0, ""),
    integer_field("mode_flags_beyond_count", dls_flags(4), -1, ""),
    integer_field("controlling_loudspeaker_beyond_independents", 436, 4,
                  "The controlling loudspeaker 4 of dependent loudspeaker 2 is outside 1 to 3"),
    integer_field("rule_minus_one", ils_tie(1, 0), -1,
                  "The x constrain-to-listener rule -1 of independent loudspeaker 2 is outside 0 to 3"),
    integer_field("rule_lowest_integer", ils_tie(0, 2), lowest_int,
                  "The z constrain-to-listener rule -2147483648 of independent loudspeaker 1 is outside 0 to 3"),
    integer_field("rule_four", ils_tie(2, 1), 4,
                  "The y constrain-to-listener rule 4 of independent loudspeaker 3 is outside 0 to 3"),
    integer_field("rule_both", ils_tie(2, 1), constrain_both, ""),
    integer_field("rule_none", ils_tie(0, 0), constrain_none, ""),
    integer_field("rule_beyond_count_lowest_integer", ils_tie(3, 0), lowest_int, ""),
    integer_field("rule_last_entry_four", ils_tie(9, 2), 4, ""),
    integer_field("min_distance_switch_seven", min_distance_switch, 7,
                  "The minimum distance switch 7 is neither 0 nor 1"),
    integer_field("min_distance_switch_off", min_distance_switch, 0, ""),
    integer_field("stereo_switch_minus_one", stereo_switch, -1, "The stereo ratio switch -1 is neither 0 nor 1"),
    integer_field("stereo_switch_two", stereo_switch, 2, "The stereo ratio switch 2 is neither 0 nor 1"),
    integer_field("stereo_switch_on", stereo_switch, 1, ""),
    real_field("min_distance_not_a_number", min_distance, not_a_number, "The minimum distance is not a finite number"),
    real_field("min_distance_infinite", min_distance, infinite, "The minimum distance is not a finite number"),
    real_field("min_distance_negative", min_distance, -0.25f, "The minimum distance -0.25 m is outside 0 to 100"),
    real_field("min_distance_above_range", min_distance, 100.5f, "The minimum distance 100.5 m is outside 0 to 100"),
    real_field("min_distance_zero", min_distance, 0.0f, ""),
    real_field("min_distance_highest", min_distance, 100.0f, ""),
    real_field("ratio_min_not_a_number", ratio_min, not_a_number, "The minimum stereo ratio is not a finite number"),
    real_field("ratio_min_below_range", ratio_min, 0.25f, "The minimum stereo ratio 0.25 is outside 0.5 to 5"),
    real_field("ratio_min_lowest", ratio_min, 0.5f, ""),
    real_field("ratio_max_minus_infinite", ratio_max, -infinite, "The maximum stereo ratio is not a finite number"),
    real_field("ratio_max_below_minimum", ratio_max, 0.625f, "The maximum stereo ratio 0.625 is outside 0.63 to 5"),
    real_field("ratio_max_above_range", ratio_max, 5.5f, "The maximum stereo ratio 5.5 is outside 0.63 to 5"),
    real_field("ratio_max_highest", ratio_max, 5.0f, ""),
};

class field_table : public testing::TestWithParam<field_case> {};

// A loudspeaker field in use (within the counts) or a constraint setting that a run cannot
// use refuses the file, naming the field, and changes nothing; the same value in an entry
// beyond the counts, or a value at the edge of its range, loads.
TEST_P(field_table, refused_by_name_or_loaded) {
    std::string bytes = encode_configuration(valid_file_data(3));
    ASSERT_EQ(test::int_at(bytes, 264), 3);
    ASSERT_EQ(test::int_at(bytes, 268), 4);
    put_int_at(bytes, GetParam().offset, static_cast<int32_t>(GetParam().bits));
    expect_refused_or_loaded(bytes, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(cases, field_table, testing::ValuesIn(field_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Lowering the counts leaves the entries they no longer cover unchecked, whatever they hold.
TEST(configuration_load, entries_beyond_lowered_counts_unchecked) {
    std::string bytes = encode_configuration(valid_file_data(3));
    put_int_at(bytes, 264, 1);
    put_int_at(bytes, 268, 0);
    put_int_at(bytes, ils_tie(1, 0), -1);
    put_int_at(bytes, dls_flags(0), lowest_int);
    put_float_at(bytes, dls_displacement(0, 1), not_a_number);
    expect_refused_or_loaded(bytes, "");
}

// A maximum stereo ratio equal to the minimum is a usable pair.
TEST(configuration_load, stereo_ratios_equal) {
    std::string bytes = encode_configuration(valid_file_data(3));
    put_float_at(bytes, ratio_max, float_at(bytes, ratio_min));
    expect_refused_or_loaded(bytes, "");
}

// The refusals that were there before say what they refuse as well.
TEST(configuration_load, problems_name_the_value) {
    std::string bytes = encode_configuration(valid_file_data(3));
    data current = valid_file_data(40);
    std::string problem;
    EXPECT_EQ(decode_configuration(bytes.substr(0, 3255), current, &problem), load_result::incorrect_format);
    EXPECT_EQ(problem, "It holds 3255 bytes, fewer than the 3256 of a configuration file");
    std::string many = bytes;
    put_int_at(many, 264, 11);
    EXPECT_EQ(decode_configuration(many, current, &problem), load_result::incorrect_format);
    EXPECT_EQ(problem, "The independent loudspeaker count 11 is outside 1 to 10");
    std::string low = bytes;
    put_float_at(low, 624, 10.0f);
    EXPECT_EQ(decode_configuration(low, current, &problem), load_result::incorrect_format);
    EXPECT_EQ(problem, "The lowest frequency 10 Hz is outside 20 to 200");
    std::string weights = bytes;
    put_int_at(weights, 644, 80);
    EXPECT_EQ(decode_configuration(weights, current, &problem), load_result::incorrect_format);
    EXPECT_EQ(problem, "The error weights 30 and 80 do not make up 100 per cent");
}

// A FIFO without a writer and an endless device are refused at once as no configuration,
// by name, and change nothing.
TEST(configuration_load, fifo_and_device_refused) {
    temp_directory dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.roi").c_str(), 0600), 0);
    const std::string fifo = dir.file("fifo.roi");
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        data current = valid_file_data(40);
        const std::string before = encode_configuration(current);
        std::string problem;
        EXPECT_EQ(load_configuration_file(path, current, &problem), load_result::incorrect_format);
        EXPECT_EQ(problem, path + (path == fifo ? " is a FIFO, not a file" : " is a device, not a file"));
        EXPECT_EQ(encode_configuration(current), before);
    }
}

// Saving onto a FIFO or a device is refused, and they stay what they were.
TEST(configuration_save, refuses_fifo_and_device) {
    temp_directory dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.roi").c_str(), 0600), 0);
    std::string problem;
    EXPECT_FALSE(save_configuration_file(dir.file("fifo.roi"), valid_file_data(5), &problem));
    EXPECT_EQ(problem, dir.file("fifo.roi") + " is a FIFO, not a file");
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.roi")));
    EXPECT_FALSE(save_configuration_file("/dev/full", valid_file_data(5)));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A save that fails part way (here a file-size limit) leaves the earlier file byte for byte.
TEST(configuration_save, failed_write_leaves_the_earlier_file) {
    temp_directory dir;
    const std::string path = dir.file("kept.roi");
    const std::string earlier = encode_configuration(valid_file_data(3));
    write_file(path, earlier);
    bool saved = true;
    {
        test::file_size_limit limit(1000);
        saved = save_configuration_file(path, valid_file_data(5));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(read_file(path), earlier);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

// A save into a folder that takes no new file, over a file the user may write, succeeds by
// writing the file in place.
TEST(configuration_save, over_a_writable_file_in_a_closed_folder) {
    temp_directory dir;
    std::filesystem::create_directory(dir.file("closed"));
    const std::string path = dir.file("closed/a.roi");
    write_file(path, std::string(5000, 'z'));
    const data d = valid_file_data(5);
    EXPECT_TRUE(test::with_folder_closed(dir.file("closed"), path, [&] { return save_configuration_file(path, d); }));
    EXPECT_EQ(read_file(path), encode_configuration(d));
}

}  // namespace
}  // namespace tessaly
