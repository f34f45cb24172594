// Listening seats from the window, on the scripted platform with the real engine: the seats
// dialog of Define > Advanced, a run that hears every seat, and the Room and Data views that
// show them.
#include <algorithm>
#include <string>
#include <vector>

#include "config/units.h"
#include "run_fixture.h"

namespace tessaly::testing {
namespace {

const char* const seats_dialog = "Listening seats";

std::string type(const std::string& text, int row, int axis) {
    return "type " + text + " in " + std::to_string(ctl_seats_first_offset + 3 * row + axis);
}
std::string check(int row) { return "check " + std::to_string(ctl_seats_first_in_use + row); }

// A sofa in the default room: a seat 0.6 m to either side of the listener and one half a
// metre behind it, typed into the first three rows.
dialog_script three_seats() {
    return {check(0), type("0", 0, 0),   type("0.6", 0, 1),  type("0", 0, 2),
            check(1), type("0", 1, 0),   type("-0.6", 1, 1), type("0", 1, 2),
            check(2), type("0.5", 2, 0), type("0", 2, 1),    type("0", 2, 2)};
}
const float sofa[3][3] = {{0, 0.6f, 0}, {0, -0.6f, 0}, {0.5f, 0, 0}};

// A listener's square, as opposed to a loudspeaker's diamond: its first two corners share
// their x.
struct square {
    int centre_x, centre_y, half;
};
std::vector<square> squares_in(const recording_canvas& r, const pen& p) {
    std::vector<square> found;
    for (const canvas_call& c : r.calls()) {
        if (c.op != canvas_op::polyline || c.xs.size() != 5 || c.xs[0] != c.xs[1] || c.ys[0] == c.ys[1]) continue;
        if (c.pen_value.style != p.style || c.pen_value.colour_value != p.colour_value) continue;
        const auto [left, right] = std::minmax_element(c.xs.begin(), c.xs.end());
        const auto [top, bottom] = std::minmax_element(c.ys.begin(), c.ys.end());
        found.push_back({(*left + *right) / 2, (*top + *bottom) / 2, (*right - *left) / 2});
    }
    return found;
}

int texts_holding(const recording_canvas& r, const std::string& part) {
    const std::vector<std::string> texts = r.text_strings();
    return static_cast<int>(
        std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != t.npos; }));
}

class seats_commands_test : public run_test {
protected:
    // The view's picture as the window paints it now.
    const recording_canvas& painted(int view) {
        window->on_command(view);
        platform.window.back_buffer().clear();
        platform.window.paint();
        return platform.window.back_buffer();
    }
};

// Three seats added through the dialog reach the record and the engine and make the
// configuration unsaved; a run then scores every seat, the Room view draws each seat beside
// the best listener in all three projections, and the Data view lists each seat's error.
TEST_F(seats_commands_test, three_seats_through_the_dialog_run_and_shown) {
    EXPECT_FALSE(configuration_unsaved(state()));
    platform.dialogs.expect(seats_dialog, [] {
        dialog_script s = three_seats();
        s.push_back("press " + std::to_string(ctl_seats_ok));
        return s;
    }());
    ASSERT_TRUE(platform.window.choose(menu_define, cmd_listening_seats));
    ASSERT_EQ(state().record.seats.count, 3);
    for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(state().record.seats.offset[k][axis], sofa[k][axis]);
    EXPECT_EQ(state().record.seats.mode, seats_mean);
    EXPECT_EQ(state().eng().work.seats, state().record.seats);
    // The .roi the window would write now carries the seats block, so the change is unsaved.
    EXPECT_GT(configuration_bytes(state()).size(), static_cast<std::size_t>(configuration_file_size));
    EXPECT_TRUE(configuration_unsaved(state()));

    run_to_finish();
    const optimization_results& results = state().shared.results;
    for (int k = 0; k < 3; ++k) EXPECT_GT(results.seat_errors[result_best][k], 0.0f) << k;

    const recording_canvas& room = painted(cmd_view_room);
    const std::vector<square> all = squares_in(room, state().display.current().best_pen);
    ASSERT_FALSE(all.empty());
    const int listener_half = std::max_element(all.begin(), all.end(), [](const square& a, const square& b) {
                                  return a.half < b.half;
                              })->half;
    std::vector<square> listeners, seats;
    for (const square& s : all) (s.half == listener_half ? listeners : seats).push_back(s);
    ASSERT_EQ(listeners.size(), 3u);  // side elevation, plan, front elevation
    ASSERT_EQ(seats.size(), 9u);
    for (const square& s : seats) EXPECT_EQ(s.half, std::max(1, listener_half / 2));
    // In the plan (the second projection) the two sofa seats stand level with the listener
    // across x, one to either side of it, and the third further along x.
    const square& plan_listener = listeners[1];
    const square& left = seats[1];
    const square& right = seats[4];
    const square& behind = seats[7];
    EXPECT_EQ(left.centre_x, plan_listener.centre_x);
    EXPECT_EQ(right.centre_x, plan_listener.centre_x);
    EXPECT_LT(left.centre_y, plan_listener.centre_y);  // y grows up the page
    EXPECT_GT(right.centre_y, plan_listener.centre_y);
    EXPECT_NEAR(plan_listener.centre_y - left.centre_y, right.centre_y - plan_listener.centre_y, 1);
    EXPECT_GT(behind.centre_x, plan_listener.centre_x);
    EXPECT_EQ(behind.centre_y, plan_listener.centre_y);
    for (const char* label : {"seat 1", "seat 2", "seat 3"}) EXPECT_EQ(texts_holding(room, label), 3) << label;

    const recording_canvas& data = painted(cmd_view_data);
    const std::vector<std::string> texts = data.text_strings();
    const char* const offsets[3] = {"(0, 0.6, 0)", "(0, -0.6, 0)", "(0.5, 0, 0)"};
    for (int k = 0; k < 3; ++k) {
        const std::string line =
            "Seat " + std::to_string(k + 1) + " " + offsets[k] +
            " error parameter for best solution so far: " + real_text(results.seat_errors[result_best][k], 5);
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
    }
}

// The choice of "Worst seat" is stored in the record and in the engine's copy the run reads,
// and "Mean of the seats" chosen again is stored back, the seats kept.
TEST_F(seats_commands_test, worst_seat_and_mean_stored_in_both_copies) {
    platform.dialogs.expect(seats_dialog, [] {
        dialog_script s = three_seats();
        s.push_back("press " + std::to_string(ctl_seats_worst));
        s.push_back("press " + std::to_string(ctl_seats_ok));
        return s;
    }());
    ASSERT_TRUE(platform.window.choose(menu_define, cmd_listening_seats));
    EXPECT_EQ(state().record.seats.mode, seats_worst);
    EXPECT_EQ(state().eng().work.seats.mode, seats_worst);
    count_configuration_as_saved();

    // OK on the seats as they are writes the same bytes: still saved.
    platform.dialogs.expect(seats_dialog, {"press " + std::to_string(ctl_seats_ok)});
    ASSERT_TRUE(platform.window.choose(menu_define, cmd_listening_seats));
    EXPECT_FALSE(configuration_unsaved(state()));

    platform.dialogs.expect(seats_dialog,
                            {"press " + std::to_string(ctl_seats_mean), "press " + std::to_string(ctl_seats_ok)});
    ASSERT_TRUE(platform.window.choose(menu_define, cmd_listening_seats));
    EXPECT_EQ(state().record.seats.mode, seats_mean);
    EXPECT_EQ(state().eng().work.seats.mode, seats_mean);
    EXPECT_EQ(state().record.seats.count, 3);
    // The choice is part of the .roi's seats block.
    EXPECT_TRUE(configuration_unsaved(state()));
}

// Through the window, a seat that leaves the room and an unreadable number are refused with
// their messages, and Cancel then leaves the configuration as it was, saved.
TEST_F(seats_commands_test, refusals_and_cancel_change_nothing) {
    const std::string before = configuration_bytes(state());
    platform.boxes.expect("Seat 1 (0, 2.2, 0) leaves the room (y) where the listener's box reaches 2.1335 m");
    platform.boxes.expect("Please check the x offset of seat 2");
    platform.dialogs.expect(seats_dialog, {check(0), type("2.2", 0, 1), "press 1", type("0.6", 0, 1), check(1),
                                           type("1,2", 1, 0), "press 1", "press 2"});
    ASSERT_TRUE(platform.window.choose(menu_define, cmd_listening_seats));
    EXPECT_EQ(platform.dialogs.last_run().result, ctl_seats_cancel);
    EXPECT_EQ(state().record.seats, listening_seats{});
    EXPECT_EQ(state().eng().work.seats, listening_seats{});
    EXPECT_EQ(configuration_bytes(state()), before);
    EXPECT_FALSE(configuration_unsaved(state()));
}

}  // namespace
}  // namespace tessaly::testing
