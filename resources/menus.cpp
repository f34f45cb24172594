/*
 * Builds the menu bar, the right-click menu and the keyboard shortcuts as plain data tables. Small
 * helpers make single entries, the make_ functions assemble them into whole tables, and the public
 * accessors each keep one constant copy, built on first use. The two find functions map a resource
 * name to those same copies. Menu entries and shortcuts are tied together only by the command
 * numbers of drawmenu.h.
 */
#include "resources/menus.h"

#include "resources/drawmenu.h"

namespace tessaly {
namespace {

// These helpers fix the order of the three flags of menu_item, grayed, checked and separator, so
// that the tables below need not spell them out.
menu_item item(int command, const char* text) { return menu_item{command, text, false, false, false, {}}; }
menu_item grayed(int command, const char* text) { return menu_item{command, text, true, false, false, {}}; }
menu_item checked(int command, const char* text) { return menu_item{command, text, false, true, false, {}}; }
// Command 0 marks an entry that issues no command; popup uses it as well, so a separator is told
// from a submenu by its flag and its empty item list.
menu_item separator() { return menu_item{0, "", false, false, true, {}}; }
// Takes the entries by value and moves them in, so nested submenus are built from the inside out.
menu_item popup(const char* text, std::vector<menu_item> items) {
    return menu_item{0, text, false, false, false, std::move(items)};
}

// Called once for each of the two menus, so an entry added here appears in both, under the same
// command number.
std::vector<menu_item> preference_items() {
    return {
        item(cmd_metric_units, "&Metric Units"),
        separator(),
        popup("&Display", {item(cmd_display_color, "&Color"), item(cmd_display_white_on_black, "&White on Black"),
                           item(cmd_display_black_on_white, "&Black on White")}),
        popup("&Colors",
              {item(cmd_background_colour, "&Background Color"), item(cmd_best_spectra_colour, "Be&st Spectra Color"),
               item(cmd_text_colour, "&Text Color"), item(cmd_worst_spectra_colour, "&Worst Spectra Color"),
               item(cmd_current_spectra_colour, "&Current Spectra Color"), item(cmd_logo_colour, "&TSY Logo Color"),
               item(cmd_frequency_grid_colour, "&Frequency Grid")}),
        item(cmd_font, "&Font"),
        item(cmd_more_wallpaper, "More &Wallpaper"),
        item(cmd_frequency_grid, "&Frequency Gird"),
        separator(),
        item(cmd_save_preferences, "&Save preferences"),
    };
}

// The six top-level submenus must stay in this order, because menu_file (0) to menu_help (5)
// address them by position. Text after a tab is only the shortcut's label; the key itself works
// through make_accelerators, so change both together. Flags give the starting state: Stop and most
// views begin grayed, and the extreme starting positions begin ticked.
menu_template make_main_menu() {
    menu_template m;
    m.items = {
        popup("&File", {item(cmd_save_results, "&Save Results...\tCTRL+S"), separator(),
                        item(cmd_load_configuration, "&Load Configuration..."),
                        item(cmd_save_configuration, "Save Configuration &As..."), separator(),
                        item(cmd_print, "&Print...\tCTRL+P"), item(cmd_printer_setup, "Printer Set&up..."), separator(),
                        item(cmd_exit, "E&xit\tALT+F4")}),
        popup("&Edit", {item(cmd_whole_configuration, "&Whole Configuration...\tCTRL+W"), separator(),
                        popup("&Preferences", preference_items())}),
        popup("&Define", {item(cmd_new_configuration, "&New Configuration...\tCTRL-N"),
                          popup("&Advanced", {item(cmd_error_parameter, "&Error Parameter Calculation..."),
                                              item(cmd_frequency_range, "&Frequency Range..."),
                                              item(cmd_number_of_solutions, "&Number of Solutions..."),
                                              checked(cmd_extreme_starts, "E&xtreme Starting Positions"),
                                              item(cmd_repeatable_starts, "&Repeatable Starting Positions"),
                                              item(cmd_termination_criteria, "&Simplex Termination Criteria..."),
                                              item(cmd_stereo_constraints, "S&tereo Constraints..."),
                                              item(cmd_listening_seats, "&Listening seats..."),
                                              item(cmd_frequency_based_modal, "Frequency Based &Modal Calc.")})}),
        popup("&Actions", {item(cmd_start, "&Start\tCTRL+SHIFT+S"), grayed(cmd_stop, "Sto&p\tCTRL+SHIFT+P"),
                           grayed(cmd_start_from_here, "Start from &Here")}),
        popup("&View",
              {grayed(cmd_view_data, "&Data \tCTRL+SHIFT+D"), grayed(cmd_view_room, "&Room\tCTRL+SHIFT+R"),
               grayed(cmd_view_spectra, "&Spectra  \tCTRL+SHIFT+A"),
               item(cmd_view_configuration, "&Configuration\tCTRL+SHIFT+C"),
               grayed(cmd_view_wizard_info, "&Wizard Info. \tCTRL+SHIFT+W"),
               grayed(cmd_view_grp, "&GRP Data \tCTRL+SHIFT+G"), grayed(cmd_view_error, "&Error\tCTRL+SHIFT+E"),
               grayed(cmd_view_sensitivity, "Se&nsitivity"), separator(),
               item(cmd_log_frequency_axis, "Log Frequency Axis"), item(cmd_classic_views, "Classic Views"),
               separator(), item(cmd_place_by_hand, "Place by &Hand\tCTRL+SHIFT+H"),
               grayed(cmd_keep_for_comparison, "&Keep for Comparison\tCTRL+SHIFT+K")}),
        popup("&Help", {item(cmd_about, "&About Tessaly")}),
    };
    return m;
}

// Wraps the shared preferences in a single submenu, so the right-click menu has one top-level
// entry at position 0.
menu_template make_popup_menu() {
    menu_template m;
    m.items = {popup("&Properties", preference_items())};
    return m;
}

// Takes ctrl before shift before alt, the order of the columns in the table below.
accelerator key(int k, bool ctrl, bool shift, bool alt, int command) {
    return accelerator{k, ctrl, shift, alt, command};
}

std::vector<accelerator> make_accelerators() {
    // One-letter names keep the modifier columns aligned: y, y, n reads as Ctrl and Shift without
    // Alt. W, S and P each serve two commands that differ by Shift alone, so Ctrl+W opens the
    // whole configuration and Ctrl+Shift+W the wizard information. F1 is the one shortcut whose
    // menu text does not show it.
    constexpr bool y = true, n = false;
    return {
        key(virtual_key::f4, n, n, y, cmd_exit),
        key('W', y, n, n, cmd_whole_configuration),
        key('N', y, n, n, cmd_new_configuration),
        key('P', y, n, n, cmd_print),
        key('S', y, n, n, cmd_save_results),
        key(virtual_key::f1, n, n, n, cmd_about),
        key('C', y, y, n, cmd_view_configuration),
        key('D', y, y, n, cmd_view_data),
        key('R', y, y, n, cmd_view_room),
        key('A', y, y, n, cmd_view_spectra),
        key('W', y, y, n, cmd_view_wizard_info),
        key('G', y, y, n, cmd_view_grp),
        key('E', y, y, n, cmd_view_error),
        key('S', y, y, n, cmd_start),
        key('P', y, y, n, cmd_stop),
        key('H', y, y, n, cmd_place_by_hand),
        key('K', y, y, n, cmd_keep_for_comparison),
    };
}

}  // namespace

const menu_template& main_menu() {
    // Built on the first call and kept until the program ends, so references and pointers to it
    // stay valid. It is const: a changed tick or grayed state has to be held elsewhere.
    static const menu_template m = make_main_menu();
    return m;
}

const menu_template& popup_menu() {
    static const menu_template m = make_popup_menu();
    return m;
}

const std::vector<accelerator>& main_accelerators() {
    static const std::vector<accelerator> a = make_accelerators();
    return a;
}

// Compares the whole name, case included, so "menu_1" finds nothing. The pointer refers to the
// static table and must not be deleted by the caller.
const menu_template* find_menu(std::string_view name) {
    if (name == "MENU_1") return &main_menu();
    if (name == "popup menu") return &popup_menu();
    return nullptr;
}

const std::vector<accelerator>* find_accelerators(std::string_view name) {
    // There is one table; a second needs its own test here before the null return.
    if (name == "ACCELERATOR_1") return &main_accelerators();
    return nullptr;
}

}  // namespace tessaly
