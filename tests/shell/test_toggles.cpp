/*
 * Exercises the check-mark items of the menu bar and the right-click menu, and checks that
 * question, check mark and stored flag agree after an answer. The scripted answer is set before
 * the item is chosen, because the choice asks its question at once. State carries over from one
 * answer to the next, so the table-driven tests work out what they expect from the mark read just
 * before. The last tests cover the menu helpers that ask nothing.
 */
#include "shell/shell_fixture.h"

namespace tessaly {
namespace {

using testing::shell_test;

// One menu-bar toggle. turning_on is the question asked while the item is unchecked, turning_off
// the one asked while it is checked; flag reads the stored value behind the mark.
struct toggle_row {
    const char* name;
    int position;
    int command;
    const char* turning_on;
    const char* turning_off;
    int32_t (*flag)(program_state&);
};

// Some flags live in the preferences and others in the engine settings, so each row reads its own
// through a lambda; having no captures, these convert to plain function pointers.
const toggle_row toggles[] = {
    {"metric units", menu_edit, cmd_metric_units, "use metric units?", "use feet and inches?",
     [](program_state& s) { return s.preferences().metric_units; }},
    {"more wallpaper", menu_edit, cmd_more_wallpaper, "display more wallpaper on some screens?",
     "display less wallpaper on some screens?", [](program_state& s) { return s.preferences().more_wallpaper; }},
    {"frequency grid", menu_edit, cmd_frequency_grid, "display frequency grid?", "remove frequency grid?",
     [](program_state& s) { return s.preferences().frequency_grid; }},
    {"extreme starts", menu_define, cmd_extreme_starts, "use extreme starting positions?",
     "use non-extreme starting positions?", [](program_state& s) { return s.eng().settings.extreme_starts; }},
    {"repeatable starts", menu_define, cmd_repeatable_starts, "use repeatable starting positions?",
     "use non-repeatable starting positions?", [](program_state& s) { return s.eng().settings.repeatable_starts; }},
    {"frequency based modal", menu_define, cmd_frequency_based_modal, "use frequency based modal calculation?",
     "use time based modal calculation?", [](program_state& s) { return s.eng().settings.frequency_based_modal; }},
};

// Each toggle asks the question for its change; Yes flips the check mark and the flag, No
// leaves both. Tried from both starting states.
TEST_F(shell_test, every_toggle_answered_yes_and_no) {
    start();
    for (const toggle_row& row : toggles) {
        // Yes flips the item, so the second round starts from the opposite state. An item that
        // starts unchecked goes No: unchecked, Yes: checked, No: checked, Yes: unchecked, and so
        // ends where it began.
        for (int round = 0; round < 2; ++round) {
            for (box_answer answer : {box_answer::no, box_answer::yes}) {
                const bool before = bar_checked(row.position, row.command);
                // Boxes from the previous answer have to go first, or the count of exactly one
                // question below would fail.
                platform.boxes.clear();
                platform.boxes.answer(answer);
                ASSERT_TRUE(platform.window.choose(row.position, row.command)) << row.name;
                const auto asked = platform.boxes.requests();
                ASSERT_EQ(asked.size(), 1u) << row.name;
                EXPECT_EQ(asked[0].text, before ? row.turning_off : row.turning_on) << row.name;
                EXPECT_EQ(asked[0].caption, "Do you wish to ... ") << row.name;
                EXPECT_EQ(asked[0].buttons, box_buttons::yes_no) << row.name;
                const bool after = answer == box_answer::yes ? !before : before;
                EXPECT_EQ(bar_checked(row.position, row.command), after) << row.name;
                EXPECT_EQ(row.flag(state()), after ? 1 : 0) << row.name;
            }
        }
    }
}

// A toggle ends with a redraw, so a view that depends on the flag is drawn again.
TEST_F(shell_test, toggle_redraws) {
    start();
    const int before = platform.window.invalidations();
    // No leaves the flag unchanged, so the one extra invalidation comes from the toggle itself and
    // not from a changed value.
    platform.boxes.answer(box_answer::no);
    platform.window.choose(menu_edit, cmd_frequency_grid);
    EXPECT_EQ(platform.window.invalidations(), before + 1);
}

// The right-click menu opens at the click with its checks taken from the preference flags.
TEST_F(shell_test, right_click_shows_the_popup_with_current_checks) {
    start();
    platform.window.right_click(120, 45);
    ASSERT_EQ(platform.window.popups().size(), 1u);
    EXPECT_EQ(platform.window.popups()[0].x, 120);
    EXPECT_EQ(platform.window.popups()[0].y, 45);
    const preference_flags& f = state().preferences();
    EXPECT_EQ(platform.window.popup_item_checked(cmd_metric_units), f.metric_units == 1);
    EXPECT_EQ(platform.window.popup_item_checked(cmd_more_wallpaper), f.more_wallpaper == 1);
    EXPECT_EQ(platform.window.popup_item_checked(cmd_frequency_grid), f.frequency_grid == 1);
}

// A toggle that both menus offer. The flags listed here are all members of preference_flags, so a
// pointer to member is enough where toggle_row needs a function.
struct popup_toggle_row {
    const char* name;
    int command;
    int32_t preference_flags::*flag;
};
const popup_toggle_row popup_toggles[] = {
    {"metric units", cmd_metric_units, &preference_flags::metric_units},
    {"more wallpaper", cmd_more_wallpaper, &preference_flags::more_wallpaper},
    {"frequency grid", cmd_frequency_grid, &preference_flags::frequency_grid},
};

// A toggle chosen in the right-click menu changes the menu bar's item and the flag, and the
// next right-click shows the new state; No changes neither menu.
TEST_F(shell_test, right_click_toggles_keep_both_menus_consistent) {
    start();
    for (const popup_toggle_row& row : popup_toggles) {
        // Two of the three answers are Yes: an unchecked item becomes checked, stays checked on No
        // and ends unchecked, so No is tried on the flipped state.
        for (box_answer answer : {box_answer::yes, box_answer::no, box_answer::yes}) {
            const bool before = bar_checked(menu_edit, row.command);
            platform.window.right_click(10, 10);
            EXPECT_EQ(platform.window.popup_item_checked(row.command), before) << row.name;
            platform.boxes.answer(answer);
            ASSERT_TRUE(platform.window.choose_popup(row.command)) << row.name;
            const bool after = answer == box_answer::yes ? !before : before;
            EXPECT_EQ(bar_checked(menu_edit, row.command), after) << row.name;
            EXPECT_EQ(state().preferences().*row.flag, after ? 1 : 0) << row.name;
            // Opened a second time to read the marks as a new right-click sets them after the
            // answer.
            platform.window.right_click(10, 10);
            EXPECT_EQ(platform.window.popup_item_checked(row.command), after) << row.name;
        }
    }
}

// toggle_item on an item without a question pair only reports its check mark.
TEST_F(shell_test, toggle_without_questions_asks_nothing) {
    start();
    EXPECT_EQ(window->toggle_item(menu_view, cmd_view_room), 0);
    EXPECT_TRUE(platform.boxes.shown().empty());
}

// set_menu_item_state and set_menu_item_check take the numbers the other parts pass.
TEST_F(shell_test, item_state_and_check_numbers) {
    start();
    // Both values of each setting are applied in turn, so a call that did nothing would fail one
    // of the two expectations whatever the starting state.
    set_menu_item_state(platform.window, menu_view, cmd_view_room, menu_enabled);
    EXPECT_TRUE(platform.window.item_enabled(menu_view, cmd_view_room));
    set_menu_item_state(platform.window, menu_view, cmd_view_room, menu_grayed);
    EXPECT_FALSE(platform.window.item_enabled(menu_view, cmd_view_room));
    set_menu_item_check(platform.window, menu_define, cmd_repeatable_starts, menu_checked);
    EXPECT_TRUE(bar_checked(menu_define, cmd_repeatable_starts));
    set_menu_item_check(platform.window, menu_define, cmd_repeatable_starts, menu_unchecked);
    EXPECT_FALSE(bar_checked(menu_define, cmd_repeatable_starts));
}

}  // namespace
}  // namespace tessaly
