#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/startup_data.h"
#include "config/units.h"
#include "dialogs/seats_dialog.h"
#include "dialogs/settings_dialog_fixture.h"
#include "resources/drawmenu.h"
#include "resources/seats_dialog.h"

namespace tessaly {
namespace {

using testing::input_caption;
using testing::inspect;

const char* const seats_dialog = "Listening seats";

// The default room, 5.791 x 4.267 x 3.048 m, with the listener free along x from 2.438 to
// 4.267 m and fixed at y 2.1335 and z 1.14 m.
room_configuration default_room() {
    room_configuration room{};
    set_default_configuration(room);
    return room;
}

std::string type(const std::string& text, int row, int axis) {
    return "type " + text + " in " + std::to_string(ctl_seats_first_offset + 3 * row + axis);
}
std::string check(int row) { return "check " + std::to_string(ctl_seats_first_in_use + row); }
std::string press(int control) { return "press " + std::to_string(control); }

// The steps typing one seat's three offsets into `row` and checking it.
std::vector<std::string> seat_row(int row, const char* x, const char* y, const char* z) {
    return {check(row), type(x, row, 0), type(y, row, 1), type(z, row, 2)};
}

struct seat_offset {
    float x, y, z;
};

void expect_offsets(const listening_seats& seats, const std::vector<seat_offset>& expected) {
    ASSERT_EQ(seats.count, static_cast<int32_t>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(seats.offset[k][0], expected[k].x, 1e-6f);
        EXPECT_NEAR(seats.offset[k][1], expected[k].y, 1e-6f);
        EXPECT_NEAR(seats.offset[k][2], expected[k].z, 1e-6f);
    }
}

class seats_dialog_test : public ::testing::Test {
protected:
    int run(length_units units = length_units::metres) {
        return edit_listening_seats(dialogs_, boxes_, record_, engine_copy_, units);
    }
    scripted_dialog_host dialogs_;
    scripted_message_boxes boxes_;
    room_configuration record_ = default_room();
    listening_seats engine_copy_ = record_.seats;
};

// The template has its name and caption, one "Seat N" check box and three offset boxes a row
// for each of the eight seats, the two choices as one radio run, and OK and Cancel.
TEST(seats_template, rows_choice_and_buttons) {
    const dialog_template& t = listening_seats_template();
    EXPECT_EQ(t.name, "Listening seats");
    EXPECT_EQ(t.caption, "Listening seats");
    const auto kind_of = [&t](int id) {
        int found = 0;
        dialog_control::kind kind = dialog_control::static_text;
        std::string text;
        for (const dialog_control& c : t.controls)
            if (c.id == id) {
                ++found;
                kind = c.type;
                text = c.text;
            }
        EXPECT_EQ(found, 1) << id;
        return std::make_pair(kind, text);
    };
    for (int row = 0; row < max_seats; ++row) {
        EXPECT_EQ(kind_of(ctl_seats_first_in_use + row),
                  std::make_pair(dialog_control::check_box, "Seat " + std::to_string(row + 1)));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(kind_of(ctl_seats_first_offset + 3 * row + axis).first, dialog_control::edit);
    }
    EXPECT_EQ(kind_of(ctl_seats_mean), std::make_pair(dialog_control::radio_button, std::string("Mean of the seats")));
    EXPECT_EQ(kind_of(ctl_seats_worst), std::make_pair(dialog_control::radio_button, std::string("Worst seat")));
    EXPECT_EQ(kind_of(ctl_seats_ok), std::make_pair(dialog_control::default_push_button, std::string("&OK")));
    EXPECT_EQ(kind_of(ctl_seats_cancel), std::make_pair(dialog_control::push_button, std::string("&Cancel")));
    // The two choices stand next to each other, so that they form one run of radio buttons.
    std::size_t mean_at = 0, worst_at = 0;
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        if (t.controls[i].id == ctl_seats_mean) mean_at = i;
        if (t.controls[i].id == ctl_seats_worst) worst_at = i;
    }
    EXPECT_EQ(worst_at, mean_at + 1);
}

// Opening shows the seats in use checked with their offsets in the user's units, the other
// rows unchecked at 0, and the stored choice selected.
TEST_F(seats_dialog_test, opens_with_the_current_seats) {
    struct row {
        const char* name;
        length_units units;
        int32_t mode;
        const char* first_y;
        const char* second_x;
    };
    const row rows[] = {
        {"metres_mean", length_units::metres, seats_mean, "0.6", "-0.3048"},
        {"feet_worst", length_units::feet_and_inches, seats_worst, "2'0\"", "-1'0\""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        room_configuration record = default_room();
        record.seats.count = 2;
        record.seats.mode = r.mode;
        record.seats.offset[0][1] = r.units == length_units::metres ? 0.6f : 0.6096f;
        record.seats.offset[1][0] = -0.3048f;
        listening_seats engine_copy = record.seats;
        std::vector<bool> in_use;
        std::string first_y, second_x, unused_z;
        bool mean = false, worst = false;
        dialogs.expect(seats_dialog, {inspect([&](scripted_controls& c) {
                                          for (int k = 0; k < max_seats; ++k)
                                              in_use.push_back(c.checked(ctl_seats_first_in_use + k));
                                          first_y = c.text(ctl_seats_first_offset + 1);
                                          second_x = c.text(ctl_seats_first_offset + 3);
                                          unused_z = c.text(ctl_seats_first_offset + 3 * 7 + 2);
                                          mean = c.checked(ctl_seats_mean);
                                          worst = c.checked(ctl_seats_worst);
                                      }),
                                      "press 2"});
        EXPECT_EQ(edit_listening_seats(dialogs, boxes_, record, engine_copy, r.units), ctl_seats_cancel);
        EXPECT_EQ(in_use, (std::vector<bool>{true, true, false, false, false, false, false, false}));
        EXPECT_EQ(first_y, r.first_y);
        EXPECT_EQ(second_x, r.second_x);
        EXPECT_EQ(unused_z, r.units == length_units::metres ? "0" : "0'0\"");
        EXPECT_EQ(mean, r.mode == seats_mean);
        EXPECT_EQ(worst, r.mode == seats_worst);
    }
}

// OK stores the checked rows, packed in their order, and the choice, into the record and the
// engine's copy alike; unchecked rows are not read, whatever they hold.
TEST_F(seats_dialog_test, ok_stores_checked_rows_packed_in_both_copies) {
    struct row {
        const char* name;
        length_units units;
        std::vector<std::string> steps;
        int32_t mode;
        std::vector<seat_offset> expected;
    };
    const auto steps_of = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const row rows[] = {
        {"sofa_of_three_mean",
         length_units::metres,
         steps_of({seat_row(0, "0", "0.6", "0"), seat_row(1, "0", "-0.6", "0"), seat_row(2, "-0.9", "0", "-0.1")}),
         seats_mean,
         {{0, 0.6f, 0}, {0, -0.6f, 0}, {-0.9f, 0, -0.1f}}},
        {"gaps_packed_worst",
         length_units::metres,
         steps_of({seat_row(1, "0.5", "0", "0"),
                   {type("abc", 2, 0)},
                   seat_row(5, "0", "0.4", "0.2"),
                   {press(ctl_seats_worst)}}),
         seats_worst,
         {{0.5f, 0, 0}, {0, 0.4f, 0.2f}}},
        {"feet_and_inches",
         length_units::feet_and_inches,
         steps_of({seat_row(0, "0", "2'", "-3\"")}),
         seats_mean,
         {{0, 0.6096f, -0.0762f}}},
        {"none", length_units::metres, {press(ctl_seats_worst)}, seats_worst, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        scripted_message_boxes boxes;
        room_configuration record = default_room();
        listening_seats engine_copy{};
        dialog_script script(r.steps.begin(), r.steps.end());
        script.push_back(press(ctl_seats_ok));
        dialogs.expect(seats_dialog, script);
        EXPECT_EQ(edit_listening_seats(dialogs, boxes, record, engine_copy, r.units), ctl_seats_ok);
        EXPECT_TRUE(boxes.shown().empty());
        expect_offsets(record.seats, r.expected);
        EXPECT_EQ(record.seats.mode, r.mode);
        EXPECT_EQ(engine_copy, record.seats);
        EXPECT_EQ(seats_problem(record), "");
    }
}

// Unchecking a row drops that seat; the rows after it close up.
TEST_F(seats_dialog_test, unchecking_removes_a_seat) {
    record_.seats.count = 3;
    record_.seats.offset[0][1] = 0.6f;
    record_.seats.offset[1][1] = -0.6f;
    record_.seats.offset[2][0] = -0.5f;
    dialogs_.expect(seats_dialog, {"uncheck " + std::to_string(ctl_seats_first_in_use + 1), press(ctl_seats_ok)});
    EXPECT_EQ(run(), ctl_seats_ok);
    expect_offsets(record_.seats, {{0, 0.6f, 0}, {-0.5f, 0, 0}});
    EXPECT_EQ(engine_copy_, record_.seats);
}

// A box still holding the text it was filled with keeps the stored value exactly, not the
// rounding shown; an edited box is read from its text.
TEST_F(seats_dialog_test, unchanged_boxes_keep_their_values) {
    struct row {
        const char* name;
        length_units units;
        float edited_y_m;  // "0.25" typed into the y box
    };
    const row rows[] = {{"metres", length_units::metres, 0.25f}, {"feet", length_units::feet_and_inches, 0.0762f}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        record_.seats.count = 1;
        record_.seats.offset[0][0] = 0.123456f;
        record_.seats.offset[0][1] = 0.654321f;
        record_.seats.offset[0][2] = -0.0987654f;
        dialogs_.expect(seats_dialog, {type("0.25", 0, 1), press(ctl_seats_ok)});
        EXPECT_EQ(edit_listening_seats(dialogs_, boxes_, record_, engine_copy_, r.units), ctl_seats_ok);
        EXPECT_EQ(record_.seats.offset[0][0], 0.123456f);
        EXPECT_NEAR(record_.seats.offset[0][1], r.edited_y_m, 1e-6f);
        EXPECT_EQ(record_.seats.offset[0][2], -0.0987654f);
    }
}

// A seat that leaves the room somewhere in the listener's box, and a number that cannot be
// read, are refused with a message naming the seat's row; the dialog stays open and neither
// copy changes.
TEST_F(seats_dialog_test, refuses_a_seat_outside_the_room_and_an_unreadable_number) {
    struct row {
        const char* name;
        length_units units;
        std::vector<std::string> steps;
        const char* message;
    };
    const row rows[] = {
        // The listener may stand at x 4.267 m: 1.6 m further is past the 5.791 m wall.
        {"beyond_the_far_end_of_the_box", length_units::metres, seat_row(1, "1.6", "0", "0"),
         "Seat 2 (1.6, 0, 0) leaves the room (x) where the listener's box reaches 4.267 m"},
        {"through_the_side_wall", length_units::metres, seat_row(0, "0", "2.2", "0"),
         "Seat 1 (0, 2.2, 0) leaves the room (y) where the listener's box reaches 2.1335 m"},
        {"under_the_floor_in_feet", length_units::feet_and_inches, seat_row(2, "0", "0", "-4'"),
         "Seat 3 (0, 0, -1.2192) leaves the room (z) where the listener's box reaches 1.14 m"},
        {"letters", length_units::metres, seat_row(0, "0", "abc", "0"), "Please check the y offset of seat 1"},
        {"empty", length_units::metres, seat_row(3, "", "0", "0"), "Please check the x offset of seat 4"},
        {"sign_alone", length_units::metres, seat_row(0, "0", "0", "-"), "Please check the z offset of seat 1"},
        {"metres_in_feet", length_units::feet_and_inches, seat_row(0, "0.5m", "0", "0"),
         "Please check the x offset of seat 1"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        scripted_message_boxes boxes;
        room_configuration record = default_room();
        record.seats.count = 1;
        record.seats.offset[0][1] = -0.6f;
        const listening_seats before = record.seats;
        listening_seats engine_copy = before;
        bool open_after = false;
        dialog_script script(r.steps.begin(), r.steps.end());
        script.push_back(press(ctl_seats_ok));
        script.push_back(inspect([&](scripted_controls& c) { open_after = !c.ended(); }));
        dialogs.expect(seats_dialog, script);
        boxes.expect(r.message);
        EXPECT_EQ(edit_listening_seats(dialogs, boxes, record, engine_copy, r.units), ctl_seats_cancel);
        EXPECT_TRUE(open_after);
        const std::vector<message_box_request> shown = boxes.requests();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, input_caption);
        EXPECT_EQ(shown[0].buttons, box_buttons::ok_cancel);
        EXPECT_EQ(record.seats, before);
        EXPECT_EQ(engine_copy, before);
    }
}

// A refused entry corrected in the same dialog is then stored.
TEST_F(seats_dialog_test, a_corrected_entry_is_accepted) {
    boxes_.expect("Please check the y offset of seat 1");
    std::vector<std::string> steps = seat_row(0, "0", "x", "0");
    dialog_script script(steps.begin(), steps.end());
    script.push_back(press(ctl_seats_ok));
    script.push_back(type("0.6", 0, 1));
    script.push_back(press(ctl_seats_ok));
    dialogs_.expect(seats_dialog, script);
    EXPECT_EQ(run(), ctl_seats_ok);
    expect_offsets(record_.seats, {{0, 0.6f, 0}});
    EXPECT_EQ(engine_copy_, record_.seats);
}

// Cancel, or Escape, after any edits leaves the record's seats and the engine's copy as they were,
// even where the two differed.
TEST_F(seats_dialog_test, cancel_changes_nothing) {
    record_.seats.count = 1;
    record_.seats.offset[0][1] = 0.6f;
    engine_copy_ = listening_seats{};
    const listening_seats record_before = record_.seats;
    for (const char* closing : {"press 2", "cancel"}) {
        SCOPED_TRACE(closing);
        std::vector<std::string> steps = seat_row(1, "0", "-0.6", "0");
        steps.push_back(press(ctl_seats_worst));
        steps.push_back("uncheck " + std::to_string(ctl_seats_first_in_use));
        dialog_script script(steps.begin(), steps.end());
        script.push_back(closing);
        dialogs_.expect(seats_dialog, script);
        EXPECT_EQ(run(), ctl_seats_cancel);
        EXPECT_EQ(record_.seats, record_before);
        EXPECT_EQ(engine_copy_, listening_seats{});
    }
}

}  // namespace
}  // namespace tessaly
