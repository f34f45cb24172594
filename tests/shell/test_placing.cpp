// Placing by hand through the scripted window: the command and its title, the keys and the
// mouse, the limits, the views, and the evaluation kept apart from the run's.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "optimizer/positions.h"
#include "platform/menu_types.h"
#include "run_fixture.h"
#include "shell/view_snapshot.h"
#include "support/recording_canvas.h"
#include "views/draw_view.h"
#include "views/paint_screen.h"

namespace tessaly::testing {
namespace {

constexpr float position_tolerance_m = 1e-5f;

// The default configuration's listener box in x, metres; its y and z are fixed.
constexpr float listener_x_min = 2.438f;
constexpr float listener_x_max = 4.267f;

class placing_test : public shell_test {
protected:
    void SetUp() override { start(); }

    void turn_on() {
        ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));
        ASSERT_TRUE(window->placing().active());
    }
    float listener(int axis) { return window->placing().arrangement()[listener_element(state().eng().work, axis)]; }
    // Keys, each followed by the evaluation it asked for.
    void keys(int key, int times, bool shift = false) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(platform.window.key(key, shift));
        window->placing().wait_until_evaluated();
    }
    bool painted_text_starting(const std::string& start) {
        platform.window.back_buffer().clear();
        platform.window.paint();
        for (const std::string& t : platform.window.back_buffer().text_strings())
            if (t.rfind(start, 0) == 0) return true;
        return false;
    }
};

// Place by Hand before any run shows the Room view, enables it and Keep for Comparison, and
// says so in the title; chosen again, it gives all of that back.
TEST_F(placing_test, turns_on_before_any_run_and_off_again) {
    EXPECT_FALSE(platform.window.item_enabled(menu_view, cmd_view_room));
    const std::string title = state().window_title;
    turn_on();
    EXPECT_EQ(state().view_mode, cmd_view_room);
    EXPECT_EQ(platform.window.title(), title + " - placing by hand");
    EXPECT_TRUE(platform.window.item_enabled(menu_view, cmd_view_room));
    EXPECT_TRUE(platform.window.item_enabled(menu_view, cmd_keep_for_comparison));
    EXPECT_TRUE(bar_checked(menu_view, cmd_place_by_hand));

    ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));
    EXPECT_FALSE(window->placing().active());
    EXPECT_EQ(platform.window.title(), title);
    EXPECT_FALSE(platform.window.item_enabled(menu_view, cmd_view_room));
    EXPECT_FALSE(platform.window.item_enabled(menu_view, cmd_keep_for_comparison));
    EXPECT_FALSE(bar_checked(menu_view, cmd_place_by_hand));
    EXPECT_FALSE(state().placing.active);
}

// Without a run the listener starts in the middle of its box; Right moves it 1 cm, Shift+Right
// 10 cm, and it stops at its box's maximum, which the foot of the Room view names.
TEST_F(placing_test, keys_move_the_listener_and_stop_at_its_box) {
    turn_on();
    const float start = 0.5f * (listener_x_min + listener_x_max);
    EXPECT_NEAR(listener(0), start, position_tolerance_m);
    keys(virtual_key::right, 1);
    EXPECT_NEAR(listener(0), start + 0.01f, position_tolerance_m);
    keys(virtual_key::right, 1, true);
    EXPECT_NEAR(listener(0), start + 0.11f, position_tolerance_m);
    EXPECT_EQ(state().placing.limit.kind, placing_limit_kind::none);
    EXPECT_FALSE(painted_text_starting("The listener stops"));

    keys(virtual_key::right, 10, true);
    EXPECT_FLOAT_EQ(listener(0), listener_x_max);
    EXPECT_EQ(state().placing.limit.kind, placing_limit_kind::box);
    EXPECT_TRUE(state().placing.limit.at_maximum);
    EXPECT_TRUE(painted_text_starting("The listener stops at its box's maximum x: "));
    // The fixed height is a limit too: Page Up does not move it.
    keys(virtual_key::page_up, 1);
    EXPECT_FLOAT_EQ(listener(2), 1.140f);
    EXPECT_TRUE(painted_text_starting("The listener stops at its box's maximum z: "));
}

// Tab goes from the listener to ILS1 and round again; Shift+Tab goes back; the arrows then
// move the element chosen, Up in +y.
TEST_F(placing_test, tab_chooses_the_element_the_keys_move) {
    turn_on();
    EXPECT_EQ(window->placing().selected(), 0);
    keys(virtual_key::tab, 1);
    EXPECT_EQ(window->placing().selected(), 1);
    keys(virtual_key::tab, 1);
    EXPECT_EQ(window->placing().selected(), 0);
    keys(virtual_key::tab, 1, true);
    EXPECT_EQ(window->placing().selected(), 1);
    const float y = window->placing().arrangement()[1];
    const float x = listener(0);
    keys(virtual_key::up, 2);
    EXPECT_NEAR(window->placing().arrangement()[1], y + 0.02f, position_tolerance_m);
    EXPECT_FLOAT_EQ(listener(0), x);
}

// Escape returns every element to the start arrangement and clears the limit.
TEST_F(placing_test, escape_returns_to_the_start) {
    turn_on();
    const std::vector<float> start(window->placing().arrangement(), window->placing().arrangement() + max_vector);
    keys(virtual_key::left, 30, true);
    keys(virtual_key::tab, 1);
    keys(virtual_key::down, 3);
    keys(virtual_key::escape, 1);
    EXPECT_EQ(std::vector<float>(window->placing().arrangement(), window->placing().arrangement() + max_vector), start);
    EXPECT_EQ(state().placing.limit.kind, placing_limit_kind::none);
}

// Keys do nothing in another view, and the mode cannot start while a run goes, when its item
// is grayed.
TEST_F(placing_test, only_the_room_view_without_a_run_takes_moves) {
    turn_on();
    const float x = listener(0);
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_view_configuration));
    EXPECT_FALSE(platform.window.key(virtual_key::right));
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_view_room));
    state().run_in_progress = true;
    EXPECT_FALSE(platform.window.key(virtual_key::right));
    EXPECT_FLOAT_EQ(listener(0), x);
    window->on_command(cmd_place_by_hand);
    EXPECT_TRUE(window->placing().active());
    state().run_in_progress = false;
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));

    state().run_in_progress = true;
    window->on_command(cmd_place_by_hand);
    EXPECT_FALSE(window->placing().active());
    platform.window.paint();
    EXPECT_FALSE(platform.window.item_enabled(menu_view, cmd_place_by_hand));
    state().run_in_progress = false;
    platform.window.paint();
    EXPECT_TRUE(platform.window.item_enabled(menu_view, cmd_place_by_hand));
}

// Where the listener's marker stands in the side elevation, in client pixels: where the
// constraints settled it, which is what a press must hit.
struct marker_at {
    int x, y;
    float x_m;
};

// A drag of the listener's marker in the side elevation puts it under the pointer, and a drag
// past the wall leaves it at its box's maximum x.
TEST_F(placing_test, a_drag_moves_the_listener_and_stops_at_its_box) {
    turn_on();
    const auto marker = [this] {
        platform.window.paint();
        const room_projections& p = window->placing().projections();
        const room_projection& side = p.frames[0];
        const float* shown = &state().placing.shown.positions[result_current][listener_element(state().eng().work, 0)];
        const int margin = screen_view_margin_px;
        return marker_at{static_cast<int>(std::lround(side.box.left + shown[0] * p.scale)) + margin,
                         static_cast<int>(std::lround(side.box.bottom - shown[2] * p.scale)) + margin, shown[0]};
    };
    const marker_at m = marker();
    const room_projections& p = window->placing().projections();
    ASSERT_TRUE(p.drawn);
    ASSERT_EQ(p.frames[0].horizontal_axis, 0);
    const int dx = -20;
    platform.window.drag(m.x, m.y, m.x + dx, m.y);
    window->placing().wait_until_evaluated();
    const double pixel_m = 1.0 / p.scale;
    EXPECT_NEAR(listener(0), m.x_m + dx * pixel_m, pixel_m);
    EXPECT_FLOAT_EQ(listener(2), 1.140f);

    const marker_at again = marker();
    platform.window.drag(again.x, again.y, p.frames[0].box.right + screen_view_margin_px + 50, again.y);
    window->placing().wait_until_evaluated();
    EXPECT_FLOAT_EQ(listener(0), listener_x_max);
    EXPECT_EQ(state().placing.limit.axis, 0);
    EXPECT_EQ(state().placing.limit.kind, placing_limit_kind::box);
}

// A press away from every marker drags nothing.
TEST_F(placing_test, a_press_beside_the_markers_moves_nothing) {
    turn_on();
    platform.window.paint();
    const room_projections& p = window->placing().projections();
    const std::vector<float> before(window->placing().arrangement(), window->placing().arrangement() + max_vector);
    platform.window.drag(p.frames[1].box.left + 2, p.frames[1].box.top + 2, p.frames[1].box.right, p.frames[1].box.top);
    EXPECT_EQ(std::vector<float>(window->placing().arrangement(), window->placing().arrangement() + max_vector),
              before);
}

std::string evaluate_with_batch_tool(const std::string& data_dir, const std::string& arrangement) {
    const std::string command = std::string(TESSALY_BIN_DIR) + "/tessaly-batch --data-dir " + data_dir +
                                " --quiet --json --evaluate '" + arrangement + "' 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

// The placed arrangement's error parameter is the one the batch tool's --evaluate gives for
// the same positions, to the last bit.
TEST_F(placing_test, the_error_is_the_batch_evaluation) {
    turn_on();
    keys(virtual_key::right, 3, true);
    keys(virtual_key::tab, 1);
    keys(virtual_key::left, 2);
    keys(virtual_key::up, 1, true);
    ASSERT_TRUE(state().placing.shows[result_current]);
    const float* v = window->placing().arrangement();
    char text[256];
    std::snprintf(text, sizeof text, "%.9g,%.9g,%.9g;%.9g,%.9g,%.9g", v[0], v[1], v[2], v[3], v[4], v[5]);
    const std::string out = evaluate_with_batch_tool(dir.app_directory(), text);
    const std::size_t at = out.find("\"error\":");
    ASSERT_NE(at, std::string::npos) << out;
    const float batch_error = std::strtof(out.c_str() + at + 8, nullptr);
    EXPECT_EQ(state().placing.shown.errors[result_current], batch_error) << out;
}

// The Spectra view names the placed and the kept arrangements with their error parameters,
// and the Data view gives the placed one.
TEST_F(placing_test, views_name_the_placed_and_kept_arrangements) {
    turn_on();
    EXPECT_FALSE(state().placing.shows[result_worst]);
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_keep_for_comparison));
    EXPECT_TRUE(state().placing.shows[result_worst]);
    keys(virtual_key::right, 3, true);
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_view_spectra));
    EXPECT_TRUE(painted_text_starting("placed "));
    EXPECT_TRUE(painted_text_starting("kept "));
    EXPECT_FALSE(painted_text_starting("best"));
    EXPECT_NE(state().placing.shown.errors[result_worst], state().placing.shown.errors[result_current]);
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_view_data));
    EXPECT_TRUE(painted_text_starting("Placed error parameter: "));
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_view_room));
    EXPECT_TRUE(painted_text_starting("placed"));
}

// A print job's copy of the sources carries the placed arrangement, so that the printed Room
// page shows it as the window does; only the window's own copy hands projections back.
TEST_F(placing_test, the_printed_copy_holds_the_placed_arrangement) {
    turn_on();
    keys(virtual_key::right, 2, true);
    const auto copy = std::make_unique<view_sources>();
    ASSERT_TRUE(take_view_snapshot(state(), std::chrono::milliseconds(100), *copy));
    EXPECT_TRUE(copy->placing.active);
    EXPECT_EQ(copy->placing.drawn, nullptr);
    EXPECT_EQ(copy->placing.shown.errors[result_current], state().placing.shown.errors[result_current]);
    recording_canvas page;
    text_cursor cursor;
    display_state& d = state().display;
    const view_context v{page, {0, 0, 1000, 700}, d.current(), d.font_sets[font_set_printer], cursor, d.stored.flags};
    draw_view(cmd_view_room, font_set_printer, *copy, v);
    EXPECT_TRUE(page.wrote("placed"));
}

// A configuration the engine cannot prepare leaves the mode off and says why.
TEST_F(placing_test, a_configuration_beyond_the_engine_is_refused_with_its_reason) {
    state().eng().constants.time_based_image_order = -1;
    platform.boxes.expect(capacity_message(grid_image_order_negative));
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));
    EXPECT_FALSE(window->placing().active());
    EXPECT_FALSE(bar_checked(menu_view, cmd_place_by_hand));
    EXPECT_EQ(platform.boxes.unscripted(), 0);
}

class placing_run_test : public run_test {};

// Placing records nothing of its own into the run's results, their unsaved flag or the run's
// generator, and starts from the run's best while the configuration is the run's.
TEST_F(placing_run_test, starts_from_the_best_and_leaves_the_run_alone) {
    run_to_finish();
    ASSERT_GT(state().shared.solutions_found, 0);
    const auto results = std::make_unique<optimization_results>(state().shared.results);
    const int32_t unsaved = state().shared.results_unsaved;
    const int32_t seed = state().eng().random_seed;
    const int n = vector_length(state().eng().work);

    ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));
    const float* v = window->placing().arrangement();
    EXPECT_EQ(std::vector<float>(v, v + n),
              std::vector<float>(results->positions[result_best], results->positions[result_best] + n));
    EXPECT_TRUE(state().placing.shows[result_best]);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(platform.window.key(virtual_key::left, true));
    window->placing().wait_until_evaluated();
    platform.window.paint();

    EXPECT_TRUE(state().shared.results == *results);
    EXPECT_EQ(state().shared.results_unsaved, unsaved);
    EXPECT_EQ(state().eng().random_seed, seed);
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));
}

// Start ends the mode before the run takes the engine.
TEST_F(placing_run_test, start_ends_placing) {
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));
    run_to_finish();
    EXPECT_FALSE(window->placing().active());
    EXPECT_FALSE(state().placing.active);
    EXPECT_EQ(platform.window.title(), state().window_title);
}

// A configuration changed since the run starts placing from the middle of the boxes, without
// the run's best beside it.
TEST_F(placing_run_test, a_changed_configuration_starts_from_the_boxes) {
    run_to_finish();
    state().eng().work.listener.minimum[0] = 3.0f;
    copy_configuration_from_engine(state().eng(), state().record);
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));
    EXPECT_FALSE(state().placing.shows[result_best]);
    EXPECT_NEAR(window->placing().arrangement()[listener_element(state().eng().work, 0)],
                0.5f * (3.0f + listener_x_max), position_tolerance_m);
}

// Start from Here runs with the placed arrangement as the first vertex of the first search:
// the results file's header names it, the mode ends, and the item is grayed again.
TEST_F(placing_run_test, start_from_here_starts_the_search_at_the_placed_arrangement) {
    EXPECT_FALSE(platform.window.item_enabled(menu_actions, cmd_start_from_here));
    ASSERT_TRUE(platform.window.choose(menu_view, cmd_place_by_hand));
    EXPECT_TRUE(platform.window.item_enabled(menu_actions, cmd_start_from_here));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(platform.window.key(virtual_key::left, true));
    window->placing().wait_until_evaluated();
    const int n = vector_length(state().eng().work);
    const std::vector<float> placed(window->placing().arrangement(), window->placing().arrangement() + n);
    platform.boxes.expect("Optimization has finished");
    window->on_command(cmd_start_from_here);
    window->runs().wait_until_idle();
    EXPECT_FALSE(window->placing().active());
    EXPECT_FALSE(platform.window.item_enabled(menu_actions, cmd_start_from_here));
    const std::string text = test::read_file(state().results_files.last_run_results_path);
    std::string line = "\"Starting arrangement placed by hand\"";
    for (float v : placed) {
        char number[32];
        std::snprintf(number, sizeof number, ",%7.4f", static_cast<double>(v));
        line += number;
    }
    EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\n" << text.substr(0, 900);
}

}  // namespace
}  // namespace tessaly::testing
