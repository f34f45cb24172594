/*
 * Drives the number-of-solutions dialog through scripts and checks both what it shows and what it
 * stores. Each row works on its own copy of the fixture's settings and its own dialog host, so
 * rows do not affect each other. A script sets up a situation, an inspect step copies the
 * controls' state into local variables while the dialog is still open, and a final button press
 * ends it. The checks run after the edit function has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/settings_dialog_fixture.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

using testing::bar;
using testing::bar_state;
using testing::inspect;
using testing::settings_dialog_test;
using testing::solutions_dialog;

// Opening shows the count on a 1 to 99 bar, the confirm box for factor 2, and the number of
// searches in the solutions line.
TEST_F(settings_dialog_test, solutions_open_with_count_confirm_and_searches) {
    struct row {
        const char* name;
        int32_t solutions, confirm_factor;
        bool checked;
        const char* line;
    };
    // The line shows the count times the confirming factor: 3 solutions with factor 2 give 6
    // searches, with factor 1 they give 3.
    const row rows[] = {
        {"confirmed", 3, 2, true, "6 solutions will be found"},
        {"not_confirmed", 3, 1, false, "3 solutions will be found"},
        {"defaults", 2, 2, true, "4 solutions will be found"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        run_settings s = settings_;
        int32_t parallel = 1;
        s.solutions = r.solutions;
        s.confirm_factor = r.confirm_factor;
        std::string count, line;
        // Starts as the opposite of the expected state, so the check below fails if the inspect
        // step never ran.
        bool checked = !r.checked;
        bar_state shown{};
        // The inspect step stands before the button because the controls can only be read while
        // the dialog is open. It writes to locals by reference, and these outlive the call that
        // plays the script.
        dialogs.expect(solutions_dialog, {inspect([&](scripted_controls& c) {
                                              count = c.text(ctl_solutions_value);
                                              line = c.text(ctl_solutions_found);
                                              checked = c.checked(ctl_solutions_confirm);
                                              shown = bar(c, ctl_solutions_scroll);
                                          }),
                                          "press 2"});
        EXPECT_EQ(edit_number_of_solutions(dialogs, s, parallel, 4), ctl_solutions_cancel);
        EXPECT_EQ(dialogs.last_run().caption, "Set number of solutions");
        EXPECT_EQ(count, std::to_string(r.solutions));
        EXPECT_EQ(line, r.line);
        EXPECT_EQ(checked, r.checked);
        // The fields are lowest value, highest value and position. The extra parentheses are
        // needed because the macro would otherwise split its arguments at the commas inside the
        // braces.
        EXPECT_EQ(shown, (bar_state{1, 99, r.solutions}));
    }
}

// The arrows step the count within 1 to 99 and the confirm box sets the factor; the
// solutions line follows each change, and OK stores both.
TEST_F(settings_dialog_test, solutions_scroll_and_confirm_update_the_line) {
    struct row {
        const char* name;
        int32_t solutions, confirm_factor;
        std::string step;
        int32_t solutions_after, factor_after;
        const char* line;
    };
    // At the ends the count stays put and the line still matches it: 99 stays 99, and 99 * 2 =
    // 198. Page steps leave the count alone, and the wording stays plural even for 1.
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
        int32_t parallel = 1;
        s.solutions = r.solutions;
        s.confirm_factor = r.confirm_factor;
        std::string count, line;
        int position = 0;
        // Inspecting between the step and OK shows that the text, the bar and the line follow the
        // change at once, not only when the values are stored.
        dialogs.expect(solutions_dialog, {r.step, inspect([&](scripted_controls& c) {
                                              count = c.text(ctl_solutions_value);
                                              line = c.text(ctl_solutions_found);
                                              position = c.scroll_position(ctl_solutions_scroll);
                                          }),
                                          "press 1"});
        EXPECT_EQ(edit_number_of_solutions(dialogs, s, parallel, 4), ctl_solutions_ok);
        EXPECT_EQ(s.solutions, r.solutions_after);
        EXPECT_EQ(s.confirm_factor, r.factor_after);
        // Ties the dialog's line to the engine's own number: the search count must be the same
        // product, for example 4 * 2 = 8 in the first row.
        EXPECT_EQ(search_count(s), r.solutions_after * r.factor_after);
        EXPECT_EQ(count, std::to_string(r.solutions_after));
        EXPECT_EQ(position, r.solutions_after);
        EXPECT_EQ(line, r.line);
    }
}

// "Searches in parallel" steps from 1 to the processors given, starts from the stored number
// (one above the processors shows as the processors), and only OK stores it.
TEST_F(settings_dialog_test, searches_in_parallel_steps_within_the_processors) {
    struct row {
        const char* name;
        int32_t stored;
        std::vector<std::string> steps;
        const char* button;
        // The stored number after the dialog has ended; it differs from the position shown when
        // the dialog is cancelled.
        int32_t after;
        bar_state shown;
    };
    // With 4 processors a stored 16 opens at 4, and OK writes that 4 back even though nothing was
    // scrolled. In the cancelled row the bar moves from 2 to 3, yet the stored number remains 2.
    const row rows[] = {
        {"up", 1, {"scroll 131 line_up"}, "press 1", 2, {1, 4, 2}},
        {"up_at_the_processors", 4, {"scroll 131 line_up"}, "press 1", 4, {1, 4, 4}},
        {"down_at_1", 1, {"scroll 131 line_down"}, "press 1", 1, {1, 4, 1}},
        {"stored_above_the_processors", 16, {}, "press 1", 4, {1, 4, 4}},
        {"cancel_keeps_it", 2, {"scroll 131 line_up"}, "press 2", 2, {1, 4, 3}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_dialog_host dialogs;
        run_settings s = settings_;
        int32_t parallel = r.stored;
        std::string value;
        bar_state shown{};
        // Built in pieces because the number of scroll steps varies and may be zero; the
        // inspection must come after them and before the button.
        dialog_script steps(r.steps.begin(), r.steps.end());
        steps.push_back(inspect([&](scripted_controls& c) {
            value = c.text(ctl_solutions_parallel_value);
            shown = bar(c, ctl_solutions_parallel_scroll);
        }));
        steps.push_back(r.button);
        dialogs.expect(solutions_dialog, steps);
        edit_number_of_solutions(dialogs, s, parallel, 4);
        EXPECT_EQ(parallel, r.after);
        // The text beside the bar must agree with the bar's own position, also when the stored
        // number was limited.
        EXPECT_EQ(value, std::to_string(shown.position));
        EXPECT_EQ(shown, r.shown);
        // Moving the second bar must not touch the number of solutions, whether the dialog ends
        // with OK or Cancel.
        EXPECT_EQ(s.solutions, settings_.solutions);
    }
}

}  // namespace
}  // namespace tessaly
