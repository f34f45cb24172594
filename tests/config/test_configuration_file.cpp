// The .roi configuration file: its byte layout, the round trip, and the files it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/configuration_file.h"
#include "config/startup_data.h"
#include "config_file_bytes.h"
#include "config_test_records.h"
#include "named_case.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::PrintTo;

using test::float_at;
using test::int_at;
using test::put_float_at;
using test::put_int_at;

using test::read_file;
using test::temp_directory;
using test::valid_file_data;
using test::write_file;

using data = configuration_file_data;

// Fixes the byte layout and the rules of loading from two sides. Tables of offsets check what
// encode_configuration writes, and a table of damaged bytes checks what decode_configuration
// takes; the tests on real files then go through save and load in a temporary folder. Data to be
// loaded over is built with another argument to valid_file_data than the data written. Encoding it
// again and comparing bytes stands for comparing the stored fields, while the levels, absent from
// the bytes, need expect_levels. The damage rows use the same offsets as the layout tables, so a
// layout change touches both.
struct float_field {
    const char* name;
    int offset;
    float (*expected)(const data&);
};

// Rows for the first, second and last entries fix the strides. A loudspeaker box takes 24 bytes,
// its three minimums before its three maximums, so the last maximum of the tenth is at 9 * 24 + 20
// = 236. The listener box is ordered differently, minimum and maximum in turn for each axis: 240,
// 244, 248. Displacements take 12 bytes each from 272, so the tenth ends with 272 + 9 * 12 + 8 =
// 388.
const float_field float_fields[] = {
    {"ils1_min_x", 0, [](const data& d) { return d.room.independent[0].minimum[0]; }},
    {"ils1_min_z", 8, [](const data& d) { return d.room.independent[0].minimum[2]; }},
    {"ils1_max_x", 12, [](const data& d) { return d.room.independent[0].maximum[0]; }},
    {"ils2_min_x", 24, [](const data& d) { return d.room.independent[1].minimum[0]; }},
    {"ils10_max_z", 236, [](const data& d) { return d.room.independent[9].maximum[2]; }},
    {"listener_min_x", 240, [](const data& d) { return d.room.listener.minimum[0]; }},
    {"listener_max_x", 244, [](const data& d) { return d.room.listener.maximum[0]; }},
    {"listener_min_y", 248, [](const data& d) { return d.room.listener.minimum[1]; }},
    {"listener_max_z", 260, [](const data& d) { return d.room.listener.maximum[2]; }},
    {"dls1_displacement_x", 272, [](const data& d) { return d.room.dependent[0].displacement[0]; }},
    {"dls2_displacement_x", 284, [](const data& d) { return d.room.dependent[1].displacement[0]; }},
    {"dls10_displacement_z", 388, [](const data& d) { return d.room.dependent[9].displacement[2]; }},
    {"room_length", 472, [](const data& d) { return d.room.room_dimensions[0]; }},
    {"room_width", 476, [](const data& d) { return d.room.room_dimensions[1]; }},
    {"room_height", 480, [](const data& d) { return d.room.room_dimensions[2]; }},
    {"min_distance", 608, [](const data& d) { return d.room.constraints.min_distance; }},
    {"stereo_ratio_min", 616, [](const data& d) { return d.room.constraints.stereo_ratio_min; }},
    {"stereo_ratio_max", 620, [](const data& d) { return d.room.constraints.stereo_ratio_max; }},
    {"frequency_low", 624, [](const data& d) { return d.settings.frequency_low; }},
    {"frequency_high", 628, [](const data& d) { return d.settings.frequency_high; }},
    {"error_tolerance", 664, [](const data& d) { return d.settings.error_tolerance; }},
};

// The same as float_field for integers; the function pointer's return type differs, so one struct
// can not serve both.
struct int_field {
    const char* name;
    int offset;
    int32_t (*expected)(const data&);
};

// The dependent loudspeakers are stored field by field, not entry by entry: ten mode flags from
// 392, then ten controlling drivers from 432. The constrain flags take 12 bytes for each
// independent loudspeaker, so the last is at 484 + 9 * 12 + 8 = 600. The name indexes run the same
// way, ten independent from 672 and ten dependent from 712.
const int_field int_fields[] = {
    {"independent_count", 264, [](const data& d) { return d.room.independent_count; }},
    {"dependent_count", 268, [](const data& d) { return d.room.dependent_count; }},
    {"dls1_mode_flags", 392, [](const data& d) { return d.room.dependent[0].mode_flags; }},
    {"dls10_mode_flags", 428, [](const data& d) { return d.room.dependent[9].mode_flags; }},
    {"dls1_controlling_driver", 432, [](const data& d) { return d.room.dependent[0].controlling_driver; }},
    {"dls10_controlling_driver", 468, [](const data& d) { return d.room.dependent[9].controlling_driver; }},
    {"ils1_constrain_x", 484, [](const data& d) { return d.room.independent[0].constrain_to_listener[0]; }},
    {"ils2_constrain_x", 496, [](const data& d) { return d.room.independent[1].constrain_to_listener[0]; }},
    {"ils10_constrain_z", 600, [](const data& d) { return d.room.independent[9].constrain_to_listener[2]; }},
    {"min_distance_enabled", 604, [](const data& d) { return d.room.constraints.min_distance_enabled; }},
    {"stereo_enabled", 612, [](const data& d) { return d.room.constraints.stereo_enabled; }},
    {"solutions", 632, [](const data& d) { return d.settings.solutions; }},
    {"confirm_factor", 636, [](const data& d) { return d.settings.confirm_factor; }},
    {"weight_short_term", 640, [](const data& d) { return d.settings.weight_short_term; }},
    {"weight_long_term", 644, [](const data& d) { return d.settings.weight_long_term; }},
    {"extreme_starts", 648, [](const data& d) { return d.settings.extreme_starts; }},
    {"repeatable_starts", 652, [](const data& d) { return d.settings.repeatable_starts; }},
    {"termination_mode", 656, [](const data& d) { return d.settings.termination_mode; }},
    {"max_iterations", 660, [](const data& d) { return d.settings.max_iterations; }},
    {"frequency_based_modal", 668, [](const data& d) { return d.settings.frequency_based_modal; }},
    {"ils1_name_index", 672, [](const data& d) { return d.room.independent[0].name_index; }},
    {"ils10_name_index", 708, [](const data& d) { return d.room.independent[9].name_index; }},
    {"dls1_name_index", 712, [](const data& d) { return d.room.dependent[0].name_index; }},
    {"dls10_name_index", 748, [](const data& d) { return d.room.dependent[9].name_index; }},
    {"speaker_name_count", 752, [](const data& d) { return d.names.speaker_name_count; }},
};

// Two fixtures are needed because a TestWithParam class has a single parameter type.
class float_layout : public testing::TestWithParam<float_field> {};
class int_layout : public testing::TestWithParam<int_field> {};

// Each real is stored little-endian at its fixed offset.
TEST_P(float_layout, real_at_offset) {
    const data d = valid_file_data(3);
    const std::string bytes = encode_configuration(d);
    // The expected value is read from the same data that was encoded, so the test fixes where a
    // field lies, not what it holds.
    EXPECT_EQ(float_at(bytes, GetParam().offset), GetParam().expected(d));
}

// Each integer is stored little-endian at its fixed offset.
TEST_P(int_layout, integer_at_offset) {
    const data d = valid_file_data(3);
    const std::string bytes = encode_configuration(d);
    EXPECT_EQ(int_at(bytes, GetParam().offset), GetParam().expected(d));
}

INSTANTIATE_TEST_SUITE_P(fields, float_layout, testing::ValuesIn(float_fields),
                         [](const auto& row) { return std::string(row.param.name); });
INSTANTIATE_TEST_SUITE_P(fields, int_layout, testing::ValuesIn(int_fields),
                         [](const auto& row) { return std::string(row.param.name); });

// The file is 3256 bytes and ends with the 100 names of 25 bytes each from offset 756.
TEST(configuration_layout, size_and_name_list) {
    const data d = valid_file_data(3);
    const std::string bytes = encode_configuration(d);
    // 756 + 100 * 25 = 3256. This is an ASSERT because the comparisons below read up to the last
    // byte and would run past the end of a shorter string.
    ASSERT_EQ(bytes.size(), 3256u);
    // All 25 bytes are compared, so the bytes after a name's terminator must be written as they
    // stand in memory too.
    EXPECT_EQ(std::memcmp(bytes.data() + 756, d.names.speaker_names[0], name_bytes), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 756 + 25 * 7, d.names.speaker_names[7], name_bytes), 0);
    // The last name starts at 756 + 2475 = 3231 and ends with the file.
    EXPECT_EQ(std::memcmp(bytes.data() + 756 + 25 * 99, d.names.speaker_names[99], name_bytes), 0);
}

// Byte order does not depend on the host: a known value has its low byte first.
TEST(configuration_layout, little_endian_bytes) {
    data d = valid_file_data(3);
    // 4 * 256 + 3: the two low bytes differ from each other and from the zeros above them, so any
    // other byte order would show at offsets 660 to 663.
    d.settings.max_iterations = 0x00000403;  // 1027
    const std::string bytes = encode_configuration(d);
    EXPECT_EQ(static_cast<unsigned char>(bytes[660]), 0x03);
    EXPECT_EQ(static_cast<unsigned char>(bytes[661]), 0x04);
    EXPECT_EQ(static_cast<unsigned char>(bytes[662]), 0x00);
    EXPECT_EQ(static_cast<unsigned char>(bytes[663]), 0x00);
}

// Compares the levels exactly for all entries, used or not. Tests that compare encoded bytes call
// it as well, because a changed level leaves those bytes the same.
void expect_levels(const data& d, const data& levels_from) {
    for (int k = 0; k < max_loudspeakers; ++k) {
        EXPECT_EQ(d.room.independent[k].level_db, levels_from.room.independent[k].level_db);
        EXPECT_EQ(d.room.dependent[k].level_db, levels_from.room.dependent[k].level_db);
    }
}

// Decoding a file into other data takes every stored field and reproduces the bytes; the
// levels, which the file does not carry, stay.
TEST(configuration_round_trip, decode_overlays_and_reencodes) {
    const data original = valid_file_data(3);
    const std::string bytes = encode_configuration(original);
    data loaded = valid_file_data(40);
    // The copy must be made before decoding, which writes into loaded; it keeps the levels that
    // have to survive.
    const data before = loaded;
    ASSERT_EQ(decode_configuration(bytes, loaded), load_result::ok);
    // If decoding skipped a stored field, the old value from the other data would be encoded here
    // and the bytes would differ.
    EXPECT_EQ(encode_configuration(loaded), bytes);
    expect_levels(loaded, before);
}

// Saving, loading and saving again reproduces the file byte for byte.
TEST(configuration_round_trip, save_load_save_identical) {
    temp_directory dir;
    const data original = valid_file_data(5);
    ASSERT_TRUE(save_configuration_file(dir.file("first.roi"), original));
    // Starts from zeroed data, so what ends up in the second file can only have come from the
    // first.
    data loaded{};
    ASSERT_EQ(load_configuration_file(dir.file("first.roi"), loaded), load_result::ok);
    ASSERT_TRUE(save_configuration_file(dir.file("second.roi"), loaded));
    const std::string first = read_file(dir.file("first.roi"));
    EXPECT_EQ(first.size(), 3256u);
    EXPECT_EQ(first, read_file(dir.file("second.roi")));
    // Comparing the two files alone would miss an error that both saves make; this ties the file
    // to the encoding in memory, with nothing before or after it.
    EXPECT_EQ(first, encode_configuration(original));
}

// Saving over an existing, longer file replaces it whole and keeps its permissions.
TEST(configuration_save, replaces_existing_file) {
    temp_directory dir;
    const std::string path = dir.file("old.roi");
    // 5000 bytes are more than the 3256 of a configuration, so writing over the old bytes without
    // cutting the file would leave 1744 of them at the end.
    write_file(path, std::string(5000, 'z'));
    // The mode is set explicitly, so a save that puts a new file in place has to carry it over and
    // not leave the mode the new file was created with.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const data d = valid_file_data(5);
    ASSERT_TRUE(save_configuration_file(path, d));
    EXPECT_EQ(read_file(path), encode_configuration(d));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type and keeps the permissions together with the set-user, set-group
    // and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing but the saved file is left in the folder.
    int entries = 0;
    // A temporary file left behind by the save would raise the count to 2. The entries are only
    // counted, so the loop variable stays unused.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

// Saving through a symbolic link writes the file it points to and keeps the link.
TEST(configuration_save, follows_symbolic_link) {
    temp_directory dir;
    write_file(dir.file("real.roi"), "old");
    std::filesystem::create_symlink(dir.file("real.roi"), dir.file("link.roi"));
    const data d = valid_file_data(5);
    ASSERT_TRUE(save_configuration_file(dir.file("link.roi"), d));
    // is_symlink looks at the link itself and not at its target, so it fails if the save put a
    // regular file in the link's place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.roi")));
    // Read by its real name, so the test does not depend on the link still working.
    EXPECT_EQ(read_file(dir.file("real.roi")), encode_configuration(d));
}

// A save that cannot be completed reports false and leaves the folder as it was.
TEST(configuration_save, failure_reports_false_and_leaves_nothing) {
    temp_directory dir;
    const data d = valid_file_data(5);
    // The parent folder does not exist, and the final count shows that the save does not create
    // it.
    EXPECT_FALSE(save_configuration_file(dir.file("missing-folder/a.roi"), d));
    // The second failure has another cause: the name is taken by a folder, which must still be a
    // folder afterwards.
    std::filesystem::create_directory(dir.file("a-folder.roi"));
    EXPECT_FALSE(save_configuration_file(dir.file("a-folder.roi"), d));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("a-folder.roi")));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    // The one entry is the folder made above, so neither failed save left a file behind.
    EXPECT_EQ(entries, 1);
}

// A file one byte short is refused and leaves everything, the name list included, untouched.
TEST(configuration_load, short_file_refused_untouched) {
    temp_directory dir;
    std::string bytes = encode_configuration(valid_file_data(3));
    // This leaves 3255 bytes. The missing byte is the last one of the last name, so all the fields
    // before it are whole and a loader that filled them in as it read would be caught.
    bytes.pop_back();
    write_file(dir.file("short.roi"), bytes);
    data current = valid_file_data(40);
    // Two snapshots are needed: the bytes cover every stored field, names included, and the copy
    // covers the levels.
    const std::string before = encode_configuration(current);
    const data levels = current;
    EXPECT_EQ(load_configuration_file(dir.file("short.roi"), current), load_result::incorrect_format);
    EXPECT_EQ(encode_configuration(current), before);
    expect_levels(current, levels);
}

// An empty file is refused as well.
TEST(configuration_load, empty_file_refused) {
    temp_directory dir;
    write_file(dir.file("empty.roi"), "");
    data current = valid_file_data(40);
    // The file exists and opens, so the result is a format error and not cannot_open.
    EXPECT_EQ(load_configuration_file(dir.file("empty.roi"), current), load_result::incorrect_format);
}

// A longer file whose first 3256 bytes are a configuration loads; the rest is ignored.
TEST(configuration_load, longer_file_accepted) {
    temp_directory dir;
    const data original = valid_file_data(3);
    const std::string bytes = encode_configuration(original);
    // Adds 44 bytes with a value other than zero, so a tail that found its way into the data could
    // be noticed.
    write_file(dir.file("long.roi"), bytes + std::string(3300 - 3256, '\x7f'));
    data loaded = valid_file_data(40);
    ASSERT_EQ(load_configuration_file(dir.file("long.roi"), loaded), load_result::ok);
    // The encoding is 3256 bytes again: the tail is neither kept nor written back.
    EXPECT_EQ(encode_configuration(loaded), bytes);
}

// A file that does not exist cannot be opened; a folder opens but holds no configuration.
TEST(configuration_load, missing_file_and_folder) {
    temp_directory dir;
    data current = valid_file_data(40);
    const std::string before = encode_configuration(current);
    // The message is an optional last argument; the other loads here leave it out and go by the
    // result alone.
    std::string problem;
    EXPECT_EQ(load_configuration_file(dir.file("nothing.roi"), current, &problem), load_result::cannot_open);
    // errno is checked right after the load, before another library call can overwrite it. The
    // load must therefore leave it set even though it has also put a message together.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(problem, "Can not open " + dir.file("nothing.roi") + ": No such file or directory");
    // Opening a folder for reading succeeds on Linux and only reading from it fails, which is why
    // this is not cannot_open.
    EXPECT_EQ(load_configuration_file(dir.path().string(), current), load_result::incorrect_format);
    // One check after both calls covers both failures, since neither may change the data.
    EXPECT_EQ(encode_configuration(current), before);
}

// A file with a whole configuration and more than 64 KiB after it still loads: only the
// start of it is read.
TEST(configuration_load, very_long_file_read_by_its_start) {
    temp_directory dir;
    const std::string bytes = encode_configuration(valid_file_data(3));
    // The file is 203256 bytes long, far past any length that the loader might take in at one go.
    write_file(dir.file("huge.roi"), bytes + std::string(200000, '\x7f'));
    data loaded = valid_file_data(40);
    ASSERT_EQ(load_configuration_file(dir.file("huge.roi"), loaded), load_result::ok);
    EXPECT_EQ(encode_configuration(loaded), bytes);
}

// Loading replaces the whole name list: names added since the start that the file does not
// hold are gone.
TEST(configuration_load, replaces_name_list) {
    data file_data = valid_file_data(3);
    // With a count of 9 the names in use have the indexes 0 to 8, so index 9 is beyond the count
    // in the file but in use in the current data.
    file_data.names.speaker_name_count = 9;
    const std::string bytes = encode_configuration(file_data);
    data current = valid_file_data(40);
    current.names.speaker_name_count = 10;
    set_speaker_name(current.names, 9, "My subwoofer");
    ASSERT_EQ(decode_configuration(bytes, current), load_result::ok);
    EXPECT_EQ(current.names.speaker_name_count, 9);
    // Entry 9 comes from the file although the file's count does not reach it: the whole table is
    // replaced, not just the names in use.
    EXPECT_EQ(std::memcmp(current.names.speaker_names[9], file_data.names.speaker_names[9], name_bytes), 0);
}

// One row: damage changes the encoded bytes in place, and accepted tells whether decoding must
// still take them.
struct damage_case {
    const char* name;
    void (*damage)(std::string&);
    bool accepted;
};

// The rows build on three independent and four dependent loudspeakers. Controlling drivers count
// from 1: the fourth dependent, at 432 + 3 * 4 = 444, may hold 3 but not 4, and 0 is refused. Name
// indexes go up to 99 whatever the name count is, since a count of 0 is accepted too. The same bad
// constrain rule 9 is refused at 484, the first loudspeaker, and accepted at 520, the fourth,
// which is not in use.
const damage_case damage_cases[] = {
    {"no_independent", [](std::string& b) { put_int_at(b, 264, 0); }, false},
    {"eleven_independent", [](std::string& b) { put_int_at(b, 264, 11); }, false},
    {"ten_independent",
     [](std::string& b) {
         put_int_at(b, 264, 10);
         // The entries the count now takes in get rules a run can use.
         for (int offset = 484 + 12 * 3; offset < 604; offset += 4) put_int_at(b, offset, constrain_none);
     },
     true},
    {"negative_dependent", [](std::string& b) { put_int_at(b, 268, -1); }, false},
    {"eleven_dependent", [](std::string& b) { put_int_at(b, 268, 11); }, false},
    {"no_dependent_with_odd_controlling",
     [](std::string& b) {
         // With no dependent loudspeakers the first entry is no longer in use, so its controlling
         // driver of 77 is not checked.
         put_int_at(b, 268, 0);
         put_int_at(b, 432, 77);
     },
     true},
    {"controlling_zero_in_use", [](std::string& b) { put_int_at(b, 432, 0); }, false},
    {"controlling_beyond_count_in_use", [](std::string& b) { put_int_at(b, 444, 4); }, false},
    {"controlling_last_independent", [](std::string& b) { put_int_at(b, 444, 3); }, true},
    {"controlling_unused_entry_odd", [](std::string& b) { put_int_at(b, 468, -5); }, true},
    {"ils_name_index_negative", [](std::string& b) { put_int_at(b, 672, -1); }, false},
    {"ils_name_index_100", [](std::string& b) { put_int_at(b, 708, 100); }, false},
    {"dls_name_index_100", [](std::string& b) { put_int_at(b, 748, 100); }, false},
    {"name_index_99", [](std::string& b) { put_int_at(b, 712, 99); }, true},
    {"name_count_negative", [](std::string& b) { put_int_at(b, 752, -1); }, false},
    {"name_count_101", [](std::string& b) { put_int_at(b, 752, 101); }, false},
    {"name_count_100", [](std::string& b) { put_int_at(b, 752, 100); }, true},
    {"name_count_0", [](std::string& b) { put_int_at(b, 752, 0); }, true},
    {"name_unterminated", [](std::string& b) { std::memset(b.data() + 756 + 25 * 7, 'n', 25); }, false},
    {"last_name_unterminated", [](std::string& b) { std::memset(b.data() + 756 + 25 * 99, 'n', 25); }, false},
    {"name_of_24_characters",
     [](std::string& b) {
         // 24 characters and a terminator fill the 25 bytes exactly. The zero is written
         // explicitly so that the row does not depend on what the name held before; the rows above
         // fill all 25 bytes and are refused.
         std::memset(b.data() + 756 + 25 * 7, 'n', 24);
         b[756 + 25 * 7 + 24] = '\0';
     },
     true},
    {"frequency_low_below_range", [](std::string& b) { put_float_at(b, 624, 10.0f); }, false},
    {"frequency_band_too_narrow",
     [](std::string& b) {
         // 200 and 220 are each within range, but the band is only 20 wide where at least 50 is
         // needed.
         put_float_at(b, 624, 200.0f);
         put_float_at(b, 628, 220.0f);
     },
     false},
    {"no_solutions", [](std::string& b) { put_int_at(b, 632, 0); }, false},
    {"weights_not_100", [](std::string& b) { put_int_at(b, 644, 80); }, false},
    {"termination_unknown", [](std::string& b) { put_int_at(b, 656, 5); }, false},
    {"iterations_too_many", [](std::string& b) { put_int_at(b, 660, 20000); }, false},
    {"tolerance_zero", [](std::string& b) { put_float_at(b, 664, 0.0f); }, false},
    {"modal_switch_two", [](std::string& b) { put_int_at(b, 668, 2); }, false},
    {"room_length_negative", [](std::string& b) { put_float_at(b, 472, -3.0f); }, false},
    {"constrain_rule_in_use_outside_table", [](std::string& b) { put_int_at(b, 484, 9); }, false},
    {"stereo_ratio_min_above_range", [](std::string& b) { put_float_at(b, 616, 9.0f); }, false},
    {"constrain_rule_beyond_count", [](std::string& b) { put_int_at(b, 520, 9); }, true},
};

class damaged_file_table : public testing::TestWithParam<damage_case> {};

// A file whose counts, controlling loudspeakers, name indexes, name count, names, run or
// constraint settings, rules in use or room would lead the program outside its tables or
// ranges is refused and changes nothing; entries beyond the counts are taken as they stand.
TEST_P(damaged_file_table, refused_or_accepted) {
    std::string bytes = encode_configuration(valid_file_data(3));
    // Guards the assumption behind the table: with other counts, entries that the rows take as
    // used or unused would change sides and the expected verdicts would no longer hold.
    ASSERT_EQ(int_at(bytes, 264), 3);  // the rows assume three independent,
    ASSERT_EQ(int_at(bytes, 268), 4);  // four dependent loudspeakers
    GetParam().damage(bytes);
    data current = valid_file_data(40);
    const std::string before = encode_configuration(current);
    // Decodes straight from memory, so the table tests the checks on the content without any file
    // access.
    const load_result result = decode_configuration(bytes, current);
    if (GetParam().accepted) {
        EXPECT_EQ(result, load_result::ok);
        // Accepted bytes must come back exactly, so odd values in unused entries are kept and not
        // corrected.
        EXPECT_EQ(encode_configuration(current), bytes);
    } else {
        EXPECT_EQ(result, load_result::incorrect_format);
        // A refusal may come from a late field, such as the last name, yet the earlier fields must
        // not have been stored by then.
        EXPECT_EQ(encode_configuration(current), before);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, damaged_file_table, testing::ValuesIn(damage_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The configuration the program starts with, saved, loads again.
TEST(configuration_load, startup_configuration_saves_loadable) {
    // Zeroed first, so the names not set below are empty and terminated; loading checks entries
    // beyond the name count too.
    data d{};
    // The call below needs somewhere to put the constants, but they are not part of the file data
    // and are not looked at again.
    acoustic_constants constants{};
    set_builtin_defaults(d.settings, d.room.constraints, constants);
    set_default_configuration(d.room);
    d.room.independent[0].name_index = 1;
    d.room.dependent[0].name_index = 2;
    // Nine names are counted though only the first is filled in; empty names do not keep a file
    // from loading.
    d.names.speaker_name_count = 9;
    set_speaker_name(d.names, 0, "Unnamed");
    const std::string bytes = encode_configuration(d);
    data loaded{};
    // Decoding applies the range checks, so this fails if a built-in default ever moves outside
    // the range that loading accepts.
    ASSERT_EQ(decode_configuration(bytes, loaded), load_result::ok);
    EXPECT_EQ(encode_configuration(loaded), bytes);
}

}  // namespace
}  // namespace tessaly
