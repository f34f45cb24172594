/*
 * Tests the settings dialogs from two sides: the dialog templates as plain data, and the menu
 * commands that run them in a started shell. The template test compares each table row with the
 * template it points to, using the two lookup helpers. The command tests queue a script for the
 * expected dialog, choose the menu item, and then read the program state to see what OK stored.
 * Rows of a command test share one started program, so what an earlier row stored is still there
 * when the next one runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/settings_dialog_fixture.h"
#include "resources/drawmenu.h"
#include "resources/settings_dialogs.h"
#include "shell/shell_fixture.h"

namespace tessaly {
namespace {

using testing::frequency_dialog;
using testing::same_constraints;
using testing::shell_test;
using testing::solutions_dialog;
using testing::stereo_dialog;
using testing::termination_dialog;
using testing::weighting_dialog;

// ---------------------------------------------------------------------------------------
// Templates

const dialog_control* find_control(const dialog_template& t, int id) {
    // The first control with the id wins, so a duplicate id would go unnoticed here; the template
    // test counts the matches separately for that reason.
    const auto it =
        std::find_if(t.controls.begin(), t.controls.end(), [id](const dialog_control& c) { return c.id == id; });
    // The pointer leads into the template's own list and is valid only as long as that list is; an
    // unknown id gives nullptr.
    return it == t.controls.end() ? nullptr : &*it;
}

// Fixed labels are looked up by their whole text and kind, whatever their id. A button with the
// same words does not count, and neither does a label that merely contains them.
bool has_static_text(const dialog_template& t, const std::string& text) {
    return std::any_of(t.controls.begin(), t.controls.end(), [&](const dialog_control& c) {
        return c.type == dialog_control::static_text && c.text == text;
    });
}

// Each template carries its resource name, caption, numbered controls with their kinds and
// texts, and the fixed labels the user reads.
TEST(settings_templates, names_captions_controls_and_labels) {
    struct control_row {
        int id;
        dialog_control::kind type;
        const char* text;  // nullptr: the text is not fixed
    };
    struct row {
        // The table keeps addresses, so the template functions must hand out references to objects
        // that outlive the loop below.
        const dialog_template* t;
        // The resource name and the caption are checked apart because they can differ: "Number of
        // solutions" opens under the caption "Set number of solutions".
        const char* name;
        const char* caption;
        std::vector<control_row> controls;
        std::vector<std::string> labels;
    };
    using c = dialog_control;
    // Ids have meaning only within their own dialog: "&Reset" is 150 in the frequency dialog but 4
    // in the termination and stereo dialogs. OK is 1 and Cancel is 2 throughout, which the scripts
    // in the command tests rely on when they press 1.
    const row rows[] = {
        {&error_parameter_template(),
         "Error parameter calculation",
         "Error parameter calculation",
         {{105, c::static_text, nullptr},
          {106, c::static_text, nullptr},
          {130, c::scroll_bar_vertical, nullptr},
          {1, c::default_push_button, "&OK"},
          {2, c::push_button, "&Cancel"}},
         {"% of error parameter due to:", "Short term spectrum", "Long term spectrum"}},
        {&frequency_range_template(),
         "Frequency range of optimization",
         "Frequency range of optimization",
         {{120, c::static_text, nullptr},
          {121, c::static_text, nullptr},
          {130, c::scroll_bar_vertical, nullptr},
          {131, c::scroll_bar_vertical, nullptr},
          {150, c::push_button, "&Reset"},
          {2, c::push_button, "&Cancel"},
          {1, c::default_push_button, "&OK"}},
         {"Lowest frequency (Hz)", "Highest frequency (Hz)"}},
        {&number_of_solutions_template(),
         "Number of solutions",
         "Set number of solutions",
         {{101, c::static_text, nullptr},
          {130, c::scroll_bar_vertical, nullptr},
          {107, c::check_box, "Confirm each solution"},
          {108, c::static_text, "n solutions will be found"},
          {1, c::default_push_button, "&OK"},
          {2, c::push_button, "&Cancel"}},
         {"Number of solutions to seek from unique starting points :"}},
        {&termination_criteria_template(),
         "Simplex Termination Criteria",
         "Simplex Termination Criteria",
         {{201, c::radio_button, "within 1mm (.04\") of each other"},
          {202, c::radio_button, "within a % error of"},
          {203, c::radio_button, "Either of the above criteria"},
          {205, c::edit, nullptr},
          {206, c::edit, nullptr},
          {2, c::push_button, "&Cancel"},
          {4, c::push_button, "&Reset"},
          {1, c::default_push_button, "&OK"}},
         {"Simplex routine terminates when all the nodes are:",
          "NB Simplex always terminates if the number of iteration exceeds"}},
        {&stereo_constraints_template(),
         "Stereo constraints",
         "Stereo and other constraints",
         {{204, c::check_box, "Set minimum listener to driver distance for all loudspeakers"},
          {200, c::edit, nullptr},
          {203, c::check_box, "Apply stereo constraints for independant loudspeaker 1"},
          {201, c::edit, nullptr},
          {202, c::edit, nullptr},
          {4, c::push_button, "&Reset"},
          {2, c::push_button, "&Cancel"},
          {1, c::default_push_button, "&OK"}},
         {"Minimum distance :", "Minimum distance ratio", "Maximum distance ratio"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.t->name, r.name);
        EXPECT_EQ(r.t->caption, r.caption);
        for (const control_row& want : r.controls) {
            SCOPED_TRACE(want.id);
            // Exactly one match is required: 0 means the control is missing, and 2 would make the
            // lookup by id ambiguous.
            EXPECT_EQ(std::count_if(r.t->controls.begin(), r.t->controls.end(),
                                    [&](const dialog_control& x) { return x.id == want.id; }),
                      1);
            const dialog_control* got = find_control(*r.t, want.id);
            // The lines below dereference the pointer, so a missing control ends the whole test
            // here, and later templates are not looked at.
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->type, want.type);
            // Controls without a fixed text, such as 105 or the scroll bars, are still checked for
            // their id and kind.
            if (want.text != nullptr) {
                EXPECT_EQ(got->text, want.text);
            }
        }
        // The helper returns only true or false, so the label is added to the message to show
        // which one was not found.
        for (const std::string& label : r.labels) EXPECT_TRUE(has_static_text(*r.t, label)) << label;
    }
}

// ---------------------------------------------------------------------------------------
// The commands of "&Define" > "&Advanced"

// Each command opens its dialog; OK stores into the engine's run settings and the window is
// redrawn.
TEST_F(shell_test, advanced_commands_open_their_dialogs_and_store) {
    // The program is started once for all rows. That works because each row checks fields that no
    // other row changes.
    start();
    struct row {
        int command;
        const char* dialog;
        // The steps are played in order; the closing "press 1" is what makes the dialog store its
        // values.
        dialog_script script;
        // Run after the dialog has closed, against the live program state, so it sees what reached
        // the engine and not what the dialog displayed.
        std::function<bool(program_state&)> stored;
    };
    // The expected values follow from one step each. For example, one line_down on the weighting
    // bar leaves 49 and 51, a pair that still adds up to 100, and one line_up raises the number of
    // solutions from 2 to 3.
    const row rows[] = {
        {cmd_error_parameter,
         weighting_dialog,
         {"scroll 130 line_down", "press 1"},
         [](program_state& s) {
             return s.eng().settings.weight_short_term == 49 && s.eng().settings.weight_long_term == 51;
         }},
        {cmd_frequency_range,
         frequency_dialog,
         {"scroll 131 page_down", "press 1"},
         [](program_state& s) { return s.eng().settings.frequency_high == 280.0f; }},
        {cmd_number_of_solutions,
         solutions_dialog,
         {"scroll 130 line_up", "press 1"},
         [](program_state& s) { return s.eng().settings.solutions == 3; }},
        {cmd_termination_criteria,
         termination_dialog,
         {"type 77 in 206", "press 1"},
         [](program_state& s) { return s.eng().settings.max_iterations == 77; }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.dialog);
        // Taken before the command, because the count keeps growing from row to row; only an
        // increase is required below, not an exact number of redraws.
        const int redraws = platform.window.invalidations();
        // The script has to be queued before the menu item is chosen, since the dialog opens and
        // ends within that call.
        platform.dialogs.expect(r.dialog, r.script);
        ASSERT_TRUE(platform.window.choose(menu_define, r.command));
        // Makes sure a dialog has run at all before the last run is read.
        ASSERT_FALSE(platform.dialogs.runs().empty());
        EXPECT_EQ(platform.dialogs.last_run().name, r.dialog);
        EXPECT_EQ(platform.dialogs.last_run().result, 1);
        EXPECT_TRUE(r.stored(state()));
        EXPECT_GT(platform.window.invalidations(), redraws);
    }
}

// The constraints command reads the distance in the units of the preference and writes both
// the record's and the engine's constraints.
TEST_F(shell_test, stereo_command_uses_the_units_and_writes_both_copies) {
    start();
    struct row {
        const char* name;
        // 1 selects metres and 0 selects feet and inches, as the two rows show.
        int32_t metric_units;
        const char* typed;
        // The stored distance is in metres whatever was typed: 4 feet are 4 * 0.3048 = 1.2192 m.
        float metres;
    };
    const row rows[] = {
        {"metres", 1, "type 1.2 in 200", 1.2f},
        {"feet_and_inches", 0, "type 4' in 200", 1.2192f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Changed while the program is running, so the command has to read the preference each
        // time it opens the dialog; a unit remembered from the first row would break the second.
        state().preferences().metric_units = r.metric_units;
        platform.dialogs.expect(stereo_dialog, {r.typed, "press 1"});
        ASSERT_TRUE(platform.window.choose(menu_define, cmd_stereo_constraints));
        // The second row starts from the 1.2 stored by the first. The expected values lie 0.0192
        // apart, far more than the tolerance, so a command that stored nothing would fail here.
        EXPECT_NEAR(state().record.constraints.min_distance, r.metres, 1e-6f);
        // Compares the constraints as a whole, so the other fields must agree between the engine
        // and the record too, not just the distance.
        EXPECT_TRUE(same_constraints(state().eng().work.constraints, state().record.constraints));
    }
}

}  // namespace
}  // namespace tessaly
