/*
 * Checks the static menu, accelerator and About box templates against tables written out by hand
 * here, with no window started. The menu tests walk the tree that main_menu() returns: a recursive
 * search finds an item by its command at whatever depth it sits, and separate tests fix the order
 * of File and of Define > Advanced. The popup menu is compared with the Preferences branch of the
 * same tree, and the accelerators with a second table. The tests share only constant data, so they
 * can run in any order, but a change to a template usually needs the matching row here changed
 * too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/about_box.h"
#include "resources/drawmenu.h"
#include "resources/menus.h"

namespace tessaly {
namespace {

// Searches depth first and returns the first match in menu order, as a pointer into `items`
// itself, so it is valid only as long as that menu is. Null means that neither this level nor one
// below it has the command.
const menu_item* find_item(const std::vector<menu_item>& items, int command) {
    for (const menu_item& i : items) {
        // Separators and items that open a submenu are passed over even when their command number
        // matches, so a search never ends on an entry that can't be chosen.
        if (i.command == command && !i.separator && i.submenu.empty()) return &i;
        // An empty submenu returns null at once, which ends the recursion. For cmd_error_parameter
        // the search enters "&Advanced" inside Define and hands the inner pointer straight back
        // up.
        if (const menu_item* inner = find_item(i.submenu, command)) return inner;
    }
    return nullptr;
}

// One expected menu item. `position` is the index of its top-level menu in the bar, and the search
// is confined to that menu, so an item moved from Edit to View fails even if its command and text
// stay the same.
struct menu_text_row {
    int position;
    int command;
    const char* text;
    bool grayed;
    bool checked;
};

// Rows are looked up by command, so their order here doesn't matter and nested items need no path.
// Texts must match exactly, down to the blanks before a tab. The shortcut after the tab is only
// display text: the key itself is in expected_accelerators below, so a changed shortcut touches
// both tables. The grayed and checked flags are those of the template, before a window changes
// them.
const menu_text_row expected_bar_items[] = {
    {menu_file, cmd_save_results, "&Save Results...\tCTRL+S", false, false},
    {menu_file, cmd_load_configuration, "&Load Configuration...", false, false},
    {menu_file, cmd_save_configuration, "Save Configuration &As...", false, false},
    {menu_file, cmd_print, "&Print...\tCTRL+P", false, false},
    {menu_file, cmd_printer_setup, "Printer Set&up...", false, false},
    {menu_file, cmd_exit, "E&xit\tALT+F4", false, false},
    {menu_edit, cmd_whole_configuration, "&Whole Configuration...\tCTRL+W", false, false},
    {menu_edit, cmd_metric_units, "&Metric Units", false, false},
    {menu_edit, cmd_display_color, "&Color", false, false},
    {menu_edit, cmd_display_white_on_black, "&White on Black", false, false},
    {menu_edit, cmd_display_black_on_white, "&Black on White", false, false},
    {menu_edit, cmd_background_colour, "&Background Color", false, false},
    {menu_edit, cmd_best_spectra_colour, "Be&st Spectra Color", false, false},
    {menu_edit, cmd_text_colour, "&Text Color", false, false},
    {menu_edit, cmd_worst_spectra_colour, "&Worst Spectra Color", false, false},
    {menu_edit, cmd_current_spectra_colour, "&Current Spectra Color", false, false},
    {menu_edit, cmd_logo_colour, "&TSY Logo Color", false, false},
    {menu_edit, cmd_frequency_grid_colour, "&Frequency Grid", false, false},
    {menu_edit, cmd_font, "&Font", false, false},
    {menu_edit, cmd_more_wallpaper, "More &Wallpaper", false, false},
    {menu_edit, cmd_frequency_grid, "&Frequency Gird", false, false},
    {menu_edit, cmd_save_preferences, "&Save preferences", false, false},
    {menu_define, cmd_new_configuration, "&New Configuration...\tCTRL-N", false, false},
    {menu_define, cmd_error_parameter, "&Error Parameter Calculation...", false, false},
    {menu_define, cmd_frequency_range, "&Frequency Range...", false, false},
    {menu_define, cmd_number_of_solutions, "&Number of Solutions...", false, false},
    {menu_define, cmd_extreme_starts, "E&xtreme Starting Positions", false, true},
    {menu_define, cmd_repeatable_starts, "&Repeatable Starting Positions", false, false},
    {menu_define, cmd_termination_criteria, "&Simplex Termination Criteria...", false, false},
    {menu_define, cmd_stereo_constraints, "S&tereo Constraints...", false, false},
    {menu_define, cmd_listening_seats, "&Listening seats...", false, false},
    {menu_define, cmd_frequency_based_modal, "Frequency Based &Modal Calc.", false, false},
    {menu_actions, cmd_start, "&Start\tCTRL+SHIFT+S", false, false},
    {menu_actions, cmd_stop, "Sto&p\tCTRL+SHIFT+P", true, false},
    {menu_actions, cmd_start_from_here, "Start from &Here", true, false},
    {menu_view, cmd_view_data, "&Data \tCTRL+SHIFT+D", true, false},
    {menu_view, cmd_view_room, "&Room\tCTRL+SHIFT+R", true, false},
    {menu_view, cmd_view_spectra, "&Spectra  \tCTRL+SHIFT+A", true, false},
    {menu_view, cmd_view_configuration, "&Configuration\tCTRL+SHIFT+C", false, false},
    {menu_view, cmd_view_wizard_info, "&Wizard Info. \tCTRL+SHIFT+W", true, false},
    {menu_view, cmd_view_grp, "&GRP Data \tCTRL+SHIFT+G", true, false},
    {menu_view, cmd_view_error, "&Error\tCTRL+SHIFT+E", true, false},
    {menu_view, cmd_view_sensitivity, "Se&nsitivity", true, false},
    {menu_view, cmd_log_frequency_axis, "Log Frequency Axis", false, false},
    {menu_view, cmd_classic_views, "Classic Views", false, false},
    {menu_view, cmd_place_by_hand, "Place by &Hand\tCTRL+SHIFT+H", false, false},
    {menu_view, cmd_keep_for_comparison, "&Keep for Comparison\tCTRL+SHIFT+K", true, false},
    {menu_help, cmd_about, "&About Tessaly", false, false},
};

// Every item of the menu bar has its text, its submenu and its initial state.
TEST(menu_bar, items_texts_and_states) {
    const menu_template& bar = main_menu();
    const char* titles[] = {"&File", "&Edit", "&Define", "&Actions", "&View", "&Help"};
    // Must stop the test on a mismatch, because the loops below index the bar by fixed positions.
    ASSERT_EQ(bar.items.size(), 6u);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(bar.items[p].text, titles[p]);
    for (const menu_text_row& row : expected_bar_items) {
        const menu_item* item = find_item(bar.items[row.position].submenu, row.command);
        // Ends the whole test at the first command not found, as the next lines dereference
        // `item`; wrong texts or flags are only recorded and the remaining rows still run.
        ASSERT_NE(item, nullptr) << row.command;
        EXPECT_EQ(item->text, row.text) << row.command;
        EXPECT_EQ(item->grayed, row.grayed) << row.command;
        EXPECT_EQ(item->checked, row.checked) << row.command;
    }
}

// The order of the File menu, separators included.
TEST(menu_bar, file_menu_order) {
    const auto& file = main_menu().items[menu_file].submenu;
    // A 0 stands for a separator, which must carry command 0 as well as its flag. Index 1, for
    // example, expects command 0 and separator true, while index 2 expects cmd_load_configuration
    // and separator false.
    const std::vector<int> expected = {cmd_save_results,       0, cmd_load_configuration,
                                       cmd_save_configuration, 0, cmd_print,
                                       cmd_printer_setup,      0, cmd_exit};
    ASSERT_EQ(file.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(file[i].command, expected[i]) << i;
        EXPECT_EQ(file[i].separator, expected[i] == 0) << i;
    }
}

// The order of Define > Advanced: the listening seats follow the stereo constraints.
TEST(menu_bar, advanced_menu_order) {
    const auto& define = main_menu().items[menu_define].submenu;
    // Guards the use of define[1] below.
    ASSERT_EQ(define.size(), 2u);
    EXPECT_EQ(define[1].text, "&Advanced");
    const std::vector<int> expected = {cmd_error_parameter,    cmd_frequency_range,   cmd_number_of_solutions,
                                       cmd_extreme_starts,     cmd_repeatable_starts, cmd_termination_criteria,
                                       cmd_stereo_constraints, cmd_listening_seats,   cmd_frequency_based_modal};
    const auto& advanced = define[1].submenu;
    ASSERT_EQ(advanced.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(advanced[i].command, expected[i]) << i;
}

// The right-click menu's one submenu "&Properties" repeats the "&Preferences" submenu.
TEST(popup_menu, repeats_the_preferences) {
    const menu_template& popup = tessaly::popup_menu();
    ASSERT_EQ(popup.items.size(), 1u);
    EXPECT_EQ(popup.items[0].text, "&Properties");
    const auto& edit = main_menu().items[menu_edit].submenu;
    // Taken as the last entry of Edit, so an item added after "&Preferences" fails the text check
    // that follows.
    const menu_item& preferences = edit.back();
    EXPECT_EQ(preferences.text, "&Preferences");
    ASSERT_EQ(popup.items[0].submenu.size(), preferences.submenu.size());
    // A std::function rather than `auto`, since the lambda has to call itself by name; it captures
    // `same` by reference and is used only while that variable lives.
    std::function<void(const std::vector<menu_item>&, const std::vector<menu_item>&)> same =
        [&](const std::vector<menu_item>& a, const std::vector<menu_item>& b) {
            // Leaves only this call of the lambda, not the test, so a submenu of the wrong length
            // is reported without indexing past its end and its siblings are still compared.
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].command, b[i].command);
                EXPECT_EQ(a[i].text, b[i].text);
                // Two items without submenus compare as equal empty lists, which ends the descent.
                same(a[i].submenu, b[i].submenu);
            }
        };
    same(popup.items[0].submenu, preferences.submenu);
}

// One expected key combination. All three modifiers count, the unset ones too: 'S' with Ctrl saves
// the results, while 'S' with Ctrl and Shift starts a run.
struct accelerator_row {
    int key;
    bool ctrl, shift, alt;
    int command;
};

// Letter keys are given as capitals whether or not Shift is held. No combination of key and
// modifiers may appear twice here, as the size check in the test relies on that.
const accelerator_row expected_accelerators[] = {
    {virtual_key::f4, false, false, true, cmd_exit},
    {'W', true, false, false, cmd_whole_configuration},
    {'N', true, false, false, cmd_new_configuration},
    {'P', true, false, false, cmd_print},
    {'S', true, false, false, cmd_save_results},
    {virtual_key::f1, false, false, false, cmd_about},
    {'C', true, true, false, cmd_view_configuration},
    {'D', true, true, false, cmd_view_data},
    {'R', true, true, false, cmd_view_room},
    {'A', true, true, false, cmd_view_spectra},
    {'W', true, true, false, cmd_view_wizard_info},
    {'G', true, true, false, cmd_view_grp},
    {'E', true, true, false, cmd_view_error},
    {'S', true, true, false, cmd_start},
    {'P', true, true, false, cmd_stop},
    {'H', true, true, false, cmd_place_by_hand},
    {'K', true, true, false, cmd_keep_for_comparison},
};

// The accelerator table maps exactly these keys to these commands.
TEST(accelerators, table) {
    const auto& keys = main_accelerators();
    // Equal sizes make the match exact in both directions: every row has a different combination
    // and must be found, so no entry is left over in `keys` for an extra or repeated shortcut.
    ASSERT_EQ(keys.size(), std::size(expected_accelerators));
    for (const accelerator_row& row : expected_accelerators) {
        bool found = false;
        for (const accelerator& a : keys) {
            // The command is left out of the match, so a key bound to the wrong command is
            // reported as that and not as a missing key.
            if (a.key == row.key && a.ctrl == row.ctrl && a.shift == row.shift && a.alt == row.alt) {
                EXPECT_EQ(a.command, row.command);
                found = true;
            }
        }
        EXPECT_TRUE(found) << row.command;
    }
}

// The resources are found by their names; an unknown name finds nothing.
TEST(resources, found_by_name) {
    // Compares addresses, not contents: the lookup has to return the very object that main_menu()
    // refers to, and a copy with equal items would fail.
    EXPECT_EQ(find_menu("MENU_1"), &main_menu());
    EXPECT_EQ(find_menu("popup menu"), &tessaly::popup_menu());
    EXPECT_EQ(find_accelerators("ACCELERATOR_1"), &main_accelerators());
    EXPECT_EQ(find_menu("MENU_2"), nullptr);
    EXPECT_EQ(find_accelerators("ACCELERATOR_2"), nullptr);
}

// The About box has its caption, the icon control 111, the version text and "&OK" as 110.
TEST(about_box, template_controls) {
    const dialog_template& t = about_box_template();
    EXPECT_EQ(t.name, "AboutBox");
    EXPECT_EQ(t.caption, "About");
    // All three start false, so a control absent from the template fails at the end just as one
    // with the wrong type or text does.
    bool icon = false, ok = false, version = false;
    for (const dialog_control& c : t.controls) {
        if (c.id == ctl_about_icon) icon = c.type == dialog_control::icon;
        if (c.id == ctl_about_ok) ok = c.text == "&OK";
        // The version text is looked for in every control, whatever its id, unlike the icon and
        // the button, which are found by id first.
        if (c.text == "Version 1.0 1997") version = true;
    }
    EXPECT_TRUE(icon);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(version);
}

}  // namespace
}  // namespace tessaly
