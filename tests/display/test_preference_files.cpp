#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "config/byte_io.h"
#include "config/file_faults.h"
#include "display/font_set.h"
#include "display/preference_files.h"
#include "display/preferences.h"
#include "support/scripted_message_boxes.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using test::read_file;
using test::temp_directory;
using test::write_file;

int32_t int_at(const std::string& bytes, int offset) {
    byte_reader r(std::string_view(bytes).substr(offset, 4));
    return r.get_int32();
}

colour_file_contents sample_colours() {
    colour_file_contents c;
    c.colours = scheme_colours{0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203, 0x040506};
    c.screen_font.height = -15;
    c.screen_font.weight = 400;
    c.screen_font.face_name = "DejaVu Sans";
    c.screen_font_record = encode_logical_font(c.screen_font);
    font_description printer;
    printer.height = -40;
    printer.face_name = "Printer Face";
    c.printer_font_record = encode_logical_font(printer);
    c.flags = preference_flags{1, 0, 1};  // metric, more wallpaper, grid
    return c;
}

names_file_contents sample_names() {
    names_file_contents n;
    n.reserved_word = 0x5A5A1234;
    n.print.font_scale = 2.0f / 3.0f;
    n.print.font_size_choice = 2;
    n.print.print_flags[3] = 0;
    n.print.print_colour_scheme = 1;
    n.print.only_best = 1;
    const char* names[] = {"Unnamed",  "Left",   "Right",  "Centre", "Dipole 1",
                           "Dipole 2", "Rear 1", "Rear 2", "Sub",    "Extra"};
    for (const char* name : names) {
        set_speaker_name(n.names, n.names.speaker_name_count, name);
        ++n.names.speaker_name_count;
    }
    for (std::size_t i = 0; i < n.reserved_block.size(); ++i) n.reserved_block[i] = static_cast<uint8_t>(i * 7);
    return n;
}

// colors.ini is 160 bytes with the seven colours, the two font records and the three flags
// (more wallpaper, frequency grid, metric units) at their offsets.
TEST(colour_file, layout) {
    const std::string bytes = encode_colour_file(sample_colours());
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(colours_file_size));
    const int32_t expected_colours[7] = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203, 0x040506};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(int_at(bytes, 4 * i), expected_colours[i]) << "colour " << i;
    EXPECT_EQ(int_at(bytes, 28), -15);
    EXPECT_EQ(bytes.substr(56, 11), "DejaVu Sans");
    EXPECT_EQ(int_at(bytes, 88), -40);
    EXPECT_EQ(bytes.substr(116, 12), "Printer Face");
    EXPECT_EQ(int_at(bytes, 148), 0);  // more wallpaper
    EXPECT_EQ(int_at(bytes, 152), 1);  // frequency grid
    EXPECT_EQ(int_at(bytes, 156), 1);  // metric units
}

// Reading a colors.ini and writing it again reproduces it byte for byte, padding included.
TEST(colour_file, round_trip_byte_for_byte) {
    std::string bytes = encode_colour_file(sample_colours());
    bytes[28 + 28 + 20] = 'x';  // a byte after the face name's terminator
    colour_file_contents c;
    ASSERT_TRUE(decode_colour_file(bytes, c));
    EXPECT_EQ(encode_colour_file(c), bytes);
}

// A changed screen font is written from its description, not from the record read.
TEST(colour_file, changed_font_is_encoded) {
    colour_file_contents c = sample_colours();
    c.screen_font.height = -20;
    colour_file_contents back;
    ASSERT_TRUE(decode_colour_file(encode_colour_file(c), back));
    EXPECT_EQ(back.screen_font.height, -20);
}

// A colors.ini of 159 bytes is refused and leaves what was there.
TEST(colour_file, short_file_refused) {
    const std::string bytes = encode_colour_file(sample_colours());
    colour_file_contents c;
    c.colours.background = 0x123456;
    EXPECT_FALSE(decode_colour_file(bytes.substr(0, colours_file_size - 1), c));
    EXPECT_EQ(c.colours.background, 0x123456u);
}

// A longer file is read by its first 160 bytes.
TEST(colour_file, longer_file_accepted) {
    colour_file_contents c;
    EXPECT_TRUE(decode_colour_file(encode_colour_file(sample_colours()) + "tail", c));
    EXPECT_EQ(c.colours.text, 0xDDEEFFu);
}

// names.ini is 2652 bytes: reserved word, print settings, count, 100 names, reserved block.
TEST(names_file, layout) {
    const std::string bytes = encode_names_file(sample_names());
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(names_file_size));
    EXPECT_EQ(int_at(bytes, 0), 0x5A5A1234);
    byte_reader scale(std::string_view(bytes).substr(4, 4));
    EXPECT_EQ(scale.get_float(), 2.0f / 3.0f);
    EXPECT_EQ(int_at(bytes, 8), 2);
    EXPECT_EQ(int_at(bytes, 12 + 4 * 3), 0);  // print flag of the Configuration view
    EXPECT_EQ(int_at(bytes, 40), 1);          // print scheme
    EXPECT_EQ(int_at(bytes, 44), 1);          // only best
    EXPECT_EQ(int_at(bytes, 48), 10);
    EXPECT_EQ(std::string(bytes.c_str() + 52), "Unnamed");
    EXPECT_EQ(std::string(bytes.c_str() + 52 + 25 * 9), "Extra");
    EXPECT_EQ(static_cast<uint8_t>(bytes[2552 + 3]), 21);
}

// Reading names.ini and writing it again reproduces it byte for byte.
TEST(names_file, round_trip_byte_for_byte) {
    const std::string bytes = encode_names_file(sample_names());
    names_file_contents n;
    ASSERT_TRUE(decode_names_file(bytes, n));
    EXPECT_EQ(encode_names_file(n), bytes);
}

struct refused_names_row {
    const char* name;
    void (*spoil)(std::string& bytes);
};

void set_count(std::string& bytes, int32_t count) {
    byte_writer w;
    w.put_int32(count);
    bytes.replace(48, 4, w.bytes());
}

const refused_names_row refused_names_files[] = {
    {"one byte short", [](std::string& b) { b.pop_back(); }},
    {"empty", [](std::string& b) { b.clear(); }},
    {"name count 101", [](std::string& b) { set_count(b, 101); }},
    {"negative name count", [](std::string& b) { set_count(b, -1); }},
    {"name in use without terminator", [](std::string& b) { std::memset(&b[52 + 25 * 4], 'Z', 25); }},
};

// A short names.ini, a count outside the table or an unterminated name in use is refused.
TEST(names_file, unusable_files_refused) {
    for (const refused_names_row& row : refused_names_files) {
        std::string bytes = encode_names_file(sample_names());
        row.spoil(bytes);
        names_file_contents n;
        n.reserved_word = 77;
        EXPECT_FALSE(decode_names_file(bytes, n)) << row.name;
        EXPECT_EQ(n.reserved_word, 77) << row.name;
    }
}

// Entries beyond the count are kept as they are, terminated or not, and written back.
TEST(names_file, entries_beyond_the_count_kept) {
    std::string bytes = encode_names_file(sample_names());
    std::memset(&bytes[52 + 25 * 50], 'Q', 25);
    names_file_contents n;
    ASSERT_TRUE(decode_names_file(bytes, n));
    EXPECT_EQ(encode_names_file(n), bytes);
}

// The full count of 100 names is accepted.
TEST(names_file, hundred_names_accepted) {
    names_file_contents full = sample_names();
    for (int i = full.names.speaker_name_count; i < max_names; ++i) set_speaker_name(full.names, i, "n");
    full.names.speaker_name_count = max_names;
    names_file_contents n;
    EXPECT_TRUE(decode_names_file(encode_names_file(full), n));
}

class preferences_in_directory : public ::testing::Test {
protected:
    void write_both() {
        ASSERT_TRUE(write_colour_file(dir.file(colours_file_name), sample_colours()));
        ASSERT_TRUE(write_names_file(dir.file(names_file_name), sample_names()));
    }
    temp_directory dir;
    display_state display;
    names_file_contents names;
};

// With both files present the colour sets and the screen fonts are built from them.
TEST_F(preferences_in_directory, read_builds_colours_and_fonts) {
    write_both();
    ASSERT_EQ(read_preferences(dir.app_directory(), display, names), 0);
    EXPECT_EQ(display.schemes[scheme_color].background_colour, 0x112233u);
    EXPECT_EQ(display.schemes[scheme_color].best_pen.colour_value, 0x778899u);
    EXPECT_EQ(display.schemes[scheme_color].grid_pen.style, pen_style::dotted);
    EXPECT_EQ(display.font_sets[font_set_screen].font[font_normal].height, -15);
    EXPECT_EQ(display.font_sets[font_set_screen].font[font_heading].height, -19);
    EXPECT_EQ(display.stored.flags.metric_units, 1);
    EXPECT_EQ(names.names.speaker_name_count, 10);
    EXPECT_EQ(names.print.only_best, 1);
}

struct missing_row {
    const char* name;
    bool colours_present;
    bool names_present;
};
const missing_row missing_files[] = {
    {"colors.ini missing", false, true},
    {"names.ini missing", true, false},
    {"both missing", false, false},
};

// A missing file fails the reading and changes nothing.
TEST_F(preferences_in_directory, missing_file_fails) {
    for (const missing_row& row : missing_files) {
        temp_directory d;
        if (row.colours_present) write_colour_file(d.file(colours_file_name), sample_colours());
        if (row.names_present) write_names_file(d.file(names_file_name), sample_names());
        display_state ds;
        names_file_contents ns;
        ns.reserved_word = 5;
        EXPECT_EQ(read_preferences(d.app_directory(), ds, ns), -1) << row.name;
        EXPECT_EQ(ns.reserved_word, 5) << row.name;
        EXPECT_EQ(ds.stored.colours.background, 0u) << row.name;
    }
}

// A colors.ini of 159 bytes fails at start.
TEST_F(preferences_in_directory, short_colour_file_fails) {
    write_both();
    const std::string bytes = read_file(dir.file(colours_file_name));
    write_file(dir.file(colours_file_name), bytes.substr(0, colours_file_size - 1));
    EXPECT_EQ(read_preferences(dir.app_directory(), display, names), -1);
}

// Saving writes the "Color" scheme's colours whatever scheme is shown, and reading the
// saved files gives the same bytes back.
TEST_F(preferences_in_directory, save_round_trip) {
    write_both();
    ASSERT_EQ(read_preferences(dir.app_directory(), display, names), 0);
    const std::string colours_before = read_file(dir.file(colours_file_name));
    const std::string names_before = read_file(dir.file(names_file_name));
    display.display_scheme = scheme_black_on_white;
    scripted_message_boxes boxes;
    EXPECT_TRUE(save_colours(dir.app_directory(), display, boxes));
    EXPECT_TRUE(save_names(dir.app_directory(), names, boxes));
    EXPECT_EQ(read_file(dir.file(colours_file_name)), colours_before);
    EXPECT_EQ(read_file(dir.file(names_file_name)), names_before);
    EXPECT_TRUE(boxes.shown().empty());
}

struct unwritable_row {
    const char* name;
    bool colours;
    const char* file_name;
};
const unwritable_row unwritable_files[] = {
    {"colors.ini", true, colours_file_name},
    {"names.ini", false, names_file_name},
};

// A file that cannot be written is reported by its name.
TEST_F(preferences_in_directory, unwritable_file_reported) {
    for (const unwritable_row& row : unwritable_files) {
        const std::string missing_dir = dir.app_directory() + "no-such-directory/";
        scripted_message_boxes boxes;
        boxes.answer(box_answer::ok);
        const bool saved =
            row.colours ? save_colours(missing_dir, display, boxes) : save_names(missing_dir, names, boxes);
        EXPECT_FALSE(saved) << row.name;
        ASSERT_EQ(boxes.shown().size(), 1u) << row.name;
        EXPECT_NE(boxes.texts()[0].find(row.file_name), std::string::npos) << row.name;
        EXPECT_EQ(boxes.requests()[0].icon, box_icon::warning) << row.name;
    }
}

// A colors.ini whose screen font is taller than any font the program builds is refused where
// it is read, so no size ratio overflows; the tallest accepted height reads.
TEST(colour_file, font_height_beyond_the_largest_refused) {
    const struct {
        int32_t height;
        bool accepted;
    } rows[] = {{2147483647, false},           {-2147483647 - 1, false}, {max_font_height + 1, false},
                {-max_font_height - 1, false}, {max_font_height, true},  {-max_font_height, true}};
    for (const auto& row : rows) {
        colour_file_contents c = sample_colours();
        c.screen_font.height = row.height;
        c.screen_font_record = encode_logical_font(c.screen_font);
        colour_file_contents out;
        out.colours.background = 0x123456;
        std::string problem;
        EXPECT_EQ(decode_colour_file(encode_colour_file(c), out, &problem), row.accepted) << row.height;
        if (!row.accepted) {
            EXPECT_EQ(problem, "the screen font height " + std::to_string(row.height) + " is outside -16384 to 16384");
            EXPECT_EQ(out.colours.background, 0x123456u);
        }
    }
}

// A folder, a FIFO without a writer or an endless device in the place of colors.ini or
// names.ini is refused at once with a message naming it: no abort, no hang, no allocation
// without end.
TEST(preference_files, not_a_file_refused) {
    temp_directory dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ::mkdir(dir.file("folder").c_str(), 0700);
    const struct {
        std::string path;
        const char* kind;
    } rows[] = {{dir.file("folder"), "a folder"}, {dir.file("fifo"), "a FIFO"}, {"/dev/zero", "a device"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        colour_file_contents colours;
        names_file_contents names;
        std::string colours_problem, names_problem;
        EXPECT_FALSE(read_colour_file(row.path, colours, &colours_problem));
        EXPECT_FALSE(read_names_file(row.path, names, &names_problem));
        EXPECT_EQ(colours_problem, row.path + " is " + row.kind + ", not a file");
        EXPECT_EQ(names_problem, row.path + " is " + row.kind + ", not a file");
    }
}

// Start-up fails, without ending the process, when colors.ini or names.ini is a folder.
TEST(preference_files, folder_fails_the_start) {
    for (const char* name : {colours_file_name, names_file_name}) {
        temp_directory dir;
        ASSERT_TRUE(write_colour_file(dir.file(colours_file_name), sample_colours()));
        ASSERT_TRUE(write_names_file(dir.file(names_file_name), sample_names()));
        ASSERT_EQ(::unlink(dir.file(name).c_str()), 0);
        ASSERT_EQ(::mkdir(dir.file(name).c_str(), 0700), 0);
        display_state display;
        names_file_contents names;
        EXPECT_EQ(read_preferences(dir.app_directory(), display, names), -1) << name;
    }
}

// A layout problem names the file and the value.
TEST(preference_files, problems_name_file_and_value) {
    temp_directory dir;
    write_file(dir.file(colours_file_name), encode_colour_file(sample_colours()).substr(0, 159));
    std::string bytes = encode_names_file(sample_names());
    set_count(bytes, 101);
    write_file(dir.file(names_file_name), bytes);
    colour_file_contents colours;
    names_file_contents names;
    std::string problem;
    EXPECT_FALSE(read_colour_file(dir.file(colours_file_name), colours, &problem));
    EXPECT_EQ(problem, dir.file(colours_file_name) + ": it holds 159 bytes, fewer than the 160 of its layout");
    EXPECT_FALSE(read_names_file(dir.file(names_file_name), names, &problem));
    EXPECT_EQ(problem, dir.file(names_file_name) + ": the name count 101 is outside 0 to 100");
}

// A save of colors.ini or names.ini that fails part way (a file-size limit) leaves the
// earlier file byte for byte, so the next start still reads it.
TEST_F(preferences_in_directory, failed_save_leaves_the_earlier_file) {
    write_both();
    ASSERT_EQ(read_preferences(dir.app_directory(), display, names), 0);
    const std::string colours_before = read_file(dir.file(colours_file_name));
    const std::string names_before = read_file(dir.file(names_file_name));
    display.stored.colours.background = 0x00FF00;
    set_speaker_name(names.names, 3, "Changed");
    scripted_message_boxes boxes;
    boxes.answer({box_answer::ok, box_answer::ok});
    bool colours_saved = true, names_saved = true;
    {
        test::file_size_limit limit(100);
        colours_saved = save_colours(dir.app_directory(), display, boxes);
        names_saved = save_names(dir.app_directory(), names, boxes);
    }
    EXPECT_FALSE(colours_saved);
    EXPECT_FALSE(names_saved);
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(read_file(dir.file(colours_file_name)), colours_before);
    EXPECT_EQ(read_file(dir.file(names_file_name)), names_before);
    display_state again;
    names_file_contents names_again;
    EXPECT_EQ(read_preferences(dir.app_directory(), again, names_again), 0);
}

// Where the application directory takes no new file, the preference files the user may
// write are still saved (in place).
TEST_F(preferences_in_directory, saved_in_place_where_the_folder_is_closed) {
    write_both();
    ASSERT_EQ(read_preferences(dir.app_directory(), display, names), 0);
    display.stored.colours.background = 0x00FF00;
    const std::string expected = encode_colour_file(display.stored);
    const std::string folder = dir.app_directory().substr(0, dir.app_directory().size() - 1);
    EXPECT_TRUE(test::with_folder_closed(folder, dir.file(colours_file_name), [&] {
        return write_colour_file(dir.file(colours_file_name), display.stored);
    }));
    EXPECT_EQ(read_file(dir.file(colours_file_name)), expected);
}

// The files shipped in the run directory read, with the nine reserved names.
TEST(shipped_preferences, read_from_the_run_directory) {
    display_state display;
    names_file_contents names;
    ASSERT_EQ(read_preferences(std::string(TESSALY_RUN_DIR) + "/", display, names), 0);
    EXPECT_EQ(names.names.speaker_name_count, reserved_names);
    EXPECT_STREQ(names.names.speaker_names[0], "Unnamed");
    EXPECT_EQ(display.stored.screen_font.face_name, "DejaVu Sans");
    EXPECT_EQ(display.stored.screen_font.height, -15);
    EXPECT_NE(display.stored.colours.background, display.stored.colours.text);
}

}  // namespace
}  // namespace tessaly
