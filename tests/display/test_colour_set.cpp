/*
 * Checks that colour_sets turns one set of stored colours into three drawing schemes: one that
 * uses those colours and two restricted to black and white. The pens are compared with a table
 * through pointers to members, the backgrounds and brushes one by one. The last two tests call
 * make_monochrome_scheme directly and check relations between its members, so they do not depend
 * on the table.
 */
#include <gtest/gtest.h>

#include "display/colour_set.h"

namespace tessaly {
namespace {

// Seven different colours, none of them pure black or white: a pen built from the wrong entry, or
// a stored colour leaking into a monochrome scheme, then fails a comparison. It has to stay above
// expected_pens, which reads it during initialisation.
const scheme_colours stored{rgb(10, 20, 30),    rgb(200, 0, 0),  rgb(0, 200, 0), rgb(0, 0, 200),
                            rgb(240, 240, 240), rgb(40, 50, 60), rgb(90, 90, 90)};

struct pen_row {
    const char* name;
    pen colour_set::*member;
    pen expected_color;
    pen expected_white_on_black;
    pen expected_black_on_white;
};

// The two monochrome columns have the same styles with black and white swapped. The logo runs
// against the other rows, black in White on Black, because it takes the background's colour.
const pen_row expected_pens[] = {
    {"text",
     &colour_set::text_pen,
     {pen_style::solid, stored.text},
     {pen_style::solid, colour_white},
     {pen_style::solid, colour_black}},
    {"worst",
     &colour_set::worst_pen,
     {pen_style::solid, stored.worst},
     {pen_style::dashed, colour_white},
     {pen_style::dashed, colour_black}},
    {"best",
     &colour_set::best_pen,
     {pen_style::solid, stored.best},
     {pen_style::solid, colour_white},
     {pen_style::solid, colour_black}},
    {"current",
     &colour_set::current_pen,
     {pen_style::solid, stored.current},
     {pen_style::dotted, colour_white},
     {pen_style::dotted, colour_black}},
    {"logo",
     &colour_set::logo_pen,
     {pen_style::solid, stored.logo},
     {pen_style::solid, colour_black},
     {pen_style::solid, colour_white}},
    {"grid",
     &colour_set::grid_pen,
     {pen_style::dotted, stored.grid},
     {pen_style::dotted, colour_white},
     {pen_style::dotted, colour_black}},
};

void expect_pen(const pen& actual, const pen& expected, const std::string& where) {
    EXPECT_EQ(actual.style, expected.style) << where;
    EXPECT_EQ(actual.colour_value, expected.colour_value) << where;
}

// Every pen of every scheme has the style and colour of the scheme table.
TEST(colour_sets, pens_of_the_three_schemes) {
    colour_sets sets;
    sets.build(stored);
    for (const pen_row& row : expected_pens) {
        // The scheme is indexed first, then .* picks the pen that row.member points to, so one
        // loop covers six pens in three schemes.
        expect_pen(sets[scheme_color].*row.member, row.expected_color, std::string(row.name) + " Color");
        expect_pen(sets[scheme_white_on_black].*row.member, row.expected_white_on_black,
                   std::string(row.name) + " White on Black");
        expect_pen(sets[scheme_black_on_white].*row.member, row.expected_black_on_white,
                   std::string(row.name) + " Black on White");
    }
}

// The backgrounds, text colours and brushes: the stored ones in "Color", fixed elsewhere.
TEST(colour_sets, backgrounds_and_brushes) {
    colour_sets sets;
    sets.build(stored);
    EXPECT_EQ(sets[scheme_color].background_colour, stored.background);
    EXPECT_EQ(sets[scheme_color].text_colour, stored.text);
    EXPECT_EQ(sets[scheme_color].background_brush.colour_value, stored.background);
    EXPECT_EQ(sets[scheme_color].logo_brush.colour_value, stored.logo);
    EXPECT_EQ(sets[scheme_white_on_black].background_colour, colour_black);
    EXPECT_EQ(sets[scheme_white_on_black].text_colour, colour_white);
    EXPECT_EQ(sets[scheme_black_on_white].background_colour, colour_white);
    EXPECT_EQ(sets[scheme_black_on_white].text_colour, colour_black);
}

// In the monochrome schemes the logo is drawn in the background colour, so no wallpaper shows.
TEST(colour_sets, monochrome_logo_matches_background) {
    for (int32_t scheme : {scheme_white_on_black, scheme_black_on_white}) {
        // The scheme is made from its number alone, without the stored colours.
        const colour_set s = make_monochrome_scheme(scheme);
        EXPECT_EQ(s.logo_pen.colour_value, s.background_colour);
        EXPECT_EQ(s.logo_brush.colour_value, s.background_colour);
        EXPECT_EQ(s.background_brush.colour_value, s.background_colour);
    }
}

// Worst and current spectra stay apart by line style when there is no colour to tell them.
TEST(colour_sets, monochrome_spectra_differ_by_style) {
    for (int32_t scheme : {scheme_white_on_black, scheme_black_on_white}) {
        const colour_set s = make_monochrome_scheme(scheme);
        // Three comparisons are needed, as two unequal pairs say nothing of the third. The table
        // has worst dashed, current dotted and best solid.
        EXPECT_NE(s.worst_pen.style, s.current_pen.style);
        EXPECT_NE(s.worst_pen.style, s.best_pen.style);
        EXPECT_NE(s.current_pen.style, s.best_pen.style);
    }
}

}  // namespace
}  // namespace tessaly
