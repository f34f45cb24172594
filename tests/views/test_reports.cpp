// The configuration report and the wizard-information report drawn on the recording canvas:
// their sentences for the default configuration and for the dependent loudspeakers' rules,
// the listener marker, the constraint lines, the wrapping of long lines and the wizards' names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/startup_data.h"
#include "views/reports.h"
#include "views/test_data_view_support.h"
#include "views/wizard_choices.h"

namespace tessaly {
namespace {

using test::view_fixture;
using test::written_lines;

// Wide enough that no line of these reports wraps.
const rectangle wide_area{0, 0, 2000, 1000};

// The window's start: the default stereo pair with its built-in constraints, loudspeaker 1
// named by entry 1 and its mirror image by entry 2, and the nine reserved names.
struct report_case {
    room_configuration configuration{};
    speaker_name_list names{};

    report_case() {
        set_default_configuration(configuration);
        run_settings settings{};
        acoustic_constants constants{};
        set_builtin_defaults(settings, configuration.constraints, constants);
        configuration.independent[0].name_index = 1;
        configuration.dependent[0].name_index = 2;
        const char* reserved[] = {"Unnamed",        "Left front", "Right front", "Center",   "Left surround",
                                  "Right surround", "Left rear",  "Right rear",  "Subwoofer"};
        for (int i = 0; i < reserved_names; ++i) set_speaker_name(names, i, reserved[i]);
        names.speaker_name_count = reserved_names;
    }
    dependent_driver& dependent(int number) { return configuration.dependent[number - 1]; }
    configuration_report_source source() const { return {&configuration, &names}; }
    wizard_report_source wizard_source(int32_t wizard) const { return {&configuration, &names, wizard}; }
};

std::vector<std::string> configuration_lines(const report_case& c, int metric_units = 1,
                                             const rectangle& area = wide_area) {
    view_fixture f(metric_units);
    draw_configuration_report(f.context(area), c.source());
    return written_lines(f.target);
}

std::vector<std::string> wizard_lines(const report_case& c, int32_t wizard) {
    view_fixture f;
    draw_wizard_report(f.context(wide_area), c.wizard_source(wizard));
    return written_lines(f.target);
}

// The lines between the counts line and the constraint lines: those of the loudspeakers.
std::vector<std::string> loudspeaker_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    bool in = false;
    for (const std::string& l : lines) {
        if (l.rfind("Constrain", 0) == 0 || l.rfind("Minimum", 0) == 0) break;
        if (in) found.push_back(l);
        if (l.rfind("Number of independent", 0) == 0) in = true;
    }
    return found;
}

// The default configuration in metres, line by line.
TEST(configuration_report, default_configuration_in_metres) {
    const report_case c;
    const std::vector<std::string> expected = {
        "Configuration",
        "Room dimensions: (5.791,4.267,3.048 ) m",
        "Listener location range: between (2.438,2.134,1.14 ) m,  and (4.267,2.134,1.14 ) m",
        "Number of independent loudspeakers 1; Number of dependent loudspeakers 1 ",
        "Left front (ILS1): between ( 0.914,0.61,0.305 ) m,  and ( 1.829,1.219,0.305 ) m",
        "Right front (DLS1) mirrors position of Left front (ILS1) in Y axis. Mirror imaging about room center",
        "Constrain stereo ratio distance for independent driver 1minimum 0.88, maximum 1.33",
        "Minimum loudspeaker to listener distance: 0.6096",
    };
    EXPECT_EQ(configuration_lines(c), expected);
}

// In feet and inches the values are feet and inches and no unit follows the bracket; the
// minimum distance has no unit either.
TEST(configuration_report, feet_and_inches) {
    const std::vector<std::string> lines = configuration_lines(report_case{}, 0);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Room dimensions: (19'0\",14'0\",10'0\" )");
    EXPECT_EQ(lines[7], "Minimum loudspeaker to listener distance: 2'0\"");
}

// The title is centred in the bold heading font, a rule follows it; each later line is one
// normal line height below the last, and a rule separates the room from the listener, the
// listener from the counts and the loudspeakers from the constraints.
TEST(configuration_report, layout_of_title_lines_and_rules) {
    const report_case c;
    view_fixture f;
    f.target.set_external_leading(2);
    const rectangle area{10, 20, 1810, 1000};
    draw_configuration_report(f.context(area), c.source());

    const std::vector<recorded_text> texts = f.target.texts();
    ASSERT_FALSE(texts.empty());
    const recorded_text& title = texts.front();
    EXPECT_EQ(title.text, "Configuration");
    EXPECT_EQ(title.font.weight, 700);
    const int title_width = 13 * test::char_width;
    EXPECT_EQ(title.x, (10 + 1810 - title_width) / 2);
    EXPECT_EQ(title.y, 20);

    const int heading_h =
        f.fonts.font[font_heading].height < 0 ? -f.fonts.font[font_heading].height : f.fonts.font[font_heading].height;
    const int h = 16 + 2;  // the normal font's cell and its external leading
    const int rule = 6 * 2;
    const std::vector<recorded_line> rules = test::straight_lines(f.target);
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0].y0, 20 + heading_h + 2 + 3 * 2);
    EXPECT_EQ(rules[0].x0, 10);
    EXPECT_EQ(rules[0].x1, 1810);
    EXPECT_EQ(rules[0].pen_value.colour_value, f.colours.text_pen.colour_value);

    const int room_y = 20 + heading_h + 2 + rule;
    EXPECT_EQ(test::find(f.target, "Room dimensions: (")->y, room_y);
    EXPECT_EQ(test::find(f.target, "Room dimensions: (")->x, 10);
    EXPECT_EQ(rules[1].y0, room_y + h + 3 * 2);
    const int listener_y = room_y + h + rule;
    EXPECT_EQ(test::find(f.target, "Listener location range: between (")->y, listener_y);
    const int counts_y = listener_y + h + rule;
    const int ils_y = counts_y + h;
    const int dls_y = ils_y + h;
    EXPECT_EQ(test::line_at(f.target, ils_y).rfind("Left front (ILS1)", 0), 0u);
    EXPECT_EQ(test::line_at(f.target, dls_y).rfind("Right front (DLS1)", 0), 0u);
    EXPECT_EQ(rules[3].y0, dls_y + h + 3 * 2);
    const int stereo_y = dls_y + h + rule;
    EXPECT_EQ(test::find(f.target, "Constrain stereo ratio distance for independent driver 1")->y, stereo_y);
    EXPECT_EQ(test::find(f.target, "Minimum loudspeaker to listener distance: ")->y, stereo_y + h);
    // The report ends on the minimum-distance line: the cursor stays on it.
    EXPECT_EQ(f.cursor.y, stereo_y + h);
}

struct label_case {
    const char* name;
    int32_t dependent_name;
    int32_t independent_name;
    const char* phrase;
    const char* expected;
};

// A named dependent loudspeaker takes its name and DLS number, its controlling loudspeaker
// its name and ILS number or the generic words; an unnamed one reads "Dependent speaker".
TEST(dependent_label, named_and_unnamed_loudspeakers) {
    const label_case cases[] = {
        {"both_named", 2, 1, " is displaced from ", "Right front (DLS1) is displaced from Left front (ILS1)"},
        {"controlling_unnamed", 8, 0, " is displaced from ",
         "Subwoofer (DLS1) is displaced from  of independent speaker 1 "},
        {"dependent_unnamed", 0, 1, " mirrors position of ",
         "Dependent speaker 1  mirrors position of  of independent speaker 1"},
        {"both_unnamed", 0, 0, " is center speaker controlled by ",
         "Dependent speaker 1  is center speaker controlled by  of independent speaker 1"},
    };
    for (const label_case& l : cases) {
        SCOPED_TRACE(l.name);
        report_case c;
        c.dependent(1).name_index = l.dependent_name;
        c.configuration.independent[0].name_index = l.independent_name;
        EXPECT_EQ(dependent_label(c.configuration, c.names, 1, l.phrase, 1), l.expected);
    }
}

struct rule_case {
    const char* name;
    int32_t flags;
    float displacement[3];
    std::vector<std::string> expected;  // the lines of dependent loudspeaker 2
};

// The sentences of a dependent loudspeaker's rule, for unnamed dependent loudspeaker 2
// following unnamed independent loudspeaker 1.
TEST(configuration_report, dependent_loudspeaker_rules) {
    const rule_case cases[] = {
        {"mirror_y_about_the_room_centre",
         mirror_y,
         {0, 0, 0},
         {"Dependent speaker 2  mirrors position of  of independent speaker 1 in Y axis. "
          "Mirror imaging about room center"}},
        {"displaced_and_mirrored_in_x_and_y_about_the_listener",
         displaced | mirror_x | mirror_y | mirror_about_listener,
         {0.1f, 0.2f, 0},
         {"Dependent speaker 2  is displaced from  of independent speaker 1by ( 0.1,0.2,0 ) m",
          "  and mirrors position of the independent speaker in X Y  axes. Mirror imaging about the listener"}},
        {"three_axes",
         mirror_x | mirror_y | mirror_z,
         {0, 0, 0},
         {"Dependent speaker 2  mirrors position of  of independent speaker 1 in X Y Z  axes. "
          "Mirror imaging about room center"}},
        {"displaced_only",
         displaced,
         {0, 0, 0.4f},
         {"Dependent speaker 2  is displaced from  of independent speaker 1by ( 0,0,0.4 ) m"}},
        {"out_of_phase_mirror",
         mirror_z | phase_inverted,
         {0, 0, 0},
         {"Dependent speaker 2  mirrors position of  of independent speaker 1 in Z axis. "
          "Mirror imaging about room center",
          "  and is 180 degrees out of phase"}},
        {"centre_front",
         centre_front,
         {0.5f, 0.5f, 0.5f},
         {"Dependent speaker 2  is center speaker controlled by  of independent speaker 1"}},
        {"centre_front_displaced_in_z_only",
         centre_front | displaced | mirror_y | phase_inverted,
         {0.5f, 0.5f, 0.25f},
         {"Dependent speaker 2  is center speaker controlled by  of independent speaker 1",
          "Dependent speaker 2  is also displaced from  of independent speaker 1by ( 0,0,0.25 ) m"}},
        {"no_rule_at_all", 0, {0, 0, 0}, {}},
    };
    for (const rule_case& r : cases) {
        SCOPED_TRACE(r.name);
        report_case c;
        c.configuration.independent[0].name_index = 0;
        c.configuration.dependent_count = 2;
        c.dependent(2) =
            dependent_driver{1, {r.displacement[0], r.displacement[1], r.displacement[2]}, r.flags, 0, 0.0f};
        std::vector<std::string> lines = loudspeaker_lines(configuration_lines(c));
        // The independent loudspeaker's line and dependent loudspeaker 1's come first.
        ASSERT_GE(lines.size(), 2u);
        lines.erase(lines.begin(), lines.begin() + 2);
        EXPECT_EQ(lines, r.expected);
    }
}

// A limit tied to the listener reads "listener" in its place: the maximum alone for 2, the
// minimum alone for 1, both for 3.
TEST(configuration_report, limits_tied_to_the_listener) {
    report_case c;
    c.configuration.independent[0].constrain_to_listener[0] = constrain_maximum;
    c.configuration.independent[0].constrain_to_listener[1] = constrain_both;
    c.configuration.independent[0].constrain_to_listener[2] = constrain_minimum;
    const std::vector<std::string> lines = loudspeaker_lines(configuration_lines(c));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Left front (ILS1): between ( 0.914,listener,listener ) m,  and ( listener,listener,0.305 ) m");
}

// An unnamed independent loudspeaker has the generic label in both reports.
TEST(configuration_report, unnamed_independent_loudspeaker) {
    report_case c;
    c.configuration.independent[0].name_index = 0;
    const std::string expected =
        "Independent loudspeaker 1: between ( 0.914,0.61,0.305 ) m,  and ( 1.829,1.219,0.305 ) m";
    EXPECT_EQ(loudspeaker_lines(configuration_lines(c)).at(0), expected);
    EXPECT_EQ(loudspeaker_lines(wizard_lines(c, wizard_stereo)).at(0), expected);
}

// With both constraints off nothing follows the rule under the loudspeakers.
TEST(configuration_report, constraints_off_end_after_the_rule) {
    report_case c;
    c.configuration.constraints.stereo_enabled = 0;
    c.configuration.constraints.min_distance_enabled = 0;
    view_fixture f;
    draw_configuration_report(f.context(wide_area), c.source());
    const std::vector<std::string> lines = written_lines(f.target);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Right front (DLS1)", 0), 0u);
    EXPECT_EQ(f.target.calls().back().op, canvas_op::line_to);

    // Either one alone is written on its own.
    c.configuration.constraints.min_distance_enabled = 1;
    EXPECT_EQ(configuration_lines(c).back(), "Minimum loudspeaker to listener distance: 0.6096");
    c.configuration.constraints.min_distance_enabled = 0;
    c.configuration.constraints.stereo_enabled = 1;
    c.configuration.constraints.stereo_ratio_min = 0.91234f;
    c.configuration.constraints.stereo_ratio_max = 2.0f;
    EXPECT_EQ(configuration_lines(c).back(),
              "Constrain stereo ratio distance for independent driver 1minimum 0.9123, maximum 2");
}

// What follows a label that fills the rectangle's width goes on at the left margin one line
// lower, without the space it began with.
TEST(configuration_report, long_label_wraps_at_the_last_character_that_fits) {
    report_case c;
    set_speaker_name(c.names, 1, "ABCDEFGHIJKLMNOPQRSTUVWX");
    view_fixture f;
    // 40 characters of 8 pixels between left and right.
    const rectangle area{30, 0, 30 + 40 * test::char_width, 2000};
    draw_configuration_report(f.context(area), c.source());

    const auto label_start = test::find(f.target, "ABCDEFGHIJKLMNOPQRSTUVWX (ILS1): between");
    ASSERT_TRUE(label_start.has_value());
    EXPECT_EQ(label_start->x, 30);
    const auto rest = test::find(f.target, "( ");
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(rest->x, 30);
    EXPECT_EQ(rest->y, label_start->y + 16);
    for (const recorded_text& t : f.target.texts()) {
        EXPECT_GE(t.x, 30) << t.text;
        EXPECT_LE(t.x + static_cast<int>(t.text.size()) * test::char_width, area.right) << t.text;
    }
}

// The wizard report of the stereo wizard on the default room, line by line: its own
// wording of the listener range, the counts and the loudspeaker label, the constraint lines
// and the closing advice after a rule.
TEST(wizard_report, stereo_wizard_on_the_default_room) {
    const report_case c;
    const std::vector<std::string> expected = {
        "Wizard information",
        "The Stereo wizard has done the following:",
        "Listener location range set between (2.438,2.134,1.14 ) m,  and (4.267,2.134,1.14 ) m",
        "Number of independent loudspeakers (ILS) 1; Number of dependent loudspeakers (DLS) 1 ",
        "Left front (ILS1) between ( 0.914,0.61,0.305 ) m,  and ( 1.829,1.219,0.305 ) m",
        "Right front (DLS1) mirrors position of Left front (ILS1) in Y axis. Mirror imaging about room center",
        "Constrain stereo ratio distance for independent driver 1minimum 0.88, maximum 1.33",
        "Minimum loudspeaker to listener distance: 0.6096",
        "To change any of the setting use menu option 'Edit', 'Whole configuration'",
        "Else start optimization via 'Action', 'Start'",
    };
    EXPECT_EQ(wizard_lines(c, wizard_stereo), expected);
}

// Each wizard is named as its table names it.
TEST(wizard_report, names_the_wizard_used) {
    const struct {
        int32_t wizard;
        const char* line;
    } cases[] = {
        {wizard_stereo_woofers, "The Stereo wizard has done the following:"},
        {wizard_stereo_centre, "The Stereo pair with center loudspeaker wizard has done the following:"},
        {wizard_subwoofer, "The Sub-woofer wizard has done the following:"},
        {wizard_five_matched,
         "The Multichannel music/home theater (5 matched speakers) wizard has done the following:"},
        {wizard_dipole_surrounds,
         "The Multichannel music/home theater (with dipole surrounds) wizard has done the following:"},
    };
    for (const auto& w : cases) {
        SCOPED_TRACE(w.wizard);
        EXPECT_EQ(wizard_lines(report_case{}, w.wizard).at(1), w.line);
    }
}

// A displaced centre loudspeaker: the configuration report says it is also displaced, the
// wizard report does not.
TEST(wizard_report, centre_loudspeaker_without_the_displaced_line) {
    report_case c;
    c.configuration.dependent_count = 2;
    c.dependent(2) = dependent_driver{1, {0, 0, 0}, centre_front | displaced, 3, 0.0f};
    const std::string centre = "Center (DLS2) is center speaker controlled by Left front (ILS1)";
    const std::vector<std::string> in_configuration = loudspeaker_lines(configuration_lines(c));
    ASSERT_EQ(in_configuration.size(), 4u);
    EXPECT_EQ(in_configuration[2], centre);
    EXPECT_EQ(in_configuration[3], "Center (DLS2) is also displaced from Left front (ILS1)by ( 0,0,0 ) m");
    const std::vector<std::string> in_wizard = loudspeaker_lines(wizard_lines(c, wizard_stereo_centre));
    ASSERT_EQ(in_wizard.size(), 3u);
    EXPECT_EQ(in_wizard[2], centre);
}

// In the wizard report the line after the minimum distance starts one line lower, after the
// rule, even when the minimum distance is the last constraint line.
TEST(wizard_report, minimum_distance_line_is_followed_by_a_rule_and_the_advice) {
    const report_case c;
    view_fixture f;
    draw_wizard_report(f.context(wide_area), c.wizard_source(wizard_stereo));
    const int h = 16;
    const int min_y = test::find(f.target, "Minimum loudspeaker to listener distance: ")->y;
    const std::vector<recorded_line> rules = test::straight_lines(f.target);
    ASSERT_GE(rules.size(), 3u);
    EXPECT_EQ(rules.back().y0, min_y + h + 3);
    EXPECT_EQ(test::find(f.target, "To change any of the setting use menu option 'Edit', 'Whole configuration'")->y,
              min_y + h + 6);
    EXPECT_EQ(f.cursor.y, min_y + 3 * h + 6);
}

struct report_name_case {
    const char* name;
    int32_t choice;
    const char* expected;  // nullptr: no wizard
};

class report_name : public testing::TestWithParam<report_name_case> {};

// The wizard report names each wizard in its own words; a number that is no wizard has none.
TEST_P(report_name, name_of_each_wizard) {
    const report_name_case& c = GetParam();
    const char* shown = wizard_report_name(c.choice);
    if (c.expected == nullptr)
        EXPECT_EQ(shown, nullptr);
    else
        EXPECT_STREQ(shown, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    wizard_report, report_name,
    testing::Values(report_name_case{"stereo", wizard_stereo, "Stereo wizard"},
                    report_name_case{"stereo_woofers", wizard_stereo_woofers, "Stereo wizard"},
                    report_name_case{"stereo_centre", wizard_stereo_centre,
                                     "Stereo pair with center loudspeaker wizard"},
                    report_name_case{"subwoofer", wizard_subwoofer, "Sub-woofer wizard"},
                    report_name_case{"five_matched", wizard_five_matched,
                                     "Multichannel music/home theater (5 matched speakers) wizard"},
                    report_name_case{"dipole_surrounds", wizard_dipole_surrounds,
                                     "Multichannel music/home theater (with dipole surrounds) wizard"},
                    report_name_case{"none", wizard_none, nullptr}, report_name_case{"zero", 0, nullptr},
                    report_name_case{"below_the_wizards", 99, nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
