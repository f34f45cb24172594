/*
 * Drives the settings dialogs with scripts in place of a user and checks what they show, store and
 * return. A test registers a script under a dialog's name, calls the edit function that opens it,
 * then compares the returned control id, the settings, and the texts and bars that inspect steps
 * captured while the dialog was open. The script has to be registered before the call. Scripts
 * address controls by number, and the template test pins those numbers. The dialog tests share
 * fixtures that start from the built-in defaults; the two shell tests reach the same dialogs
 * through menu commands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/startup_data.h"
#include "dialogs/settings_dialogs.h"
#include "resources/drawmenu.h"
#include "resources/settings_dialogs.h"
#include "shell/shell_fixture.h"
#include "support/scripted_dialog_host.h"
#include "support/scripted_message_boxes.h"

namespace tessaly {
namespace {

// These are resource names, the keys under which scripts are registered, not the captions on
// screen. The two differ for "Number of solutions", captioned "Set number of solutions", and for
// "Stereo constraints", captioned "Stereo and other constraints".
const char* const weighting_dialog = "Error parameter calculation";
const char* const frequency_dialog = "Frequency range of optimization";
const char* const solutions_dialog = "Number of solutions";
const char* const termination_dialog = "Simplex Termination Criteria";
const char* const stereo_dialog = "Stereo constraints";
const char* const input_caption = "Sorry, can not read dialog box input";

// Turns a callback into a script step, so that one list can mix text commands and checks. The
// callbacks here mostly write to locals captured by reference, so those locals have to be declared
// before the script and outlive the edit call that runs it.
dialog_step inspect(std::function<void(scripted_controls&)> look) { return dialog_step(std::move(look)); }

// The defaults are set for three structures in one call, so the other two are created here only to
// satisfy it and are dropped on return.
run_settings default_run_settings() {
    run_settings s{};
    constraint_settings c{};
    acoustic_constants k{};
    set_builtin_defaults(s, c, k);
    return s;
}

// Same call as in default_run_settings, keeping the constraints instead. Tests that use this
// compare against 0.6096 m, 0.88 and 1.33 with both switches on, so a changed built-in default
// shows up as failures in the stereo tests.
constraint_settings default_constraints() {
    run_settings s{};
    constraint_settings c{};
    acoustic_constants k{};
    set_builtin_defaults(s, c, k);
    return c;
}

// Compares field by field and exactly, floats included, because a cancelled dialog has to leave
// the very same values. A field added to run_settings must be added here too, or the cancel and
// refusal tests will not notice when it changes.
bool same_settings(const run_settings& a, const run_settings& b) {
    return a.frequency_low == b.frequency_low && a.frequency_high == b.frequency_high && a.solutions == b.solutions
           && a.confirm_factor == b.confirm_factor && a.weight_short_term == b.weight_short_term
           && a.weight_long_term == b.weight_long_term && a.extreme_starts == b.extreme_starts
           && a.repeatable_starts == b.repeatable_starts && a.termination_mode == b.termination_mode
           && a.max_iterations == b.max_iterations && a.error_tolerance == b.error_tolerance
           && a.frequency_based_modal == b.frequency_based_modal;
}

// Exact comparison as in same_settings. It serves two purposes: record against an earlier
// snapshot, and record against the engine's copy. A new constraint field left out here would
// escape both checks.
bool same_constraints(const constraint_settings& a, const constraint_settings& b) {
    return a.min_distance_enabled == b.min_distance_enabled && a.min_distance == b.min_distance
           && a.stereo_enabled == b.stereo_enabled && a.stereo_ratio_min == b.stereo_ratio_min
           && a.stereo_ratio_max == b.stereo_ratio_max;
}

// Scroll bar state as a test reads it.
struct bar_state {
    // The order matters, since expectations are written positionally: {0, 100, 30} means a range
    // of 0 to 100 with the thumb at 30.
    int low, high, position;
    // With the defaulted comparison one EXPECT_EQ covers range and position together, so a dialog
    // that moves the thumb but disturbs the range still fails.
    bool operator==(const bar_state&) const = default;
};
// Copies the numbers at the moment of the call, so the result can be compared after the dialog has
// closed.
bar_state bar(const scripted_controls& c, int control) {
    const dialog_control_state& s = c.state(control);
    return {s.low, s.high, s.position};
}

// GoogleTest builds a new fixture for each test, so nothing carries over between tests. Within one
// test the members do persist, which is why the table tests create their own host and settings for
// each row.
class settings_dialog_test : public ::testing::Test {
protected:
    scripted_dialog_host dialogs_;
    scripted_message_boxes boxes_;
    // Starts at the built-in defaults, and several expectations depend on that: the termination
    // tests, for example, expect 500 iterations and a tolerance of 1.0e-4 without setting them.
    run_settings settings_ = default_run_settings();
};

// ---------------------------------------------------------------------------------------
// Templates

const dialog_control* find_control(const dialog_template& t, int id) {
    // Returns a pointer into the template's own control list, so it is valid only while that list
    // is unchanged. It yields the first match, or nullptr when the id is absent; a duplicate id
    // has to be detected separately.
    const auto it = std::find_if(t.controls.begin(), t.controls.end(),
                                 [id](const dialog_control& c) { return c.id == id; });
    return it == t.controls.end() ? nullptr : &*it;
}

// Fixed labels are looked up by text because the expectations give no id for them. The whole text
// must match, and a button or check box with the same words does not count.
bool has_static_text(const dialog_template& t, const std::string& text) {
    return std::any_of(t.controls.begin(), t.controls.end(), [&](const dialog_control& c) {
        return c.type == dialog_control::static_text && c.text == text;
    });
}

// Each template carries its resource name, caption, numbered controls with their kinds and
// texts, and the fixed labels the user reads.
TEST(settings_templates, names_captions_controls_and_labels) {
    // One expected control. The id and kind are always compared; the text only when one is given,
    // as value fields and scroll bars have none to pin down.
    struct control_row {
        int id;
        dialog_control::kind type;
        const char* text;  // nullptr: the text is not fixed
    };
    // One expected template. Name and caption are separate fields because they are not equal in
    // each dialog.
    struct row {
        const dialog_template* t;
        const char* name;
        const char* caption;
        std::vector<control_row> controls;
        std::vector<std::string> labels;
    };
    using c = dialog_control;
    // Ids are unique only within a dialog: 130 is a scroll bar in three of them, and 201 is a
    // radio button in the termination dialog but an edit field in the stereo one. OK is 1 and
    // Cancel is 2 throughout, while Reset is 150 in the frequency dialog and 4 in the other two
    // that have it. The scripts below depend on these numbers.
    const row rows[] = {
        {&error_parameter_template(), "Error parameter calculation", "Error parameter calculation",
         {{105, c::static_text, nullptr}, {106, c::static_text, nullptr}, {130, c::scroll_bar_vertical, nullptr},
          {1, c::default_push_button, "&OK"}, {2, c::push_button, "&Cancel"}},
         {"% of error parameter due to:", "Short term spectrum", "Long term spectrum"}},
        {&frequency_range_template(), "Frequency range of optimization", "Frequency range of optimization",
         {{120, c::static_text, nullptr}, {121, c::static_text, nullptr}, {130, c::scroll_bar_vertical, nullptr},
          {131, c::scroll_bar_vertical, nullptr}, {150, c::push_button, "&Reset"}, {2, c::push_button, "&Cancel"},
          {1, c::default_push_button, "&OK"}},
         {"Lowest frequency (Hz)", "Highest frequency (Hz)"}},
        {&number_of_solutions_template(), "Number of solutions", "Set number of solutions",
         {{101, c::static_text, nullptr}, {130, c::scroll_bar_vertical, nullptr},
          {107, c::check_box, "Confirm each solution"}, {108, c::static_text, "n solutions will be found"},
          {1, c::default_push_button, "&OK"}, {2, c::push_button, "&Cancel"}},
         {"Number of solutions to seek from unique starting points :"}},
        {&termination_criteria_template(), "Simplex Termination Criteria", "Simplex Termination Criteria",
         {{201, c::radio_button, "within 1mm (.04\") of each other"}, {202, c::radio_button, "within a % error of"},
          {203, c::radio_button, "Either of the above criteria"}, {205, c::edit, nullptr}, {206, c::edit, nullptr},
          {2, c::push_button, "&Cancel"}, {4, c::push_button, "&Reset"}, {1, c::default_push_button, "&OK"}},
         {"Simplex routine terminates when all the nodes are:",
          "NB Simplex always terminates if the number of iteration exceeds"}},
        {&stereo_constraints_template(), "Stereo constraints", "Stereo and other constraints",
         {{204, c::check_box, "Set minimum listener to driver distance for all loudspeakers"},
          {200, c::edit, nullptr},
          {203, c::check_box, "Apply stereo constraints for independant loudspeaker 1"},
          {201, c::edit, nullptr}, {202, c::edit, nullptr}, {4, c::push_button, "&Reset"},
          {2, c::push_button, "&Cancel"}, {1, c::default_push_button, "&OK"}},
         {"Minimum distance :", "Minimum distance ratio", "Maximum distance ratio"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.t->name, r.name);
        EXPECT_EQ(r.t->caption, r.caption);
        for (const control_row& want : r.controls) {
            SCOPED_TRACE(want.id);
            // Requires exactly one control with this id. find_control stops at the first match, so
            // without the count a second control sharing the id would go unnoticed.
            EXPECT_EQ(std::count_if(r.t->controls.begin(), r.t->controls.end(),
                                    [&](const dialog_control& x) { return x.id == want.id; }),
                      1);
            const dialog_control* got = find_control(*r.t, want.id);
            // Has to be an ASSERT, because the next lines dereference the pointer. It ends the
            // whole test, so later rows are not checked after such a failure.
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->type, want.type);
            if (want.text != nullptr) {
                EXPECT_EQ(got->text, want.text);
            }
        }
        // Streams the label into the failure message, since a bare false would not tell which text
        // is missing.
        for (const std::string& label : r.labels) EXPECT_TRUE(has_static_text(*r.t, label)) << label;
    }
}

// ---------------------------------------------------------------------------------------
// Error parameter calculation

// Opening shows both weights and gives the bar the range 0 to 100 at the short-term weight.
TEST_F(settings_dialog_test, weighting_opens_with_the_current_weights) {
    // Unequal weights make swapped fields visible; with 50 and 50 the test could not tell the
    // short-term text from the long-term one.
    settings_.weight_short_term = 30;
    settings_.weight_long_term = 70;
    std::string short_text, long_text;
    bar_state shown{};
    // Steps run in order while the edit call is in progress: the callback reads the freshly opened
    // dialog, then Cancel ends it. The captured values are compared only after the call has
    // returned.
    dialogs_.expect(weighting_dialog, {inspect([&](scripted_controls& c) {
                                           short_text = c.text(ctl_weighting_short_value);
                                           long_text = c.text(ctl_weighting_long_value);
                                           shown = bar(c, ctl_weighting_scroll);
                                       }),
                                       "press 2"});
    // The edit functions return the id of the button that ended the dialog, which is what the
    // tests compare here and below.
    EXPECT_EQ(edit_error_weighting(dialogs_, settings_), ctl_weighting_cancel);
    EXPECT_EQ(dialogs_.last_run().caption, "Error parameter calculation");
    EXPECT_EQ(short_text, "30");
    EXPECT_EQ(long_text, "70");
    // The thumb stands at the short-term weight itself, 30 for 30 per cent. The frequency bars, by
    // contrast, are inverted.
    EXPECT_EQ(shown, (bar_state{0, 100, 30}));
}

// The arrows move one per cent between the spectra and stop at 0 and 100; other scroll
// actions change nothing. After every action long = 100 - short, shown and on the bar.
TEST_F(settings_dialog_test, weighting_scroll_keeps_the_sum_at_100) {
    struct row {
        const char* name;
        int32_t start;
        std::vector<std::string> scrolls;
        int32_t short_term;
    };
    // Each row gives the starting short-term weight, the actions and the final weight. In
    // down_from_1 the first step goes from 1 to 0 and the second must stay at 0 rather than reach
    // -1, which would push the long-term weight to 101.
    const row rows[] = {
        {"three_up_from_50", 50, {"scroll 130 line_up", "scroll 130 line_up", "scroll 130 line_up"}, 53},
        {"up_at_100", 100, {"scroll 130 line_up"}, 100},
        {"down_at_0", 0, {"scroll 130 line_down"}, 0},
        {"down_from_1", 1, {"scroll 130 line_down", "scroll 130 line_down"}, 0},
        {"page_and_thumb_change_nothing", 50,
         {"scroll 130 page_up", "scroll 130 page_down", "scroll 130 thumb_track 10", "scroll 130 thumb_position 90",
          "scroll 130 end_scroll"},
         50},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // A host for each row keeps the scripts and recorded runs of one row away from the next.
        scripted_dialog_host dialogs;
        run_settings s = settings_;
        s.weight_short_term = r.start;
        // The long-term weight is derived so that each row starts with a sum of 100, the rule the
        // test then follows through the scrolling.
        s.weight_long_term = 100 - r.start;
        // The script is built as action, check, action, check, so the rule is tested after each
        // scroll and not just at the end. A slip that a later step happened to undo would still be
        // caught.
        dialog_script script;
        for (const std::string& step : r.scrolls) {
            script.push_back(step);
            script.push_back(inspect([](scripted_controls& c) {
                // Reads the number back from the screen text instead of using an expected value,
                // so this check fits any row. std::stoi throws on text that does not start with a
                // number, which also fails the test.
                const int short_term = std::stoi(c.text(ctl_weighting_short_value));
                EXPECT_EQ(std::stoi(c.text(ctl_weighting_long_value)), 100 - short_term);
                EXPECT_EQ(bar(c, ctl_weighting_scroll), (bar_state{0, 100, short_term}));
            }));
        }
        script.push_back("press 1");
        dialogs.expect(weighting_dialog, script);
        // OK ends the script, and only then are the stored weights compared. Together with the
        // checks inside the script this ties the shown values to the stored ones.
        EXPECT_EQ(edit_error_weighting(dialogs, s), ctl_weighting_ok);
        EXPECT_EQ(s.weight_short_term, r.short_term);
        EXPECT_EQ(s.weight_long_term, 100 - r.short_term);
    }
}

// Cancel, and closing the dialog, leave the weights as they were whatever was scrolled.
TEST_F(settings_dialog_test, weighting_cancel_and_close_change_nothing) {
    // The two ways out are the Cancel button, "press 2", and closing the dialog, "cancel". Both
    // are expected to return the Cancel id, so a caller cannot tell them apart.
    for (const char* end : {"press 2", "cancel"}) {
        SCOPED_TRACE(end);
        // Taken anew in each pass because settings_ is shared by both. The two upward scrolls
        // before the end make sure there is a change to discard.
        const run_settings before = settings_;
        dialogs_.expect(weighting_dialog, {"scroll 130 line_up", "scroll 130 line_up", end});
        EXPECT_EQ(edit_error_weighting(dialogs_, settings_), ctl_weighting_cancel);
        EXPECT_TRUE(same_settings(settings_, before));
    }
}

// ---------------------------------------------------------------------------------------
// Frequency range of optimization

// Opening truncates both frequencies to whole hertz and shows each inverted on its bar:
// range 1000 - upper limit to 1000 - lower limit, position 1000 - value.
TEST_F(settings_dialog_test, frequency_opens_truncated_and_inverted) {
    // The fractions are above one half on purpose: rounding would give 36 and 121, truncation
    // gives 35 and 120.
    settings_.frequency_low = 35.9f;
    settings_.frequency_high = 120.6f;
    std::string low_text, high_text;
    bar_state low{}, high{};
    dialogs_.expect(frequency_dialog, {inspect([&](scripted_controls& c) {
                                           low_text = c.text(ctl_frequency_low_value);
                                           high_text = c.text(ctl_frequency_high_value);
                                           low = bar(c, ctl_frequency_low_scroll);
                                           high = bar(c, ctl_frequency_high_scroll);
                                       }),
                                       "press 1"});
    EXPECT_EQ(edit_frequency_range(dialogs_, settings_), ctl_frequency_ok);
    EXPECT_EQ(low_text, "35");
    EXPECT_EQ(high_text, "120");
    // Worked through for the low bar: the range runs from 1000 - 200 = 800 to 1000 - 20 = 980, and
    // 35 Hz sits at 1000 - 35 = 965. A higher frequency therefore means a smaller bar position.
    EXPECT_EQ(low, (bar_state{800, 980, 965}));
    // For the high bar the range is 1000 - 300 = 700 to 1000 - 80 = 920, and 120 Hz sits at 880.
    EXPECT_EQ(high, (bar_state{700, 920, 880}));
    // OK stores the whole hertz.
    EXPECT_EQ(settings_.frequency_low, 35.0f);
    EXPECT_EQ(settings_.frequency_high, 120.0f);
}

// Scrolling: the steps of each action, the 50 Hz gap pushed onto the other end, and both
// ends kept inside their limits (lowest 20 to 200, highest 80 to 300).
TEST_F(settings_dialog_test, frequency_scroll_steps_gap_and_limits) {
    // Start values, one action, and the expected result for both ends, since moving one end can
    // move the other.
    struct row {
        const char* name;
        float low, high;
        std::string scroll;
        int low_after, high_after;
    };
    // A line moves 1 Hz, a page 20 Hz, and thumb_track gives an inverted position, so 850 means
    // 1000 - 850 = 150 Hz. The gap is applied before the limits: from 190 and 230 a page up makes
    // low 210, which pushes high to 260, and only then is low cut to 200. Limiting first would
    // leave high at 250. Likewise high going from 80 to 79 pushes low to 29 before high returns to
    // 80.
    const row rows[] = {
        {"low_line_up", 40, 200, "scroll 130 line_up", 41, 200},
        {"low_line_down", 40, 200, "scroll 130 line_down", 39, 200},
        {"low_page_up", 40, 200, "scroll 130 page_up", 60, 200},
        {"low_page_down", 40, 200, "scroll 130 page_down", 20, 200},
        {"low_thumb_track", 40, 200, "scroll 130 thumb_track 850", 150, 200},
        {"low_thumb_position_changes_nothing", 40, 200, "scroll 130 thumb_position 850", 40, 200},
        {"high_line_up", 40, 200, "scroll 131 line_up", 40, 201},
        {"high_page_down", 40, 200, "scroll 131 page_down", 40, 180},
        {"high_thumb_track", 40, 200, "scroll 131 thumb_track 750", 40, 250},
        {"end_scroll_changes_nothing", 40, 200, "scroll 131 end_scroll", 40, 200},
        {"low_at_lowest_limit", 20, 300, "scroll 130 line_down", 20, 300},
        {"low_at_highest_limit", 200, 300, "scroll 130 line_up", 200, 300},
        {"high_at_highest_limit", 20, 300, "scroll 131 line_up", 20, 300},
        {"high_at_lowest_limit", 20, 80, "scroll 131 line_down", 20, 80},
        {"low_pushes_high", 150, 200, "scroll 130 line_up", 151, 201},
        {"high_pushes_low", 150, 200, "scroll 131 line_down", 149, 199},
        {"page_up_low_pushes_high_then_low_clamped", 190, 230, "scroll 130 page_up", 200, 260},
        {"high_below_its_limit_pushes_low_then_both_clamped", 20, 80, "scroll 131 page_down", 20, 80},
        {"high_dragged_to_60", 20, 300, "scroll 131 thumb_track 940", 20, 80},
        {"high_at_80_pushes_low_to_29", 30, 80, "scroll 131 line_down", 29, 80},
        {"low_dragged_to_250", 20, 300, "scroll 130 thumb_track 750", 200, 300},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        run_settings s = settings_;
        s.frequency_low = r.low;
        s.frequency_high = r.high;
        // Declared inside the loop, so texts and bars captured for one row cannot satisfy the
        // checks of the next.
        std::string low_text, high_text;
        bar_state low{}, high{};
        // The look at the controls comes after the scroll and before OK, so the display is checked
        // as the user would see it, separately from what OK stores.
        dialogs.expect(frequency_dialog, {r.scroll, inspect([&](scripted_controls& c) {
                                              low_text = c.text(ctl_frequency_low_value);
                                              high_text = c.text(ctl_frequency_high_value);
                                              low = bar(c, ctl_frequency_low_scroll);
                                              high = bar(c, ctl_frequency_high_scroll);
                                          }),
                                          "press 1"});
        EXPECT_EQ(edit_frequency_range(dialogs, s), ctl_frequency_ok);
        // Exact float comparison is fine here, because the results are whole numbers that a float
        // holds without rounding.
        EXPECT_EQ(s.frequency_low, static_cast<float>(r.low_after));
        EXPECT_EQ(s.frequency_high, static_cast<float>(r.high_after));
        EXPECT_EQ(low_text, std::to_string(r.low_after));
        EXPECT_EQ(high_text, std::to_string(r.high_after));
        // The ranges must stay fixed while the positions follow the frequencies, including an end
        // that was moved only to keep the gap.
        EXPECT_EQ(low, (bar_state{800, 980, 1000 - r.low_after}));
        EXPECT_EQ(high, (bar_state{700, 920, 1000 - r.high_after}));
        // Whatever the scroll did, the stored settings have to pass the program's own validity
        // check, also in the rows that run into a limit.
        EXPECT_TRUE(run_settings_valid(s));
    }
}

// "&Reset" gives 20 and 300 and shows them; the dialog stays open until OK.
TEST_F(settings_dialog_test, frequency_reset_gives_20_and_300) {
    settings_.frequency_low = 60;
    settings_.frequency_high = 150;
    std::string low_text, high_text;
    // Starts as true, the failing value, so the test also fails if the callback is not run.
    bool ended_after_reset = true;
    // The captured texts show that Reset refreshes the display at once; the stored 20 and 300 are
    // checked after OK, which has to be pressed separately.
    dialogs_.expect(frequency_dialog, {"press 150", inspect([&](scripted_controls& c) {
                                           low_text = c.text(ctl_frequency_low_value);
                                           high_text = c.text(ctl_frequency_high_value);
                                           ended_after_reset = c.ended();
                                       }),
                                       "press 1"});
    EXPECT_EQ(edit_frequency_range(dialogs_, settings_), ctl_frequency_ok);
    EXPECT_FALSE(ended_after_reset);
    EXPECT_EQ(low_text, "20");
    EXPECT_EQ(high_text, "300");
    EXPECT_EQ(settings_.frequency_low, 20.0f);
    EXPECT_EQ(settings_.frequency_high, 300.0f);
}

// Cancel and closing leave the range as it was, fractions included.
TEST_F(settings_dialog_test, frequency_cancel_and_close_change_nothing) {
    // Opening the dialog truncates to 35 and 120 for display. The fractions show that those
    // working values are not written back on Cancel. Both numbers are exact in binary, so the
    // comparison is free of rounding.
    settings_.frequency_low = 35.5f;
    settings_.frequency_high = 120.25f;
    for (const char* end : {"press 2", "cancel"}) {
        SCOPED_TRACE(end);
        const run_settings before = settings_;
        // Scrolls and then presses Reset before leaving, so the dialog's own values have moved
        // away from the stored ones by the time it ends.
        dialogs_.expect(frequency_dialog, {"scroll 130 page_up", "press 150", end});
        EXPECT_EQ(edit_frequency_range(dialogs_, settings_), ctl_frequency_cancel);
        EXPECT_TRUE(same_settings(settings_, before));
    }
}

// ---------------------------------------------------------------------------------------
// Set number of solutions

// Opening shows the count on a 1 to 99 bar, the confirm box for factor 2, and the number of
// searches in the solutions line.
TEST_F(settings_dialog_test, solutions_open_with_count_confirm_and_searches) {
    // Expected view for a count and a confirm factor. The line shows their product, so 3 solutions
    // with factor 2 read as 6, and with factor 1 as 3.
    struct row {
        const char* name;
        int32_t solutions, confirm_factor;
        bool checked;
        const char* line;
    };
    const row rows[] = {
        {"confirmed", 3, 2, true, "6 solutions will be found"},
        {"not_confirmed", 3, 1, false, "3 solutions will be found"},
        {"defaults", 2, 2, true, "4 solutions will be found"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        run_settings s = settings_;
        s.solutions = r.solutions;
        s.confirm_factor = r.confirm_factor;
        std::string count, line;
        // Set to the opposite of the expected value, so the comparison passes only if the callback
        // has really read the check box.
        bool checked = !r.checked;
        bar_state shown{};
        dialogs.expect(solutions_dialog, {inspect([&](scripted_controls& c) {
                                              count = c.text(ctl_solutions_value);
                                              line = c.text(ctl_solutions_found);
                                              checked = c.checked(ctl_solutions_confirm);
                                              shown = bar(c, ctl_solutions_scroll);
                                          }),
                                          "press 2"});
        EXPECT_EQ(edit_number_of_solutions(dialogs, s), ctl_solutions_cancel);
        EXPECT_EQ(dialogs.last_run().caption, "Set number of solutions");
        EXPECT_EQ(count, std::to_string(r.solutions));
        EXPECT_EQ(line, r.line);
        EXPECT_EQ(checked, r.checked);
        EXPECT_EQ(shown, (bar_state{1, 99, r.solutions}));
    }
}

// The arrows step the count within 1 to 99 and the confirm box sets the factor; the
// solutions line follows each change, and OK stores both.
TEST_F(settings_dialog_test, solutions_scroll_and_confirm_update_the_line) {
    // One action and the expected count, factor and line. The scroll rows must leave the factor
    // alone, and the check box rows must leave the count alone.
    struct row {
        const char* name;
        int32_t solutions, confirm_factor;
        std::string step;
        int32_t solutions_after, factor_after;
        const char* line;
    };
    // At the ends the step has no effect: 99 stays 99 and shows 99 * 2 = 198, and 1 stays 1. The
    // wording is the same for one solution, "1 solutions will be found". Unlike the frequency
    // bars, a page action does nothing here.
    const row rows[] = {
        {"up", 3, 2, "scroll 130 line_up", 4, 2, "8 solutions will be found"},
        {"down", 3, 1, "scroll 130 line_down", 2, 1, "2 solutions will be found"},
        {"up_at_99", 99, 2, "scroll 130 line_up", 99, 2, "198 solutions will be found"},
        {"down_at_1", 1, 1, "scroll 130 line_down", 1, 1, "1 solutions will be found"},
        {"page_changes_nothing", 5, 1, "scroll 130 page_up", 5, 1, "5 solutions will be found"},
        {"confirm_on", 3, 1, "check 107", 3, 2, "6 solutions will be found"},
        {"confirm_off", 3, 2, "uncheck 107", 3, 1, "3 solutions will be found"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        run_settings s = settings_;
        s.solutions = r.solutions;
        s.confirm_factor = r.confirm_factor;
        std::string count, line;
        // Zero lies outside the bar's range of 1 to 99, so a callback that did not run cannot pass
        // as a valid position.
        int position = 0;
        dialogs.expect(solutions_dialog, {r.step, inspect([&](scripted_controls& c) {
                                              count = c.text(ctl_solutions_value);
                                              line = c.text(ctl_solutions_found);
                                              position = c.scroll_position(ctl_solutions_scroll);
                                          }),
                                          "press 1"});
        EXPECT_EQ(edit_number_of_solutions(dialogs, s), ctl_solutions_ok);
        EXPECT_EQ(s.solutions, r.solutions_after);
        EXPECT_EQ(s.confirm_factor, r.factor_after);
        // Ties the shown line to the rest of the program: search_count must give the same product
        // of count and factor that the line displays.
        EXPECT_EQ(search_count(s), r.solutions_after * r.factor_after);
        EXPECT_EQ(count, std::to_string(r.solutions_after));
        EXPECT_EQ(position, r.solutions_after);
        EXPECT_EQ(line, r.line);
    }
}

// Cancel and closing leave the count and the factor as they were.
TEST_F(settings_dialog_test, solutions_cancel_and_close_change_nothing) {
    for (const char* end : {"press 2", "cancel"}) {
        SCOPED_TRACE(end);
        const run_settings before = settings_;
        // Changes both values, count and factor, before leaving, so a dialog that wrote either one
        // straight into the settings would be caught.
        dialogs_.expect(solutions_dialog, {"scroll 130 line_up", "uncheck 107", end});
        EXPECT_EQ(edit_number_of_solutions(dialogs_, settings_), ctl_solutions_cancel);
        EXPECT_TRUE(same_settings(settings_, before));
    }
}

// ---------------------------------------------------------------------------------------
// Simplex Termination Criteria

// Opening shows the iterations, the tolerance as %7.1E and the radio button of the mode;
// a mode of no known code checks none.
TEST_F(settings_dialog_test, termination_opens_with_the_current_criteria) {
    // Relates the stored mode code to the radio button id. The two numberings are unrelated: mode
    // 10 belongs to button 202, and mode 11 to 203.
    struct row {
        const char* name;
        int32_t mode;
        int radio;  // 0: none
    };
    const row rows[] = {
        {"within_1mm", 1, ctl_termination_within_1mm},
        {"within_error", 10, ctl_termination_within_error},
        {"either", 11, ctl_termination_either},
        {"unknown", 7, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        run_settings s = settings_;
        s.termination_mode = r.mode;
        std::string iterations, tolerance;
        std::vector<int> checked;
        dialogs.expect(termination_dialog, {inspect([&](scripted_controls& c) {
                                                iterations = c.text(ctl_termination_iterations);
                                                tolerance = c.text(ctl_termination_tolerance);
                                                // Collects the ids of the checked buttons instead of
                                                // testing just the expected one. That way two
                                                // buttons checked at once, or one checked for the
                                                // unknown mode 7, fail the comparison.
                                                for (int id : {201, 202, 203})
                                                    if (c.checked(id)) checked.push_back(id);
                                            }),
                                            "press 2"});
        EXPECT_EQ(edit_termination_criteria(dialogs, boxes_, s), ctl_termination_cancel);
        EXPECT_EQ(iterations, "500");
        char expected_tolerance[32];
        // The expected text is produced by the same printf format instead of being written out.
        // With a two-digit exponent it is 1.0E-04, exactly seven characters, so the width adds no
        // padding.
        std::snprintf(expected_tolerance, sizeof expected_tolerance, "%7.1E", 1.0e-4);
        EXPECT_EQ(tolerance, expected_tolerance);
        EXPECT_EQ(checked, r.radio == 0 ? std::vector<int>{} : std::vector<int>{r.radio});
    }
}

// OK stores the mode of the checked radio button, the tolerance as a float and the
// iterations, at the edges of their ranges.
TEST_F(settings_dialog_test, termination_ok_stores_valid_entries) {
    // What is typed and what has to be stored. The entries are strings, so spacing and trailing
    // characters can be tested as well as values.
    struct row {
        const char* name;
        std::string radio;
        std::string tolerance, iterations;
        int32_t mode;
        float tolerance_after;
        int32_t iterations_after;
    };
    // The accepted ranges include their ends: 1e-10 to 1 for the tolerance and 10 to 10000 for the
    // iterations. Blanks around a number are tolerated, and reading the tolerance stops at the
    // first character that does not fit, so "0.01abc" gives 0.01.
    const row rows[] = {
        {"half_and_10000", "check 202", "0.5", "10000", 10, 0.5f, 10000},
        {"lowest_tolerance_and_10", "check 201", "1e-10", "10", 1, 1e-10f, 10},
        {"tolerance_1", "check 203", "1.0", "500", 11, 1.0f, 500},
        {"shown_form_read_back", "check 203", "1.0E-04", "500", 11, 1.0e-4f, 500},
        {"blanks_around_iterations", "check 202", " 2.5E-3", " 250 ", 10, 2.5e-3f, 250},
        {"tolerance_with_trailing_text", "check 202", "0.01abc", "20", 10, 0.01f, 20},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        scripted_message_boxes boxes;
        run_settings s = settings_;
        // The typed text is placed between "type " and " in 205", so its own blanks reach the
        // field unchanged.
        dialogs.expect(termination_dialog, {r.radio, "type " + r.tolerance + " in 205",
                                            "type " + r.iterations + " in 206", "press 1"});
        EXPECT_EQ(edit_termination_criteria(dialogs, boxes, s), ctl_termination_ok);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(s.termination_mode, r.mode);
        // Exact comparison against a float literal: the entry has to end up as the nearest float,
        // the same value the compiler gives the literal.
        EXPECT_EQ(s.error_tolerance, r.tolerance_after);
        EXPECT_EQ(s.max_iterations, r.iterations_after);
        EXPECT_TRUE(run_settings_valid(s));
    }
}

// Each bad entry shows its message under the input caption with OK and Cancel, the dialog
// stays open with the user's text, and nothing is stored. Checks run tolerance first.
TEST_F(settings_dialog_test, termination_refuses_bad_entries) {
    // Entries that OK must refuse, each with the one message expected. Where both fields are bad,
    // the message shows which check comes first.
    struct row {
        const char* name;
        std::string tolerance, iterations;
        const char* message;
    };
    // An empty tolerance has its own message, while unreadable text such as "abc" is reported as
    // out of bounds. The iterations have one message for the empty, unreadable and out-of-range
    // cases alike.
    const char* const empty = "Please check minimum error termination value";
    const char* const bounds = "Minimum error for termination out of bounds";
    const char* const range = "Maximum number of iterations requested out of range";
    // Two rows need care when the checks change. NaN compares false with everything, so a test
    // written as "below the minimum or above the maximum" would let it through. And 4294967306 is
    // 2^32 + 10, which would wrap to an acceptable 10 if it were cut to 32 bits before the range
    // check.
    const row rows[] = {
        {"empty_tolerance", "", "500", empty},
        {"empty_tolerance_before_bad_iterations", "", "5", empty},
        {"tolerance_2", "2.0", "500", bounds},
        {"tolerance_just_above_1", "1.0001", "500", bounds},
        {"tolerance_below_1e-10", "1e-11", "500", bounds},
        {"tolerance_zero", "0", "500", bounds},
        {"tolerance_negative", "-0.5", "500", bounds},
        {"tolerance_not_a_number", "abc", "500", bounds},
        {"tolerance_nan", "nan", "500", bounds},
        {"tolerance_before_iterations", "2.0", "5", bounds},
        {"iterations_10001", "0.5", "10001", range},
        {"iterations_9", "0.5", "9", range},
        {"iterations_not_a_number", "0.5", "many", range},
        {"iterations_empty", "0.5", "", range},
        {"iterations_negative", "0.5", "-20", range},
        {"iterations_beyond_32_bits", "0.5", "4294967306", range},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        scripted_message_boxes boxes;
        run_settings s = settings_;
        // Differs from the mode that "check 201" selects, so a mode stored before the entries were
        // checked would show up in the final comparison.
        s.termination_mode = termination_either;
        const run_settings before = s;
        bool open_after = false;
        std::string tolerance_after, iterations_after;
        // No step ends this dialog: after the refused OK the script just runs out. The edit call
        // is then expected to return the Cancel id, with the settings untouched.
        dialogs.expect(termination_dialog, {"check 201", "type " + r.tolerance + " in 205",
                                            "type " + r.iterations + " in 206", "press 1",
                                            inspect([&](scripted_controls& c) {
                                                open_after = !c.ended();
                                                tolerance_after = c.text(ctl_termination_tolerance);
                                                iterations_after = c.text(ctl_termination_iterations);
                                            })});
        EXPECT_EQ(edit_termination_criteria(dialogs, boxes, s), ctl_termination_cancel);
        EXPECT_TRUE(open_after);
        // The rejected text must remain in the field as typed, so that the user can correct it
        // instead of starting again.
        EXPECT_EQ(tolerance_after, r.tolerance);
        EXPECT_EQ(iterations_after, r.iterations);
        const std::vector<message_box_request> shown = boxes.requests();
        // Exactly one box: checking stops at the first bad entry. It is an ASSERT because the
        // following lines index the first element.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, r.message);
        EXPECT_EQ(shown[0].caption, input_caption);
        EXPECT_EQ(shown[0].buttons, box_buttons::ok_cancel);
        EXPECT_TRUE(same_settings(s, before));
    }
}

// A refused entry can be corrected in the same dialog, and OK then stores it.
TEST_F(settings_dialog_test, termination_corrected_after_a_refusal) {
    // The first OK is refused for 2.0 alone, as the iterations still hold their default. The radio
    // button chosen before the refusal must survive it, since the second OK is expected to store
    // that mode.
    dialogs_.expect(termination_dialog,
                    {"check 202", "type 2.0 in 205", "press 1", "type 0.25 in 205", "type 42 in 206", "press 1"});
    EXPECT_EQ(edit_termination_criteria(dialogs_, boxes_, settings_), ctl_termination_ok);
    // Compares the whole list, so it also shows that the second, valid OK raised no further
    // message.
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Minimum error for termination out of bounds"});
    EXPECT_EQ(settings_.termination_mode, termination_error_tolerance);
    EXPECT_EQ(settings_.error_tolerance, 0.25f);
    EXPECT_EQ(settings_.max_iterations, 42);
}

// Only the first 9 characters of the tolerance are read: a tenth digit is not seen.
TEST_F(settings_dialog_test, termination_reads_nine_characters_of_the_tolerance) {
    // The first nine characters are "0.0000001", that is 1e-7; the full text would give 1.234e-7.
    // Both lie inside the accepted range, so the difference shows in the stored value and not as a
    // message.
    dialogs_.expect(termination_dialog, {"type 0.0000001234 in 205", "type 100 in 206", "press 1"});
    EXPECT_EQ(edit_termination_criteria(dialogs_, boxes_, settings_), ctl_termination_ok);
    EXPECT_EQ(settings_.error_tolerance, 0.0000001f);
}

// "&Reset" brings back the values the dialog opened with, after a refusal too.
TEST_F(settings_dialog_test, termination_reset_restores_the_opening_values) {
    // Values other than the defaults, so that restoring the opening values can be told apart from
    // restoring the built-in ones.
    settings_.termination_mode = termination_error_tolerance;
    settings_.max_iterations = 750;
    // The display keeps two significant digits. 0.003 survives that as 3.0E-03, which lets the
    // final OK give back the same float; a value with more digits would not suit this test.
    settings_.error_tolerance = 0.003f;
    const run_settings before = settings_;
    std::string iterations, tolerance;
    bool within_error = false;
    // Both typed numbers are out of range, so the first OK is refused, and Reset then has to work
    // on a dialog that has already shown a message.
    dialogs_.expect(termination_dialog, {"check 201", "type 9 in 206", "type 5 in 205", "press 1", "press 4",
                                         inspect([&](scripted_controls& c) {
                                             iterations = c.text(ctl_termination_iterations);
                                             tolerance = c.text(ctl_termination_tolerance);
                                             // Looks at both buttons: the original one has to be
                                             // checked again and the one picked by the script
                                             // cleared.
                                             within_error = c.checked(ctl_termination_within_error)
                                                            && !c.checked(ctl_termination_within_1mm);
                                         }),
                                         "press 1"});
    EXPECT_EQ(edit_termination_criteria(dialogs_, boxes_, settings_), ctl_termination_ok);
    EXPECT_EQ(iterations, "750");
    EXPECT_EQ(tolerance, "3.0E-03");
    EXPECT_TRUE(within_error);
    EXPECT_TRUE(same_settings(settings_, before));
}

// Cancel and closing leave the criteria as they were, even after valid entries.
TEST_F(settings_dialog_test, termination_cancel_and_close_change_nothing) {
    for (const char* end : {"press 2", "cancel"}) {
        SCOPED_TRACE(end);
        const run_settings before = settings_;
        // The entries would be accepted by OK, so it is the way the dialog ends, and not a failed
        // check, that keeps them out of the settings.
        dialogs_.expect(termination_dialog, {"check 201", "type 0.5 in 205", "type 20 in 206", end});
        EXPECT_EQ(edit_termination_criteria(dialogs_, boxes_, settings_), ctl_termination_cancel);
        EXPECT_TRUE(same_settings(settings_, before));
    }
    // Covers both passes, as boxes_ is shared by them: leaving without OK brings up no message.
    EXPECT_TRUE(boxes_.shown().empty());
}

// ---------------------------------------------------------------------------------------
// Stereo and other constraints

class stereo_dialog_test : public settings_dialog_test {
protected:
    // Member initialisers run before the constructor body, so record_ already holds the defaults
    // here and both copies start equal.
    stereo_dialog_test() { engine_copy_ = record_; }
    // Runs the dialog on the fixture's own pair of constraints. Tests that need a different pair
    // or a separate host for each row call edit_stereo_constraints directly.
    int run(length_units units = length_units::metres) {
        return edit_stereo_constraints(dialogs_, boxes_, record_, engine_copy_, units);
    }
    constraint_settings record_ = default_constraints();
    constraint_settings engine_copy_{};
};

// Opening shows the distance in the user's units, the ratios with 4 significant digits and
// both switches.
TEST_F(stereo_dialog_test, opens_with_the_current_constraints) {
    // Expected view of one combination of units and switches. The distance text is still expected
    // when its switch is off, as the second row shows.
    struct row {
        const char* name;
        length_units units;
        int32_t distance_enabled, stereo_enabled;
        const char* distance;
    };
    // The default distance of 0.6096 m is exactly two feet, 2 * 0.3048, hence 2'0" in the second
    // row. Each switch is off in one row while the other is on, so exchanged check boxes would be
    // noticed.
    const row rows[] = {
        {"metres", length_units::metres, 1, 1, "0.6096"},
        {"feet_and_inches", length_units::feet_and_inches, 0, 1, "2'0\""},
        {"stereo_off", length_units::metres, 1, 0, "0.6096"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        constraint_settings record = record_;
        record.min_distance_enabled = r.distance_enabled;
        record.stereo_enabled = r.stereo_enabled;
        // More digits than are shown: 1.333333 has to appear as 1.333. The minimum ratio appears
        // as 0.88, so four significant digits are a maximum and no zeros are added.
        record.stereo_ratio_max = 1.333333f;
        constraint_settings engine_copy = record;
        std::string distance, ratio_min, ratio_max;
        bool distance_on = false, stereo_on = false;
        dialogs.expect(stereo_dialog, {inspect([&](scripted_controls& c) {
                                           distance = c.text(ctl_stereo_min_distance);
                                           ratio_min = c.text(ctl_stereo_ratio_min);
                                           ratio_max = c.text(ctl_stereo_ratio_max);
                                           distance_on = c.checked(ctl_stereo_min_distance_enabled);
                                           stereo_on = c.checked(ctl_stereo_enabled);
                                       }),
                                       "press 2"});
        EXPECT_EQ(edit_stereo_constraints(dialogs, boxes_, record, engine_copy, r.units), ctl_stereo_cancel);
        EXPECT_EQ(dialogs.last_run().caption, "Stereo and other constraints");
        EXPECT_EQ(distance, r.distance);
        EXPECT_EQ(ratio_min, "0.88");
        EXPECT_EQ(ratio_max, "1.333");
        EXPECT_EQ(distance_on, r.distance_enabled == 1);
        EXPECT_EQ(stereo_on, r.stereo_enabled == 1);
    }
}

// OK stores all five values in the record and in the engine's working copy alike.
TEST_F(stereo_dialog_test, ok_stores_into_both_copies) {
    // The steps and the five values they have to leave. Fields that a row does not touch are
    // expected to keep their defaults after the trip through OK.
    struct row {
        const char* name;
        length_units units;
        std::vector<std::string> steps;
        constraint_settings expected;
    };
    // The expected values stand in the order distance switch, distance, stereo switch, minimum
    // ratio, maximum ratio. 3'6" is 42 inches, 42 * 0.0254 = 1.0668 m. The other rows touch the
    // ends that must be accepted: ratios of 0.5 and 5, equal ratios, and distances of 0 and 100.
    const row rows[] = {
        {"metres", length_units::metres,
         {"uncheck 204", "type 1.5 in 200", "type 0.9 in 201", "type 1.2 in 202"},
         {0, 1.5f, 1, 0.9f, 1.2f}},
        {"feet_and_inches", length_units::feet_and_inches,
         {"uncheck 203", "type 3'6\" in 200", "type 0.5 in 201", "type 5.0 in 202"},
         {1, 1.0668f, 0, 0.5f, 5.0f}},
        {"equal_ratios", length_units::metres, {"type 0.88 in 201", "type 0.88 in 202"}, {1, 0.6096f, 1, 0.88f, 0.88f}},
        {"distance_edges", length_units::metres, {"type 0 in 200"}, {1, 0.0f, 1, 0.88f, 1.33f}},
        {"distance_100", length_units::metres, {"type 100 in 200"}, {1, 100.0f, 1, 0.88f, 1.33f}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        scripted_message_boxes boxes;
        constraint_settings record = default_constraints();
        constraint_settings engine_copy = record;
        // The range constructor converts each string to a step, after which OK is added as the
        // last one.
        dialog_script script(r.steps.begin(), r.steps.end());
        script.push_back("press 1");
        dialogs.expect(stereo_dialog, script);
        EXPECT_EQ(edit_stereo_constraints(dialogs, boxes, record, engine_copy, r.units), ctl_stereo_ok);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(record.min_distance_enabled, r.expected.min_distance_enabled);
        // A small tolerance, because feet and inches are converted to metres and may differ in the
        // last bits. The ratios are not converted, so they are compared exactly.
        EXPECT_NEAR(record.min_distance, r.expected.min_distance, 1e-6f);
        EXPECT_EQ(record.stereo_enabled, r.expected.stereo_enabled);
        EXPECT_EQ(record.stereo_ratio_min, r.expected.stereo_ratio_min);
        EXPECT_EQ(record.stereo_ratio_max, r.expected.stereo_ratio_max);
        // Compared with the record and not with the expected row, so the two copies must agree to
        // the last bit.
        EXPECT_TRUE(same_constraints(engine_copy, record));
        EXPECT_TRUE(constraint_settings_valid(record));
    }
}

// Each bad entry shows its message under the input caption with OK and Cancel, in the order
// distance, minimum ratio, maximum ratio; the dialog stays open with the user's text and
// neither copy changes.
TEST_F(stereo_dialog_test, refuses_bad_entries) {
    // Three typed fields and the one message expected for them. Rows with several bad fields fix
    // the order of the checks.
    struct row {
        const char* name;
        length_units units;
        std::string distance, ratio_min, ratio_max;
        const char* message;
    };
    const char* const distance = "Please check minimum distance value";
    const char* const low = "Please check minimum stereo ratio distance value";
    const char* const high = "Please check maximum stereo ratio distance value";
    // The distance must lie within 0 to 100 and the minimum ratio within 0.5 to 5; the maximum
    // ratio must not exceed 5 or fall below the minimum, so 0.87 is refused next to 0.88. With
    // feet selected, "2m" is unreadable. A minimum of 5.01 with a maximum of 6 is reported as a
    // bad minimum, since that check runs first.
    const row rows[] = {
        {"distance_empty", length_units::metres, "", "0.88", "1.33", distance},
        {"distance_unreadable", length_units::metres, "abc", "0.88", "1.33", distance},
        {"distance_unreadable_in_feet", length_units::feet_and_inches, "2m", "0.88", "1.33", distance},
        {"distance_negative", length_units::metres, "-0.1", "0.88", "1.33", distance},
        {"distance_above_100", length_units::metres, "100.01", "0.88", "1.33", distance},
        {"distance_before_ratios", length_units::metres, "", "", "", distance},
        {"ratio_min_empty", length_units::metres, "0.6", "", "1.33", low},
        {"ratio_min_below_half", length_units::metres, "0.6", "0.49", "1.33", low},
        {"ratio_min_above_5", length_units::metres, "0.6", "5.01", "6", low},
        {"ratio_min_not_a_number", length_units::metres, "0.6", "x", "1.33", low},
        {"ratio_min_before_max", length_units::metres, "0.6", "0.4", "", low},
        {"ratio_max_empty", length_units::metres, "0.6", "0.88", "", high},
        {"ratio_max_below_min", length_units::metres, "0.6", "0.88", "0.87", high},
        {"ratio_max_above_5", length_units::metres, "0.6", "0.88", "5.01", high},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        scripted_message_boxes boxes;
        constraint_settings record = default_constraints();
        constraint_settings engine_copy = record;
        const constraint_settings before = record;
        bool open_after = false;
        std::string distance_after, min_after, max_after;
        // The distance switch is turned off first, and a bad distance is still refused, so the
        // field is checked whether or not the constraint is in use. The same step gives the final
        // comparison a switch change that must not be stored.
        dialogs.expect(stereo_dialog, {"uncheck 204", "type " + r.distance + " in 200",
                                       "type " + r.ratio_min + " in 201",
                                       "type " + r.ratio_max + " in 202", "press 1",
                                       inspect([&](scripted_controls& c) {
                                           open_after = !c.ended();
                                           distance_after = c.text(ctl_stereo_min_distance);
                                           min_after = c.text(ctl_stereo_ratio_min);
                                           max_after = c.text(ctl_stereo_ratio_max);
                                       })});
        EXPECT_EQ(edit_stereo_constraints(dialogs, boxes, record, engine_copy, r.units), ctl_stereo_cancel);
        EXPECT_TRUE(open_after);
        EXPECT_EQ(distance_after, r.distance);
        EXPECT_EQ(min_after, r.ratio_min);
        EXPECT_EQ(max_after, r.ratio_max);
        const std::vector<message_box_request> shown = boxes.requests();
        // One message even when all three fields are empty. The ASSERT protects the indexing
        // below.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, r.message);
        EXPECT_EQ(shown[0].caption, input_caption);
        EXPECT_EQ(shown[0].buttons, box_buttons::ok_cancel);
        EXPECT_TRUE(same_constraints(record, before));
        EXPECT_TRUE(same_constraints(engine_copy, before));
    }
}

// Only the first 9 characters of the distance are read.
TEST_F(stereo_dialog_test, reads_nine_characters_of_the_distance) {
    // Nine characters are "1.2345678". The remaining digits are just enough to reach the next
    // float, so the exact comparison below can tell the shortened text from the full one.
    dialogs_.expect(stereo_dialog, {"type 1.234567899 in 200", "press 1"});
    EXPECT_EQ(run(), ctl_stereo_ok);
    EXPECT_EQ(record_.min_distance, 1.2345678f);
}

// "&Reset" brings back the values the dialog opened with.
TEST_F(stereo_dialog_test, reset_restores_the_opening_values) {
    const constraint_settings before = record_;
    std::string distance, ratio_max;
    bool distance_on = false;
    // Changes a switch, the distance and the maximum ratio, then presses Reset. The closing OK
    // stores what Reset put back, which must equal the record from before.
    dialogs_.expect(stereo_dialog, {"uncheck 204", "type 3 in 200", "type 2 in 202", "press 4",
                                    inspect([&](scripted_controls& c) {
                                        distance = c.text(ctl_stereo_min_distance);
                                        ratio_max = c.text(ctl_stereo_ratio_max);
                                        distance_on = c.checked(ctl_stereo_min_distance_enabled);
                                    }),
                                    "press 1"});
    EXPECT_EQ(run(), ctl_stereo_ok);
    EXPECT_EQ(distance, "0.6096");
    EXPECT_EQ(ratio_max, "1.33");
    EXPECT_TRUE(distance_on);
    EXPECT_TRUE(same_constraints(record_, before));
}

// Cancel and closing leave the record unchanged, and the engine's copy is made equal to the
// record afterwards whatever the result.
TEST_F(stereo_dialog_test, cancel_keeps_the_record_and_copies_it_to_the_engine) {
    for (const char* end : {"press 2", "cancel"}) {
        SCOPED_TRACE(end);
        const constraint_settings before = record_;
        // Each of the five values differs from the record's, so the copy made on leaving is
        // visible in full. Had the copies started equal, a missing copy would go unnoticed.
        engine_copy_ = constraint_settings{0, 9.0f, 0, 2.0f, 3.0f};
        dialogs_.expect(stereo_dialog, {"uncheck 203", "type 2.5 in 200", end});
        EXPECT_EQ(run(), ctl_stereo_cancel);
        EXPECT_TRUE(same_constraints(record_, before));
        // The engine's copy has to match the record even though the dialog was cancelled; neither
        // its own earlier values nor the typed 2.5 may remain in it.
        EXPECT_TRUE(same_constraints(engine_copy_, before));
    }
}

// ---------------------------------------------------------------------------------------
// The commands of "&Define" > "&Advanced"

using testing::shell_test;

// Each command opens its dialog; OK stores into the engine's run settings and the window is
// redrawn.
TEST_F(shell_test, advanced_commands_open_their_dialogs_and_store) {
    // Comes before the first menu command and the first use of state().
    start();
    // One menu command, the dialog it must open, the script for it, and a test of the engine's
    // settings afterwards.
    struct row {
        int command;
        const char* dialog;
        dialog_script script;
        std::function<bool(program_state&)> stored;
    };
    // The results follow from the defaults: a short-term weight of 50 less 1 leaves 49 and 51, 300
    // Hz less a page of 20 is 280, and 2 solutions plus 1 is 3. The rows share one running
    // program, which works because each changes a different setting.
    const row rows[] = {
        {cmd_error_parameter, weighting_dialog, {"scroll 130 line_down", "press 1"},
         [](program_state& s) {
             return s.eng().settings.weight_short_term == 49 && s.eng().settings.weight_long_term == 51;
         }},
        {cmd_frequency_range, frequency_dialog, {"scroll 131 page_down", "press 1"},
         [](program_state& s) { return s.eng().settings.frequency_high == 280.0f; }},
        {cmd_number_of_solutions, solutions_dialog, {"scroll 130 line_up", "press 1"},
         [](program_state& s) { return s.eng().settings.solutions == 3; }},
        {cmd_termination_criteria, termination_dialog, {"type 77 in 206", "press 1"},
         [](program_state& s) { return s.eng().settings.max_iterations == 77; }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.dialog);
        // Counted before the command, since earlier rows have already caused redraws. The check
        // afterwards asks for more than before, not for an exact number.
        const int redraws = platform.window.invalidations();
        // Registered before the menu choice, because the command opens the dialog from within
        // choose.
        platform.dialogs.expect(r.dialog, r.script);
        ASSERT_TRUE(platform.window.choose(menu_define, r.command));
        // Guards last_run(), which needs at least one recorded run.
        ASSERT_FALSE(platform.dialogs.runs().empty());
        EXPECT_EQ(platform.dialogs.last_run().name, r.dialog);
        // 1 is the id of OK in each of these dialogs.
        EXPECT_EQ(platform.dialogs.last_run().result, 1);
        EXPECT_TRUE(r.stored(state()));
        EXPECT_GT(platform.window.invalidations(), redraws);
    }
}

// The constraints command reads the distance in the units of the preference and writes both
// the record's and the engine's constraints.
TEST_F(shell_test, stereo_command_uses_the_units_and_writes_both_copies) {
    start();
    // The same kind of entry under each unit preference, with the distance in metres that must
    // result.
    struct row {
        const char* name;
        int32_t metric_units;
        const char* typed;
        float metres;
    };
    // A metric_units value of 1 selects metres and 0 feet and inches. Feet alone are accepted: 4'
    // is 4 * 0.3048 = 1.2192 m. That is close to the 1.2 left by the first row, but well outside
    // the 1e-6 tolerance, so an entry that was not stored would still fail.
    const row rows[] = {
        {"metres", 1, "type 1.2 in 200", 1.2f},
        {"feet_and_inches", 0, "type 4' in 200", 1.2192f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Set before the command is chosen, so that the dialog opens with these units; both rows
        // work on the same running program.
        state().preferences().metric_units = r.metric_units;
        platform.dialogs.expect(stereo_dialog, {r.typed, "press 1"});
        ASSERT_TRUE(platform.window.choose(menu_define, cmd_stereo_constraints));
        EXPECT_NEAR(state().record.constraints.min_distance, r.metres, 1e-6f);
        // Exact comparison between the two copies, while the distance above allows for rounding in
        // the conversion from feet.
        EXPECT_TRUE(same_constraints(state().eng().work.constraints, state().record.constraints));
    }
}

}  // namespace
}  // namespace tessaly
