/*
 * Plays scripts against the frequency range dialog and checks the two value texts, the two scroll
 * bars and the stored settings together. Scripts are queued first, edit_frequency_range then runs
 * the dialog, and inspect steps copy the control state into locals just before OK is pressed. The
 * bars run backwards, so a higher frequency has a lower bar position, and the expected bar numbers
 * are all 1000 minus a frequency.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/settings_dialog_fixture.h"
#include "resources/drawmenu.h"

namespace tessaly {
namespace {

using testing::bar;
using testing::bar_state;
using testing::frequency_dialog;
using testing::inspect;
using testing::settings_dialog_test;

// Opening truncates both frequencies to whole hertz and shows each inverted on its bar:
// range 1000 - upper limit to 1000 - lower limit, position 1000 - value.
TEST_F(settings_dialog_test, frequency_opens_truncated_and_inverted) {
    // The fractions are above one half on purpose: rounding would show 36 and 121, truncation
    // shows 35 and 120.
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
    // For the low bar, the limits 200 and 20 give 800 and 980, and 35 Hz gives 965. For the high
    // bar, 300 and 80 give 700 and 920, and 120 Hz gives 880.
    EXPECT_EQ(low, (bar_state{800, 980, 965}));
    EXPECT_EQ(high, (bar_state{700, 920, 880}));
    // OK stores the whole hertz.
    EXPECT_EQ(settings_.frequency_low, 35.0f);
    EXPECT_EQ(settings_.frequency_high, 120.0f);
}

// Scrolling: the steps of each action, the 50 Hz gap pushed onto the other end, and both
// ends kept inside their limits (lowest 20 to 200, highest 80 to 300).
TEST_F(settings_dialog_test, frequency_scroll_steps_gap_and_limits) {
    struct row {
        const char* name;
        float low, high;
        std::string scroll;
        int low_after, high_after;
    };
    // Thumb values are bar positions, so tracking to 850 means 1000 - 850 = 150 Hz. The last rows
    // fix the order of the rules: the moved end pushes the other to keep the gap, and only then
    // are both clamped. Page up from 190 gives 210, pushes the high end to 260, then falls back to
    // 200; clamping first would leave the high end at 250. Likewise 80 stepped down to 79 pushes
    // the low end to 29 before returning to 80.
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
        // Each row starts from the fixture's settings again and replaces just the two frequencies,
        // so no row depends on the one before.
        run_settings s = settings_;
        s.frequency_low = r.low;
        s.frequency_high = r.high;
        std::string low_text, high_text;
        bar_state low{}, high{};
        // The controls are read after the single scroll and before OK, so the texts and bars must
        // already show the pushed and clamped values while the dialog is open.
        dialogs.expect(frequency_dialog, {r.scroll, inspect([&](scripted_controls& c) {
                                              low_text = c.text(ctl_frequency_low_value);
                                              high_text = c.text(ctl_frequency_high_value);
                                              low = bar(c, ctl_frequency_low_scroll);
                                              high = bar(c, ctl_frequency_high_scroll);
                                          }),
                                          "press 1"});
        EXPECT_EQ(edit_frequency_range(dialogs, s), ctl_frequency_ok);
        // Exact comparison works here because whole numbers of this size have an exact float
        // value.
        EXPECT_EQ(s.frequency_low, static_cast<float>(r.low_after));
        EXPECT_EQ(s.frequency_high, static_cast<float>(r.high_after));
        EXPECT_EQ(low_text, std::to_string(r.low_after));
        EXPECT_EQ(high_text, std::to_string(r.high_after));
        // Only the position follows the value; the range stays the same even when the other end
        // was pushed. A low end of 151 gives position 849.
        EXPECT_EQ(low, (bar_state{800, 980, 1000 - r.low_after}));
        EXPECT_EQ(high, (bar_state{700, 920, 1000 - r.high_after}));
        EXPECT_TRUE(run_settings_valid(s));
    }
}

// "&Reset" gives 20 and 300 and shows them; the dialog stays open until OK.
TEST_F(settings_dialog_test, frequency_reset_gives_20_and_300) {
    // Both values differ from the reset values, so a reset that changed only one end would fail.
    settings_.frequency_low = 60;
    settings_.frequency_high = 150;
    std::string low_text, high_text;
    // Starts as true so that the later check passes only if the inspect step ran after the reset
    // and found the dialog still open.
    bool ended_after_reset = true;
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

}  // namespace
}  // namespace tessaly
