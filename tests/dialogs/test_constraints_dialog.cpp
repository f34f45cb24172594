/*
 * Plays scripted sessions against the stereo constraints dialog and checks what is shown, stored
 * or refused. Each test queues a script of steps for the dialog's resource name, then calls
 * edit_stereo_constraints, which plays it, and afterwards compares the return code, the captured
 * control contents and the two constraint copies. The record and the engine's copy start out
 * equal, so after OK both must hold the new values and after a refusal both must still hold the
 * old ones. Table-driven tests build a new dialog host for each row, so a script cannot carry over
 * into the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/units.h"
#include "dialogs/settings_dialog_fixture.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

using testing::default_constraints;
using testing::input_caption;
using testing::inspect;
using testing::same_constraints;
using testing::settings_dialog_test;
using testing::stereo_dialog;

// Holds the pair of constraint copies that the dialog edits. The tests that play a single script
// go through run(), while the table tests make local copies so that a row cannot alter the
// starting values of the next.
class stereo_dialog_test : public settings_dialog_test {
protected:
    // The assignment belongs in the constructor body: by then both members have been initialised,
    // so the empty initialiser of engine_copy_ cannot overwrite the copied values.
    stereo_dialog_test() { engine_copy_ = record_; }
    int run(length_units units = length_units::metres) {
        return edit_stereo_constraints(dialogs_, boxes_, record_, engine_copy_, units);
    }
    constraint_settings record_ = default_constraints();
    constraint_settings engine_copy_{};
};

// `steps` and OK played on the dialog opened over `record`, which must accept them without a
// message and leave the engine's copy equal to the record it returns.
constraint_settings accepted(constraint_settings record, length_units units, const std::vector<std::string>& steps) {
    // The host and the message boxes are local, so the helper can be called once per table row
    // with nothing left from the previous call. The record is a by-value parameter: the dialog
    // edits this copy, and the caller's opening values stay usable for the next row.
    scripted_dialog_host dialogs;
    scripted_message_boxes boxes;
    constraint_settings engine_copy = record;
    // Each text step is converted to a dialog_step. OK is appended here, so the rows list just
    // their edits, and an empty list means pressing OK straight away.
    dialog_script script(steps.begin(), steps.end());
    script.push_back("press 1");
    dialogs.expect(stereo_dialog, script);
    // This call plays the script and changes both copies through references, so the checks below
    // must come after it.
    EXPECT_EQ(edit_stereo_constraints(dialogs, boxes, record, engine_copy, units), ctl_stereo_ok);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(same_constraints(engine_copy, record));
    return record;
}

// Opening shows the distance in the user's units, the ratios with 4 significant digits and
// both switches.
TEST_F(stereo_dialog_test, opens_with_the_current_constraints) {
    struct row {
        const char* name;
        length_units units;
        int32_t distance_enabled, stereo_enabled;
        const char* distance;
    };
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
        // More digits than the box shows, so that rounding is visible: 1.333333 must appear as
        // 1.333, whereas 0.88 must appear without padding zeros.
        record.stereo_ratio_max = 1.333333f;
        constraint_settings engine_copy = record;
        std::string distance, ratio_min, ratio_max;
        bool distance_on = false, stereo_on = false;
        // The lambda runs while the dialog is open, inside the edit call below. It copies the
        // control contents into variables declared outside it, because the controls are to be read
        // before "press 2" closes the dialog.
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
    struct row {
        const char* name;
        length_units units;
        std::vector<std::string> steps;
        constraint_settings expected;
    };
    // Expected values follow the field order: distance switch, distance, stereo switch, minimum
    // ratio, maximum ratio. Control 204 is the distance switch and 203 the stereo switch, as the
    // first two rows show. 3'6" is 42 inches, and 42 x 0.0254 = 1.0668 m. The accepted limits are
    // inclusive: 0 and 100 m for the distance, 0.5 and 5.0 for the ratios, and a maximum equal to
    // the minimum.
    const row rows[] = {
        {"metres",
         length_units::metres,
         {"uncheck 204", "type 1.5 in 200", "type 0.9 in 201", "type 1.2 in 202"},
         {0, 1.5f, 1, 0.9f, 1.2f}},
        {"feet_and_inches",
         length_units::feet_and_inches,
         {"uncheck 203", "type 3'6\" in 200", "type 0.5 in 201", "type 5.0 in 202"},
         {1, 1.0668f, 0, 0.5f, 5.0f}},
        {"equal_ratios", length_units::metres, {"type 0.88 in 201", "type 0.88 in 202"}, {1, 0.6096f, 1, 0.88f, 0.88f}},
        {"distance_edges", length_units::metres, {"type 0 in 200"}, {1, 0.0f, 1, 0.88f, 1.33f}},
        {"distance_100", length_units::metres, {"type 100 in 200"}, {1, 100.0f, 1, 0.88f, 1.33f}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const constraint_settings record = accepted(default_constraints(), r.units, r.steps);
        EXPECT_EQ(record.min_distance_enabled, r.expected.min_distance_enabled);
        // The distance gets a tolerance because feet and inches go through a conversion; the
        // ratios are compared exactly.
        EXPECT_NEAR(record.min_distance, r.expected.min_distance, 1e-6f);
        EXPECT_EQ(record.stereo_enabled, r.expected.stereo_enabled);
        EXPECT_EQ(record.stereo_ratio_min, r.expected.stereo_ratio_min);
        EXPECT_EQ(record.stereo_ratio_max, r.expected.stereo_ratio_max);
        EXPECT_TRUE(constraint_settings_valid(record));
    }
}

// Each bad entry shows its message under the input caption with OK and Cancel, in the order
// distance, minimum ratio, maximum ratio; the dialog stays open with the user's text and
// neither copy changes.
TEST_F(stereo_dialog_test, refuses_bad_entries) {
    struct row {
        const char* name;
        length_units units;
        std::string distance, ratio_min, ratio_max;
        const char* message;
    };
    const char* const distance = "Please check minimum distance value";
    const char* const low = "Please check minimum stereo ratio distance value";
    const char* const high = "Please check maximum stereo ratio distance value";
    // Several rows sit just outside a limit: 100.01 m, 0.49 and 5.01. Rows with more than one bad
    // entry fix the order of the checks; with 5.01 and 6 both ratios are too large, and the
    // minimum is the one reported. 0.87 lies within 0.5 to 5 and is refused because it is below
    // the minimum of 0.88.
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
        // Starts false, so the check below also fails if the script never reaches the inspecting
        // step.
        bool open_after = false;
        std::string distance_after, min_after, max_after;
        // Clearing the distance switch is a valid edit made before the bad one, so a partial store
        // would show in the comparison with `before`. It also shows that a bad distance is refused
        // even while its switch is off.
        dialogs.expect(stereo_dialog,
                       {"uncheck 204", "type " + r.distance + " in 200", "type " + r.ratio_min + " in 201",
                        "type " + r.ratio_max + " in 202", "press 1", inspect([&](scripted_controls& c) {
                            open_after = !c.ended();
                            distance_after = c.text(ctl_stereo_min_distance);
                            min_after = c.text(ctl_stereo_ratio_min);
                            max_after = c.text(ctl_stereo_ratio_max);
                        })});
        boxes.expect(r.message);
        EXPECT_EQ(edit_stereo_constraints(dialogs, boxes, record, engine_copy, r.units), ctl_stereo_cancel);
        EXPECT_TRUE(open_after);
        EXPECT_EQ(distance_after, r.distance);
        EXPECT_EQ(min_after, r.ratio_min);
        EXPECT_EQ(max_after, r.ratio_max);
        const std::vector<message_box_request> shown = boxes.requests();
        // Must be an ASSERT: shown[0] is read next, which would be out of bounds if no message had
        // appeared.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, r.message);
        EXPECT_EQ(shown[0].caption, input_caption);
        EXPECT_EQ(shown[0].buttons, box_buttons::ok_cancel);
        EXPECT_TRUE(same_constraints(record, before));
        EXPECT_TRUE(same_constraints(engine_copy, before));
    }
}

// OK without an edit keeps values whose texts are roundings of them; an edited box is read
// from its text while the others keep theirs.
TEST_F(stereo_dialog_test, unchanged_boxes_keep_their_values) {
    struct row {
        const char* name;
        length_units units;
        std::vector<std::string> steps;
        float distance_m;
    };
    // The feet row shows why the text must not be read back: 0.61234 m is 24.108 inches, shown as
    // 24.1, which would return as 0.61214 m.
    const row rows[] = {
        {"metres", length_units::metres, {}, 0.61234f},
        {"feet_and_inches", length_units::feet_and_inches, {}, 0.61234f},  // shown as 2'0.1"
        {"distance_edited", length_units::metres, {"type 0.75 in 200"}, 0.75f},
    };
    constraint_settings opening = default_constraints();
    opening.min_distance = 0.61234f;
    opening.stereo_ratio_min = 0.876543f;
    opening.stereo_ratio_max = 1.333333f;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const constraint_settings record = accepted(opening, r.units, r.steps);
        // Exact comparison is the point here, since a tolerance could hide a value that was
        // rounded through its text.
        EXPECT_EQ(record.min_distance, r.distance_m);
        EXPECT_EQ(record.stereo_ratio_min, 0.876543f);
        EXPECT_EQ(record.stereo_ratio_max, 1.333333f);
    }
}

// Only the first 9 characters of the distance are read.
TEST_F(stereo_dialog_test, reads_nine_characters_of_the_distance) {
    // The typed text has 11 characters, of which the first nine are "1.2345678". Reading all of
    // them would give the next larger float, so the exact comparison below tells the two apart.
    dialogs_.expect(stereo_dialog, {"type 1.234567899 in 200", "press 1"});
    EXPECT_EQ(run(), ctl_stereo_ok);
    EXPECT_EQ(record_.min_distance, 1.2345678f);
}

// "&Reset" brings back the values the dialog opened with.
TEST_F(stereo_dialog_test, reset_restores_the_opening_values) {
    const constraint_settings before = record_;
    std::string distance, ratio_max;
    bool distance_on = false;
    // The inspecting step stands between Reset and OK, so it sees the restored controls before the
    // dialog closes. OK then has to store the opening values, not the edits made before Reset.
    dialogs_.expect(stereo_dialog,
                    {"uncheck 204", "type 3 in 200", "type 2 in 202", "press 4", inspect([&](scripted_controls& c) {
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

}  // namespace
}  // namespace tessaly
