/*
 * Drives the termination criteria dialog with scripted input and checks what ends up in the run
 * settings. A test queues a script for termination_dialog, then calls edit_termination_criteria,
 * which plays it and returns the id of the closing button. The script, and a message box the entry
 * is meant to raise, have to be queued before that call. Scripts name controls by number: 201 to
 * 203 are the radio buttons, 205 the tolerance, 206 the iterations, while 1, 2 and 4 press OK,
 * Cancel and Reset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/settings_dialog_fixture.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

using testing::input_caption;
using testing::inspect;
using testing::same_settings;
using testing::settings_dialog_test;
using testing::termination_dialog;

// Opening shows the iterations, the tolerance as %7.1E and the radio button of the mode;
// a mode of no known code checks none.
TEST_F(settings_dialog_test, termination_opens_with_the_current_criteria) {
    struct row {
        const char* name;
        // A raw code rather than a named mode, so a row can hold 7, which has no radio button.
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
        // The controls are read inside the script, while the dialog is open; the captured locals
        // carry the values out to the checks after the call.
        dialogs.expect(termination_dialog, {inspect([&](scripted_controls& c) {
                                                iterations = c.text(ctl_termination_iterations);
                                                tolerance = c.text(ctl_termination_tolerance);
                                                // Collecting ids in a vector also catches two
                                                // buttons checked at once.
                                                for (int id : {201, 202, 203})
                                                    if (c.checked(id)) checked.push_back(id);
                                            }),
                                            "press 2"});
        EXPECT_EQ(edit_termination_criteria(dialogs, boxes_, s), ctl_termination_cancel);
        EXPECT_EQ(iterations, "500");
        char expected_tolerance[32];
        // 1.0e-4 becomes 1.0E-04, exactly the seven characters of the width, so no padding is
        // expected in front.
        std::snprintf(expected_tolerance, sizeof expected_tolerance, "%7.1E", 1.0e-4);
        EXPECT_EQ(tolerance, expected_tolerance);
        EXPECT_EQ(checked, r.radio == 0 ? std::vector<int>{} : std::vector<int>{r.radio});
    }
}

// OK stores the mode of the checked radio button, the tolerance as a float and the
// iterations, at the edges of their ranges.
TEST_F(settings_dialog_test, termination_ok_stores_valid_entries) {
    struct row {
        const char* name;
        std::string radio;
        std::string tolerance, iterations;
        int32_t mode;
        float tolerance_after;
        int32_t iterations_after;
    };
    // The bounds are inclusive: 1e-10 and 1.0 pass for the tolerance, 10 and 10000 for the
    // iterations. The tolerance is taken from the leading number, so 0.01abc is stored as 0.01.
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
        dialogs.expect(termination_dialog,
                       {r.radio, "type " + r.tolerance + " in 205", "type " + r.iterations + " in 206", "press 1"});
        EXPECT_EQ(edit_termination_criteria(dialogs, boxes, s), ctl_termination_ok);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(s.termination_mode, r.mode);
        // Compared exactly: the typed text has to arrive at the same float as the literal.
        EXPECT_EQ(s.error_tolerance, r.tolerance_after);
        EXPECT_EQ(s.max_iterations, r.iterations_after);
        EXPECT_TRUE(run_settings_valid(s));
    }
}

// Each bad entry shows its message under the input caption with OK and Cancel, the dialog
// stays open with the user's text, and nothing is stored. Checks run tolerance first.
TEST_F(settings_dialog_test, termination_refuses_bad_entries) {
    struct row {
        const char* name;
        std::string tolerance, iterations;
        const char* message;
    };
    // An empty tolerance has its own message, but text that is no number, such as abc, counts as
    // out of bounds. The iterations rows share one message, the empty entry included.
    const char* const empty = "Please check minimum error termination value";
    const char* const bounds = "Minimum error for termination out of bounds";
    const char* const range = "Maximum number of iterations requested out of range";
    // 4294967306 is 2^32 + 10: cut to 32 bits it would be 10 and pass, so the number must be
    // judged before it is narrowed. A nan compares false with both bounds, so asking whether it
    // lies below or above them would let it through.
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
        // The script checks 201, a different mode, so a mode stored ahead of the refusal would
        // differ from before.
        s.termination_mode = termination_either;
        const run_settings before = s;
        bool open_after = false;
        std::string tolerance_after, iterations_after;
        dialogs.expect(termination_dialog,
                       {"check 201", "type " + r.tolerance + " in 205", "type " + r.iterations + " in 206", "press 1",
                        inspect([&](scripted_controls& c) {
                            // The script stops after this step with no closing press, and the call
                            // then returns ctl_termination_cancel; open_after is what shows that
                            // the refused OK did not close the dialog.
                            open_after = !c.ended();
                            tolerance_after = c.text(ctl_termination_tolerance);
                            iterations_after = c.text(ctl_termination_iterations);
                        })});
        boxes.expect(r.message);
        EXPECT_EQ(edit_termination_criteria(dialogs, boxes, s), ctl_termination_cancel);
        EXPECT_TRUE(open_after);
        EXPECT_EQ(tolerance_after, r.tolerance);
        EXPECT_EQ(iterations_after, r.iterations);
        const std::vector<message_box_request> shown = boxes.requests();
        // ASSERT rather than EXPECT, because shown[0] must not be read from an empty vector. A
        // failure here also skips the remaining rows.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, r.message);
        EXPECT_EQ(shown[0].caption, input_caption);
        EXPECT_EQ(shown[0].buttons, box_buttons::ok_cancel);
        EXPECT_TRUE(same_settings(s, before));
    }
}

// A refused entry can be corrected in the same dialog, and OK then stores it.
TEST_F(settings_dialog_test, termination_corrected_after_a_refusal) {
    // 202 is checked once, before the refusal, so the final mode also shows that the radio button
    // survives it.
    dialogs_.expect(termination_dialog,
                    {"check 202", "type 2.0 in 205", "press 1", "type 0.25 in 205", "type 42 in 206", "press 1"});
    boxes_.expect("Minimum error for termination out of bounds");
    EXPECT_EQ(edit_termination_criteria(dialogs_, boxes_, settings_), ctl_termination_ok);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Minimum error for termination out of bounds"});
    EXPECT_EQ(settings_.termination_mode, termination_error_tolerance);
    EXPECT_EQ(settings_.error_tolerance, 0.25f);
    EXPECT_EQ(settings_.max_iterations, 42);
}

// Only the first 9 characters of the tolerance are read: a tenth digit is not seen.
TEST_F(settings_dialog_test, termination_reads_nine_characters_of_the_tolerance) {
    dialogs_.expect(termination_dialog, {"type 0.0000001234 in 205", "type 100 in 206", "press 1"});
    EXPECT_EQ(edit_termination_criteria(dialogs_, boxes_, settings_), ctl_termination_ok);
    // The first nine characters are 0.0000001, which is inside the bounds; the whole entry would
    // give 1.234e-7.
    EXPECT_EQ(settings_.error_tolerance, 0.0000001f);
}

// "&Reset" brings back the values the dialog opened with, after a refusal too.
TEST_F(settings_dialog_test, termination_reset_restores_the_opening_values) {
    settings_.termination_mode = termination_error_tolerance;
    settings_.max_iterations = 750;
    // 0.003 survives being shown as 3.0E-03 and read back by the last OK. A value with more digits
    // than the format shows would come back rounded and no longer match before.
    settings_.error_tolerance = 0.003f;
    const run_settings before = settings_;
    std::string iterations, tolerance;
    bool within_error = false;
    dialogs_.expect(termination_dialog, {"check 201", "type 9 in 206", "type 5 in 205", "press 1", "press 4",
                                         inspect([&](scripted_controls& c) {
                                             iterations = c.text(ctl_termination_iterations);
                                             tolerance = c.text(ctl_termination_tolerance);
                                             within_error = c.checked(ctl_termination_within_error) &&
                                                            !c.checked(ctl_termination_within_1mm);
                                         }),
                                         "press 1"});
    // Both entries are bad, but the tolerance 5 is judged first, so the 9 iterations go unreported
    // and one message is enough.
    boxes_.expect("Minimum error for termination out of bounds");
    EXPECT_EQ(edit_termination_criteria(dialogs_, boxes_, settings_), ctl_termination_ok);
    EXPECT_EQ(iterations, "750");
    EXPECT_EQ(tolerance, "3.0E-03");
    EXPECT_TRUE(within_error);
    EXPECT_TRUE(same_settings(settings_, before));
}

}  // namespace
}  // namespace tessaly
