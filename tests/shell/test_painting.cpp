#include "display/preference_files.h"
#include "shell/shell_fixture.h"
#include "views/startup_view.h"

namespace tessaly {
namespace {

using testing::recording_locks;
using testing::shell_test;

bool has_wallpaper(const recording_canvas& c) {
    for (const auto& t : c.texts()) {
        if (t.text == "T" && t.font.weight == 700 && t.font.face_name.empty()) return true;
    }
    return false;
}

// The start-up screen: the background over the update area, the wallpaper, then the texts.
TEST_F(shell_test, startup_screen_painted) {
    start();
    platform.window.paint();
    const recording_canvas& c = platform.window.back_buffer();
    const colour_set& colours = state().display.current();
    const auto rects = c.rectangles();
    ASSERT_FALSE(rects.empty());
    EXPECT_FALSE(rects[0].outlined);
    EXPECT_EQ(rects[0].brush_value.colour_value, colours.background_colour);
    EXPECT_TRUE(has_wallpaper(c));
    EXPECT_TRUE(c.wrote(startup_heading));
    for (const char* notice : startup_notices) EXPECT_TRUE(c.wrote(notice)) << notice;
}

// Painting takes wbymutex then hwndmutex and releases them in the same order; erasing and
// redrawing hold hwndmutex only.
TEST_F(shell_test, lock_order_of_paint_erase_and_redraw) {
    start();
    locks_seen->events.clear();
    window->redraw();
    platform.window.paint();
    using e = recording_locks::event;
    const std::vector<e> expected = {
        {true, hwndmutex}, {false, hwndmutex},                                        // redraw
        {true, hwndmutex}, {false, hwndmutex},                                        // erase
        {true, wbymutex},  {true, hwndmutex},  {false, wbymutex}, {false, hwndmutex}  // paint
    };
    EXPECT_EQ(locks_seen->events, expected);
}

// Owns an engine side and a window side that are separate objects, as the named locks are.
class two_sided_locks final : public lock_service {
public:
    void take(int lock) override { engine_side.take(lock); }
    void release(int lock) override { engine_side.release(lock); }
    recording_locks engine_side;
    recording_locks window_side;
};

// The window draws under its own side of the locks; the engine is handed the other side.
TEST_F(shell_test, window_and_engine_sides_of_the_locks) {
    two_sided_locks* seen = nullptr;
    startup_services s = startup();
    s.create_locks = [&](message_boxes&) {
        auto owner = std::make_unique<two_sided_locks>();
        seen = owner.get();
        created_locks c;
        c.engine_side = &owner->engine_side;
        c.window_side = &owner->window_side;
        c.owner = std::move(owner);
        return c;
    };
    ASSERT_EQ(start(s), 0);
    platform.window.paint();
    EXPECT_EQ(state().shared.locks, &seen->engine_side);
    EXPECT_FALSE(seen->window_side.events.empty());
    EXPECT_TRUE(seen->engine_side.events.empty());
}

struct wallpaper_row {
    const char* name;
    int view_mode;
    bool with_more_wallpaper;
    bool without_more_wallpaper;
};

const wallpaper_row wallpaper_by_screen[] = {
    {"start-up screen", view_startup, true, true},
    {"data", cmd_view_data, true, false},
    {"room", cmd_view_room, true, false},
    {"spectra", cmd_view_spectra, false, false},
    {"configuration", cmd_view_configuration, true, false},
    {"wizard info", cmd_view_wizard_info, true, false},
    {"reflection points", cmd_view_grp, true, false},
    {"error graph", cmd_view_error, false, false},
    {"sensitivity", cmd_view_sensitivity, false, false},
    {"defining", view_defining, true, true},
    {"not a screen", 999, false, false},
};

// The wallpaper goes under each screen by its rule and the "More Wallpaper" switch.
TEST_F(shell_test, wallpaper_by_screen_and_switch) {
    start();
    for (const wallpaper_row& row : wallpaper_by_screen) {
        for (int32_t more : {1, 0}) {
            state().view_mode = row.view_mode;
            state().preferences().more_wallpaper = more;
            platform.window.back_buffer().clear();
            platform.window.paint();
            const bool expected = more == 1 ? row.with_more_wallpaper : row.without_more_wallpaper;
            EXPECT_EQ(has_wallpaper(platform.window.back_buffer()), expected) << row.name << " more_wallpaper " << more;
        }
    }
}

struct scheme_row {
    const char* name;
    int command;
    bool stored_colours;
    colour background;
};

// The Display commands switch the background and the logo; the monochrome schemes hide the
// wallpaper by drawing it in the background colour.
TEST_F(shell_test, display_scheme_commands) {
    start();
    const colour stored_background = state().display.stored.colours.background;
    const scheme_row schemes[] = {
        {"white on black", cmd_display_white_on_black, false, colour_black},
        {"black on white", cmd_display_black_on_white, false, colour_white},
        {"color", cmd_display_color, true, stored_background},
    };
    for (const scheme_row& row : schemes) {
        ASSERT_TRUE(platform.window.choose(menu_edit, row.command)) << row.name;
        EXPECT_EQ(state().display.display_scheme, row.command - cmd_display_color) << row.name;
        platform.window.back_buffer().clear();
        platform.window.paint();
        const auto rects = platform.window.back_buffer().rectangles();
        ASSERT_FALSE(rects.empty()) << row.name;
        EXPECT_EQ(rects[0].brush_value.colour_value, row.background) << row.name;
        const recorded_rectangle* first_well = nullptr;
        for (const auto& r : rects) {
            if (r.outlined) {
                first_well = &r;
                break;
            }
        }
        ASSERT_NE(first_well, nullptr) << row.name;
        const bool logo_hidden = first_well->brush_value.colour_value == row.background &&
                                 first_well->pen_value.colour_value == row.background;
        EXPECT_EQ(logo_hidden, !row.stored_colours) << row.name;
        EXPECT_EQ(platform.window.back_buffer().text_colour(), state().display.current().text_colour) << row.name;
    }
}

// Changing the background colour while "Black on White" is shown changes nothing visible
// until "Color" is chosen.
TEST_F(shell_test, background_colour_shows_only_in_color_scheme) {
    start();
    platform.window.choose(menu_edit, cmd_display_black_on_white);
    platform.common.answer_colour(rgb(10, 200, 30));
    platform.window.choose(menu_edit, cmd_background_colour);
    platform.window.paint();
    EXPECT_EQ(platform.window.back_buffer().rectangles()[0].brush_value.colour_value, colour_white);
    platform.window.choose(menu_edit, cmd_display_color);
    platform.window.back_buffer().clear();
    platform.window.paint();
    EXPECT_EQ(platform.window.back_buffer().rectangles()[0].brush_value.colour_value, rgb(10, 200, 30));
}

// "Save preferences" writes colors.ini with the colours as changed.
TEST_F(shell_test, save_preferences_writes_the_colour_file) {
    start();
    platform.common.answer_colour(rgb(1, 2, 3));
    platform.window.choose(menu_edit, cmd_logo_colour);
    platform.window.choose(menu_edit, cmd_save_preferences);
    colour_file_contents written;
    ASSERT_TRUE(read_colour_file(dir.file("colors.ini"), written));
    EXPECT_EQ(written.colours.logo, rgb(1, 2, 3));
    EXPECT_TRUE(platform.boxes.shown().empty());
}

// The font picker remakes the screen fonts the views draw with.
TEST_F(shell_test, font_command_remakes_the_screen_fonts) {
    start();
    font_description chosen;
    chosen.height = -22;
    chosen.face_name = "DejaVu Serif";
    platform.common.answer_font(chosen);
    platform.window.choose(menu_edit, cmd_font);
    platform.window.back_buffer().clear();
    platform.window.paint();
    bool heading_found = false;
    for (const auto& t : platform.window.back_buffer().texts()) {
        if (t.text == startup_heading) {
            heading_found = true;
            EXPECT_EQ(t.font.height, -29);
            EXPECT_EQ(t.font.face_name, "DejaVu Serif");
        }
    }
    EXPECT_TRUE(heading_found);
}

// The View commands show their screen and redraw.
TEST_F(shell_test, view_commands_set_view_mode) {
    start();
    for (int view = cmd_view_data; view <= cmd_view_error; ++view) {
        const int before = platform.window.invalidations();
        window->on_command(view);
        EXPECT_EQ(state().view_mode, view);
        EXPECT_EQ(platform.window.invalidations(), before + 1);
    }
}

// A command the window does not know is ignored: no redraw, nothing shown.
TEST_F(shell_test, unknown_command_ignored) {
    start();
    const int before = platform.window.invalidations();
    window->on_command(4242);
    EXPECT_EQ(platform.window.invalidations(), before);
    EXPECT_TRUE(platform.boxes.shown().empty());
}

// A view put in place of a screen's own is drawn in the client rectangle reported last.
TEST_F(shell_test, registered_view_drawn_in_the_client_rectangle) {
    start();
    rectangle drawn_in{};
    int draws = 0;
    window->replace_view(cmd_view_room, [&](const view_context& v) {
        drawn_in = v.area;
        ++draws;
    });
    platform.window.resize(900, 600);
    window->on_command(cmd_view_room);
    platform.window.paint();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(drawn_in.left, 0);
    EXPECT_EQ(drawn_in.right, 900 - 2 * screen_view_margin_px);
    EXPECT_EQ(drawn_in.bottom, 600 - 2 * screen_view_margin_px);
    EXPECT_EQ(state().client.width(), 900);
}

// Commands registered by later parts replace the ignored ones.
TEST_F(shell_test, registered_command_runs) {
    start();
    int runs = 0;
    window->set_command(cmd_new_configuration, [&] { ++runs; });
    platform.window.choose(menu_define, cmd_new_configuration);
    EXPECT_EQ(runs, 1);
}

// The About box opens from its template and its OK button closes it; no redraw follows.
TEST_F(shell_test, about_box) {
    start();
    platform.dialogs.expect("AboutBox", {"press 110"});
    const int before = platform.window.invalidations();
    ASSERT_TRUE(platform.window.choose(menu_help, cmd_about));
    ASSERT_EQ(platform.dialogs.runs().size(), 1u);
    EXPECT_EQ(platform.dialogs.last_run().caption, "About");
    EXPECT_TRUE(platform.dialogs.last_run().ended_by_handler);
    EXPECT_EQ(platform.window.invalidations(), before);
}

// F1 reaches the About box through the accelerator table.
TEST_F(shell_test, accelerator_reaches_the_command) {
    start();
    platform.dialogs.expect("AboutBox", {"press 110"});
    EXPECT_TRUE(platform.window.press_keys(virtual_key::f1, false, false, false));
    EXPECT_EQ(platform.dialogs.runs().size(), 1u);
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// Locks that another instance of the program may be keeping: while `refuse` is set, every
// timed wait gives up.
class refusable_locks final : public lock_service {
public:
    void take(int lock) override { mutexes_[lock].lock(); }
    void release(int lock) override { mutexes_[lock].unlock(); }
    bool take_within(int lock, std::chrono::milliseconds timeout) override {
        ++timed_waits;
        if (refuse) return false;
        return mutexes_[lock].try_lock_for(timeout);
    }
    bool refuse = false;
    int timed_waits = 0;

private:
    std::recursive_timed_mutex mutexes_[2];
};

class refused_paint_test : public shell_test {
protected:
    void SetUp() override {
        startup_services s = startup_with(locks);
        ASSERT_EQ(start(s), 0);
        window->set_lock_timing(window_lock_timing{std::chrono::milliseconds(1), std::chrono::milliseconds(250),
                                                   std::chrono::milliseconds(0)});
        platform.window.paint();
    }
    refusable_locks* locks = nullptr;
};

// While the locks are kept elsewhere, a paint draws nothing (the last picture stays), asks to
// be tried again, and the title says once that another instance is busy; when the locks come
// free the picture and the title come back.
TEST_F(refused_paint_test, a_refused_paint_keeps_the_picture_and_tries_again) {
    recording_canvas& buffer = platform.window.back_buffer();
    buffer.clear();
    locks->refuse = true;
    window->redraw();
    platform.window.paint();
    platform.window.paint();
    EXPECT_TRUE(buffer.calls().empty());
    EXPECT_EQ(platform.window.late_invalidations(), (std::vector<int>{250, 250}));
    EXPECT_EQ(platform.window.title(), std::string("Tessaly") + busy_title_suffix);

    locks->refuse = false;
    platform.window.paint();
    EXPECT_TRUE(buffer.wrote(startup_heading));
    EXPECT_EQ(platform.window.title(), "Tessaly");
    EXPECT_EQ(platform.window.late_invalidations().size(), 2u);
}

// The busy notice waits for its time: a single missed paint leaves the title alone.
TEST_F(refused_paint_test, a_short_wait_leaves_the_title_alone) {
    window->set_lock_timing(
        window_lock_timing{std::chrono::milliseconds(1), std::chrono::milliseconds(250), std::chrono::hours(1)});
    platform.window.set_title("Tessaly: room.roi");
    state().window_title = "Tessaly: room.roi";
    locks->refuse = true;
    window->redraw();
    platform.window.paint();
    EXPECT_EQ(platform.window.title(), "Tessaly: room.roi");
}

// Stop is never lost: the request is stored even when hwndmutex cannot be had.
TEST_F(refused_paint_test, stop_is_stored_without_the_lock) {
    state().shared.run_state = run_running;
    locks->refuse = true;
    window->on_command(cmd_stop);
    EXPECT_EQ(state().shared.run_state.load(), run_stop_requested);
    EXPECT_GT(locks->timed_waits, 0);
}

// The views draw from a copy: while a view draws, neither lock is held, and the results the
// engine writes meanwhile do not change what the view reads.
TEST_F(shell_test, views_draw_from_a_copy_without_the_locks) {
    start();
    state().shared.results.errors[result_best] = 1.25f;
    std::vector<recording_locks::event> seen_while_drawing;
    float before = 0.0f, after = 0.0f;
    window->replace_view(cmd_view_data, [&](const view_context&) {
        seen_while_drawing = locks_seen->events;
        before = window->painted().results.errors[result_best];
        state().shared.results.errors[result_best] = 9.0f;  // the engine moving on meanwhile
        after = window->painted().results.errors[result_best];
    });
    window->on_command(cmd_view_data);
    locks_seen->events.clear();
    platform.window.paint();
    using e = recording_locks::event;
    const std::vector<e> copy_only = {
        {true, hwndmutex}, {false, hwndmutex},                                        // erase
        {true, wbymutex},  {true, hwndmutex},  {false, wbymutex}, {false, hwndmutex}  // the copy
    };
    EXPECT_EQ(seen_while_drawing, copy_only);
    EXPECT_EQ(before, 1.25f);
    EXPECT_EQ(after, 1.25f);
}

// The screen keeps a margin: a view's text at its origin lands inside the window's edges.
TEST_F(shell_test, views_keep_a_margin_from_the_window_edges) {
    start();
    window->replace_view(cmd_view_room, [](const view_context& v) { v.target.text_out(0, 0, "edge"); });
    window->on_command(cmd_view_room);
    platform.window.paint();
    bool found = false;
    for (const auto& t : platform.window.back_buffer().texts()) {
        if (t.text != "edge") continue;
        found = true;
        EXPECT_EQ(t.x, screen_view_margin_px);
        EXPECT_EQ(t.y, screen_view_margin_px);
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tessaly
