/*
 * Runs pick_colour and pick_screen_font against scripted dialogs and checks what they leave in the
 * display state. Each test makes its own state, queues the answers, calls a picker, then reads the
 * stored values, the objects built from them, or both. Answers must be queued before the call that
 * uses them and are taken in the order queued. The dialogs also record the value each request
 * started from.
 */
#include <gtest/gtest.h>

#include "display/pickers.h"
#include "support/scripted_common_dialogs.h"

namespace tessaly {
namespace {

display_state sample_display() {
    display_state d;
    // Each colour has its own number from 1 to 7, in field order, so an initial value seen by a
    // dialog identifies a single field.
    d.stored.colours = scheme_colours{rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3), rgb(4, 4, 4),
                                      rgb(5, 5, 5), rgb(6, 6, 6), rgb(7, 7, 7)};
    d.stored.screen_font.height = -15;
    // This has to follow the assignments above, since the colour schemes and font sets are made
    // from the stored values.
    d.rebuild();
    return d;
}

struct picker_row {
    const char* name;
    colour_item item;
    // Links the item passed to pick_colour with the stored field it should change, so one loop can
    // check all seven.
    colour scheme_colours::*stored;
    colour initial;
};

const picker_row pickers[] = {
    {"background", colour_item::background, &scheme_colours::background, rgb(1, 1, 1)},
    {"worst", colour_item::worst, &scheme_colours::worst, rgb(2, 2, 2)},
    {"best", colour_item::best, &scheme_colours::best, rgb(3, 3, 3)},
    {"current", colour_item::current, &scheme_colours::current, rgb(4, 4, 4)},
    {"text", colour_item::text, &scheme_colours::text, rgb(5, 5, 5)},
    {"logo", colour_item::logo, &scheme_colours::logo, rgb(6, 6, 6)},
    {"grid", colour_item::grid, &scheme_colours::grid, rgb(7, 7, 7)},
};

// Each picker starts at its stored colour and on OK stores the colour chosen.
TEST(pick_colour, ok_stores_the_colour) {
    for (const picker_row& row : pickers) {
        // A fresh state and fresh dialogs for each row keep the request count at one and stop an
        // earlier pick from changing the initial colour expected here.
        display_state d = sample_display();
        scripted_common_dialogs dialogs;
        dialogs.answer_colour(rgb(200, 100, 50));
        EXPECT_TRUE(pick_colour(dialogs, d, row.item)) << row.name;
        // This is an ASSERT because the next line indexes the first request, which must exist.
        ASSERT_EQ(dialogs.colour_requests().size(), 1u) << row.name;
        EXPECT_EQ(dialogs.colour_requests()[0], row.initial) << row.name;
        EXPECT_EQ(d.stored.colours.*row.stored, rgb(200, 100, 50)) << row.name;
    }
}

// The remade objects: pens solid, the grid dotted, the logo brush in the logo colour.
TEST(pick_colour, remakes_the_objects_of_the_color_scheme) {
    display_state d = sample_display();
    scripted_common_dialogs dialogs;
    // The three answers match the calls below by position: the logo gets (9, 8, 7), the grid (1,
    // 2, 3) and the background (50, 60, 70).
    dialogs.answer_colour(rgb(9, 8, 7));
    dialogs.answer_colour(rgb(1, 2, 3));
    dialogs.answer_colour(rgb(50, 60, 70));
    pick_colour(dialogs, d, colour_item::logo);
    pick_colour(dialogs, d, colour_item::grid);
    pick_colour(dialogs, d, colour_item::background);
    const colour_set& s = d.schemes[scheme_color];
    EXPECT_EQ(s.logo_pen.colour_value, rgb(9, 8, 7));
    EXPECT_EQ(s.logo_brush.colour_value, rgb(9, 8, 7));
    EXPECT_EQ(s.grid_pen.colour_value, rgb(1, 2, 3));
    EXPECT_EQ(s.grid_pen.style, pen_style::dotted);
    EXPECT_EQ(s.background_brush.colour_value, rgb(50, 60, 70));
    EXPECT_EQ(s.background_colour, rgb(50, 60, 70));
}

// Cancel changes nothing.
TEST(pick_colour, cancel_changes_nothing) {
    display_state d = sample_display();
    scripted_common_dialogs dialogs;
    // An empty optional plays the part of Cancel.
    dialogs.answer_colour(std::nullopt);
    EXPECT_FALSE(pick_colour(dialogs, d, colour_item::best));
    EXPECT_EQ(d.stored.colours.best, rgb(3, 3, 3));
    // The built pen is checked as well as the stored colour, because either could change without
    // the other.
    EXPECT_EQ(d.schemes[scheme_color].best_pen.colour_value, rgb(3, 3, 3));
}

// The monochrome schemes ignore the user's colours: changing the background while "Black on
// White" is shown leaves what is shown alone.
TEST(pick_colour, monochrome_schemes_unchanged) {
    display_state d = sample_display();
    d.display_scheme = scheme_black_on_white;
    scripted_common_dialogs dialogs;
    dialogs.answer_colour(rgb(255, 0, 0));
    pick_colour(dialogs, d, colour_item::background);
    EXPECT_EQ(d.current().background_colour, colour_white);
    // The Color scheme is remade even while another scheme is shown, so the new background is
    // ready on switching back.
    EXPECT_EQ(d.schemes[scheme_color].background_colour, rgb(255, 0, 0));
}

// The custom colours the dialog leaves behind are kept for the next time.
TEST(pick_colour, custom_colours_kept) {
    display_state d = sample_display();
    scripted_common_dialogs dialogs;
    dialogs.answer_colour(rgb(1, 2, 3));
    dialogs.answer_custom_colours(std::vector<colour>(custom_colour_count, rgb(10, 20, 30)));
    pick_colour(dialogs, d, colour_item::text);
    EXPECT_EQ(d.custom_colours[0], rgb(10, 20, 30));
    // Looking at index 15 as well as 0 shows that more than the first custom colour was kept.
    EXPECT_EQ(d.custom_colours[15], rgb(10, 20, 30));
}

// A font chosen remakes the screen set from it; Cancel keeps the old one.
TEST(pick_screen_font, ok_remakes_the_screen_set_cancel_keeps_it) {
    display_state d = sample_display();
    scripted_common_dialogs dialogs;
    font_description chosen;
    chosen.height = -22;
    chosen.face_name = "DejaVu Serif";
    dialogs.answer_font(chosen);
    dialogs.answer_font(std::nullopt);
    EXPECT_TRUE(pick_screen_font(dialogs, d));
    EXPECT_EQ(dialogs.font_requests()[0].height, -15);
    // The heading is 29/22 of the base height, so -22 gives exactly -29, while the old -15 would
    // give -19.
    EXPECT_EQ(d.font_sets[font_set_screen].font[font_heading].height, -29);
    EXPECT_EQ(d.font_sets[font_set_screen].font[font_normal].face_name, "DejaVu Serif");
    // This second call takes the empty answer, so the height must stay at the -22 chosen first and
    // not return to -15.
    EXPECT_FALSE(pick_screen_font(dialogs, d));
    EXPECT_EQ(d.stored.screen_font.height, -22);
}

}  // namespace
}  // namespace tessaly
