/*
 * Runs the error weighting dialog from scripts and compares what its controls show with what it
 * stores. Each test queues its steps with expect before calling edit_error_weighting, which
 * returns the control that ended the dialog. Inspect steps sit between the other steps and read
 * the controls while the dialog is still open; the settings are checked only after the call has
 * returned.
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
using testing::weighting_dialog;

// Opening shows both weights and gives the bar the range 0 to 100 at the short-term weight.
TEST_F(settings_dialog_test, weighting_opens_with_the_current_weights) {
    settings_.weight_short_term = 30;
    settings_.weight_long_term = 70;
    std::string short_text, long_text;
    // Starts as all zeros, so the comparison with 0, 100, 30 fails if the inspect step never runs.
    // The step fills these locals by reference, so they must outlive the call that plays the
    // script.
    bar_state shown{};
    dialogs_.expect(weighting_dialog, {inspect([&](scripted_controls& c) {
                                           short_text = c.text(ctl_weighting_short_value);
                                           long_text = c.text(ctl_weighting_long_value);
                                           shown = bar(c, ctl_weighting_scroll);
                                       }),
                                       "press 2"});
    EXPECT_EQ(edit_error_weighting(dialogs_, settings_), ctl_weighting_cancel);
    EXPECT_EQ(dialogs_.last_run().caption, "Error parameter calculation");
    EXPECT_EQ(short_text, "30");
    EXPECT_EQ(long_text, "70");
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
    // The limits are tested from both sides: from 1, two steps down reach 0 and then stay there.
    // In the last row, a thumb position that was obeyed would move the weight away from 50.
    const row rows[] = {
        {"three_up_from_50", 50, {"scroll 130 line_up", "scroll 130 line_up", "scroll 130 line_up"}, 53},
        {"up_at_100", 100, {"scroll 130 line_up"}, 100},
        {"down_at_0", 0, {"scroll 130 line_down"}, 0},
        {"down_from_1", 1, {"scroll 130 line_down", "scroll 130 line_down"}, 0},
        {"page_and_thumb_change_nothing",
         50,
         {"scroll 130 page_up", "scroll 130 page_down", "scroll 130 thumb_track 10", "scroll 130 thumb_position 90",
          "scroll 130 end_scroll"},
         50},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh host and a copy of the settings keep one row's script and weights out of the
        // next.
        scripted_dialog_host dialogs;
        run_settings s = settings_;
        s.weight_short_term = r.start;
        s.weight_long_term = 100 - r.start;
        dialog_script script;
        for (const std::string& step : r.scrolls) {
            script.push_back(step);
            // One check follows each scroll, so a sum that is wrong only in between is caught too.
            script.push_back(inspect([](scripted_controls& c) {
                const int short_term = std::stoi(c.text(ctl_weighting_short_value));
                EXPECT_EQ(std::stoi(c.text(ctl_weighting_long_value)), 100 - short_term);
                EXPECT_EQ(bar(c, ctl_weighting_scroll), (bar_state{0, 100, short_term}));
            }));
        }
        script.push_back("press 1");
        dialogs.expect(weighting_dialog, script);
        EXPECT_EQ(edit_error_weighting(dialogs, s), ctl_weighting_ok);
        EXPECT_EQ(s.weight_short_term, r.short_term);
        EXPECT_EQ(s.weight_long_term, 100 - r.short_term);
    }
}

}  // namespace
}  // namespace tessaly
