// The one choice of which view draws a screen, a page or a picture: each number reaches its
// view with the sources it reads, and the screens get their wallpaper and margin around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/startup_data.h"
#include "display/display_state.h"
#include "resources/drawmenu.h"
#include "views/draw_view.h"
#include "views/no_solution.h"
#include "views/paint_screen.h"
#include "views/startup_view.h"
#include "views/test_data_view_support.h"
#include "views/wizard_choices.h"

namespace tessaly {
namespace {

using test::view_fixture;

const rectangle area{0, 0, 1600, 900};

// The window's start: the default configuration, one name, no run made.
std::unique_ptr<view_sources> fresh_sources() {
    auto s = std::make_unique<view_sources>();
    set_default_configuration(s->record);
    set_speaker_name(s->names, 0, "Unnamed");
    s->names.speaker_name_count = 1;
    return s;
}

recording_canvas drawn(int32_t view_mode, const view_sources& s, int font_set_index = font_set_screen) {
    view_fixture f;
    draw_view(view_mode, font_set_index, s, f.context(area));
    return f.target;
}

struct dispatch_row {
    const char* name;
    int32_t view_mode;
    const char* title;  // nullptr: the view writes nothing
    bool no_solution;   // the view says that no run has scored anything
};

const dispatch_row dispatch_rows[] = {
    {"data", cmd_view_data, "Optimization data", true},
    {"room", cmd_view_room, "2D View of Room", true},
    {"spectra", cmd_view_spectra, "Frequency responses", true},
    {"error", cmd_view_error, "Error parameter progress graph", true},
    {"sensitivity", cmd_view_sensitivity, "Sensitivity of the best arrangement", true},
    {"configuration", cmd_view_configuration, "Configuration", false},
    {"startup", view_startup, startup_heading, false},
    {"defining", view_defining, nullptr, false},
    {"wizard without a wizard", cmd_view_wizard_info, nullptr, false},
    {"no view", 42, nullptr, false},
};

// Each number draws its own view from the sources, on the screen and on paper alike; the
// screen shown while defining, the wizard report before any wizard and a number that is no
// view draw nothing.
TEST(draw_view, each_number_draws_its_view) {
    const std::unique_ptr<view_sources> s = fresh_sources();
    for (const dispatch_row& row : dispatch_rows) {
        for (const int fonts : {font_set_screen, font_set_printer}) {
            SCOPED_TRACE(std::string(row.name) + (fonts == font_set_screen ? " on the screen" : " on paper"));
            const recording_canvas c = drawn(row.view_mode, *s, fonts);
            if (row.title == nullptr) {
                EXPECT_TRUE(c.texts().empty());
                continue;
            }
            EXPECT_TRUE(c.wrote(row.title));
            EXPECT_EQ(c.wrote(no_solution_text), row.no_solution);
        }
    }
}

// The wizard report tells of the wizard the sources name.
TEST(draw_view, wizard_report_of_the_wizard_used) {
    const std::unique_ptr<view_sources> s = fresh_sources();
    s->wizard_used = wizard_five_matched;
    const recording_canvas c = drawn(cmd_view_wizard_info, *s);
    EXPECT_TRUE(c.wrote("Wizard information"));
    EXPECT_TRUE(c.wrote("The Multichannel music/home theater (5 matched speakers) wizard has done the following:"));
}

// While a run is going the error graph waits for its first results instead of saying that
// none were found.
TEST(draw_view, error_graph_waits_during_a_run) {
    const std::unique_ptr<view_sources> s = fresh_sources();
    s->run_in_progress = true;
    const recording_canvas c = drawn(cmd_view_error, *s);
    EXPECT_TRUE(c.wrote("Error parameter progress graph"));
    EXPECT_FALSE(c.wrote(no_solution_text));
}

// The screens are the start-up screen, the defining screen and the eight views; every other
// number is none and has no wallpaper.
TEST(draw_view, the_screens_and_their_wallpaper) {
    for (const int32_t view :
         {view_startup, view_defining, cmd_view_data, cmd_view_room, cmd_view_spectra, cmd_view_configuration,
          cmd_view_wizard_info, cmd_view_grp, cmd_view_error, cmd_view_sensitivity})
        EXPECT_TRUE(is_screen(view)) << view;
    EXPECT_EQ(wallpaper_of(cmd_view_sensitivity), wallpaper_rule::never);
    for (const int32_t other : {view_not_created, 0, 300, 309, 42}) {
        EXPECT_FALSE(is_screen(other)) << other;
        EXPECT_EQ(wallpaper_of(other), wallpaper_rule::never) << other;
    }
}

// What the window and the batch tool's pictures paint: a screen over the background.
struct painted_screen {
    std::unique_ptr<view_sources> sources = fresh_sources();
    display_state display;

    painted_screen() {
        display.stored.flags.metric_units = 1;
        display.rebuild();
    }
    recording_canvas paint(int32_t view_mode, const view_drawing& stand_in = {}) {
        recording_canvas target;
        paint_screen(view_mode, *sources, target, area, area, display, screen_view_margin_px, stand_in);
        return target;
    }
};

// View 304 is the configuration report of the record in the copy the screen is painted from.
TEST(paint_screen, configuration_report_paints_the_record) {
    painted_screen p;
    p.sources->record.room_dimensions[0] = 7.5f;
    const recording_canvas c = p.paint(cmd_view_configuration);
    EXPECT_TRUE(c.wrote("Configuration"));
    EXPECT_TRUE(c.wrote("Room dimensions: ("));
    EXPECT_TRUE(c.wrote("7.5,"));
}

// View 305 writes nothing while no wizard has been used (as in the batch tool's pictures), and
// the wizard's report once one has.
TEST(paint_screen, wizard_report_only_after_a_wizard) {
    painted_screen p;
    EXPECT_TRUE(p.paint(cmd_view_wizard_info).texts().empty());

    p.sources->wizard_used = wizard_five_matched;
    const recording_canvas c = p.paint(cmd_view_wizard_info);
    EXPECT_TRUE(c.wrote("Wizard information"));
    EXPECT_TRUE(c.wrote("The Multichannel music/home theater (5 matched speakers) wizard has done the following:"));
}

// A stand-in draws in the view's place, inside the margin; a number that is no screen gets the
// background alone, without the stand-in.
TEST(paint_screen, stand_in_and_no_screen) {
    painted_screen p;
    int draws = 0;
    rectangle drawn_in{};
    const view_drawing stand_in = [&](const view_context& v) {
        ++draws;
        drawn_in = v.area;
        v.target.text_out(0, 0, "stand-in");
    };
    const recording_canvas c = p.paint(cmd_view_data, stand_in);
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(c.wrote("Optimization data"));
    ASSERT_TRUE(test::find(c, "stand-in"));
    EXPECT_EQ(test::find(c, "stand-in")->x, screen_view_margin_px);
    EXPECT_EQ(drawn_in.right, area.width() - 2 * screen_view_margin_px);

    const recording_canvas none = p.paint(42, stand_in);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(none.texts().empty());
    ASSERT_FALSE(none.calls().empty());
    EXPECT_EQ(none.calls().front().op, canvas_op::fill_rectangle);
}

}  // namespace
}  // namespace tessaly
