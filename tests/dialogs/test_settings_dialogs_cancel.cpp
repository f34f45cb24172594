// Cancel, and closing the dialog, change nothing in any of the five settings dialogs, whatever
// was scrolled, typed or switched before: one table, each dialog with its own checks.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/settings_dialog_fixture.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

using testing::default_constraints;
using testing::default_run_settings;
using testing::same_constraints;
using testing::same_settings;

// What a settings dialog may write: the run settings, or the constraints' record and the
// engine's copy of it.
struct edited_settings {
    run_settings settings = default_run_settings();
    constraint_settings record = default_constraints();
    constraint_settings engine_copy = default_constraints();
};

struct cancel_case {
    const char* name;
    const char* dialog;
    std::vector<std::string> steps;  // played before the dialog is cancelled or closed
    int cancelled;                   // what the dialog returns then
    std::function<void(edited_settings&)> prepare;
    std::function<int(scripted_dialog_host&, scripted_message_boxes&, edited_settings&)> open;
    std::function<void(const edited_settings& before, const edited_settings& after,
                       const scripted_message_boxes& boxes)>
        check;
};

// Test names and failure reports show the case by its name.
void PrintTo(const cancel_case& c, std::ostream* os) { *os << c.name; }

void settings_unchanged(const edited_settings& before, const edited_settings& after, const scripted_message_boxes&) {
    EXPECT_TRUE(same_settings(after.settings, before.settings));
}

const cancel_case cancel_cases[] = {
    // The weights stay as they were whatever was scrolled.
    {"weighting",
     testing::weighting_dialog,
     {"scroll 130 line_up", "scroll 130 line_up"},
     ctl_weighting_cancel,
     [](edited_settings&) {},
     [](scripted_dialog_host& dialogs, scripted_message_boxes&, edited_settings& e) {
         return edit_error_weighting(dialogs, e.settings);
     },
     settings_unchanged},
    // The range stays as it was, fractions included, after a scroll and Reset.
    {"frequency_range",
     testing::frequency_dialog,
     {"scroll 130 page_up", "press 150"},
     ctl_frequency_cancel,
     [](edited_settings& e) {
         e.settings.frequency_low = 35.5f;
         e.settings.frequency_high = 120.25f;
     },
     [](scripted_dialog_host& dialogs, scripted_message_boxes&, edited_settings& e) {
         return edit_frequency_range(dialogs, e.settings);
     },
     settings_unchanged},
    // The count and the confirming factor stay as they were.
    {"solutions",
     testing::solutions_dialog,
     {"scroll 130 line_up", "uncheck 107"},
     ctl_solutions_cancel,
     [](edited_settings&) {},
     [](scripted_dialog_host& dialogs, scripted_message_boxes&, edited_settings& e) {
         int32_t parallel = 2;
         const int result = edit_number_of_solutions(dialogs, e.settings, parallel, 8);
         EXPECT_EQ(parallel, 2);
         return result;
     },
     settings_unchanged},
    // The criteria stay as they were even after valid entries, and nothing is said.
    {"termination",
     testing::termination_dialog,
     {"check 201", "type 0.5 in 205", "type 20 in 206"},
     ctl_termination_cancel,
     [](edited_settings&) {},
     [](scripted_dialog_host& dialogs, scripted_message_boxes& boxes, edited_settings& e) {
         return edit_termination_criteria(dialogs, boxes, e.settings);
     },
     [](const edited_settings& before, const edited_settings& after, const scripted_message_boxes& boxes) {
         EXPECT_TRUE(same_settings(after.settings, before.settings));
         EXPECT_TRUE(boxes.shown().empty());
     }},
    // The record stays as it was, and the engine's copy is made equal to the record whatever
    // it held before.
    {"stereo_constraints",
     testing::stereo_dialog,
     {"uncheck 203", "type 2.5 in 200"},
     ctl_stereo_cancel,
     [](edited_settings& e) {
         e.engine_copy = constraint_settings{0, 9.0f, 0, 2.0f, 3.0f};
     },
     [](scripted_dialog_host& dialogs, scripted_message_boxes& boxes, edited_settings& e) {
         return edit_stereo_constraints(dialogs, boxes, e.record, e.engine_copy, length_units::metres);
     },
     [](const edited_settings& before, const edited_settings& after, const scripted_message_boxes&) {
         EXPECT_TRUE(same_constraints(after.record, before.record));
         EXPECT_TRUE(same_constraints(after.engine_copy, before.record));
     }},
};

class settings_dialog_cancel : public ::testing::TestWithParam<cancel_case> {};

// Each dialog, ended by its Cancel button (2) and by closing it, returns its cancel code and
// leaves what it edits as it was.
TEST_P(settings_dialog_cancel, cancel_and_close_change_nothing) {
    const cancel_case& c = GetParam();
    for (const char* end : {"press 2", "cancel"}) {
        SCOPED_TRACE(end);
        scripted_dialog_host dialogs;
        scripted_message_boxes boxes;
        edited_settings edited;
        c.prepare(edited);
        const edited_settings before = edited;
        dialog_script script(c.steps.begin(), c.steps.end());
        script.push_back(end);
        dialogs.expect(c.dialog, script);
        EXPECT_EQ(c.open(dialogs, boxes, edited), c.cancelled);
        c.check(before, edited, boxes);
    }
}

INSTANTIATE_TEST_SUITE_P(settings_dialogs, settings_dialog_cancel, ::testing::ValuesIn(cancel_cases),
                         [](const ::testing::TestParamInfo<cancel_case>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tessaly
