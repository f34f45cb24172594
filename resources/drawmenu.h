// Every command and control number of the program's menus, accelerators and dialogs. Menu
// command numbers are also the resource identifiers; the View commands double as view_mode.
#pragma once

namespace tessaly {

// "&File"
constexpr int cmd_exit = 100;
constexpr int cmd_load_configuration = 101;
constexpr int cmd_save_configuration = 102;
constexpr int cmd_print = 103;
constexpr int cmd_printer_setup = 105;
constexpr int cmd_save_results = 111;

// "&Actions"
constexpr int cmd_start = 201;
constexpr int cmd_stop = 202;
// Start with the arrangement placed by hand as the first vertex of the first search.
constexpr int cmd_start_from_here = 203;

// "&View"; the numbers are also the view_mode of each screen.
constexpr int cmd_view_data = 301;
constexpr int cmd_view_room = 302;
constexpr int cmd_view_spectra = 303;
constexpr int cmd_view_configuration = 304;
constexpr int cmd_view_wizard_info = 305;
constexpr int cmd_view_grp = 306;
constexpr int cmd_view_error = 307;
// How the last run's best arrangement fares when one element moves a few centimetres.
constexpr int cmd_view_sensitivity = 308;
// The View menu's two check marks, kept in settings.ini; not screens.
constexpr int cmd_log_frequency_axis = 320;
constexpr int cmd_classic_views = 321;
// Placing by hand in the Room view, and pinning the placed arrangement; not screens.
constexpr int cmd_place_by_hand = 322;
constexpr int cmd_keep_for_comparison = 323;

// "&Preferences" (in "&Edit" and in the right-click menu)
constexpr int cmd_metric_units = 501;
constexpr int cmd_background_colour = 510;
constexpr int cmd_text_colour = 511;
constexpr int cmd_best_spectra_colour = 512;
constexpr int cmd_worst_spectra_colour = 513;
constexpr int cmd_current_spectra_colour = 514;
constexpr int cmd_logo_colour = 515;
constexpr int cmd_more_wallpaper = 516;
constexpr int cmd_frequency_grid = 517;
constexpr int cmd_frequency_grid_colour = 518;
constexpr int cmd_font = 519;
constexpr int cmd_save_preferences = 521;
constexpr int cmd_display_color = 1000;
constexpr int cmd_display_white_on_black = 1001;
constexpr int cmd_display_black_on_white = 1002;

// "&Edit" and "&Define"
constexpr int cmd_new_configuration = 601;
constexpr int cmd_whole_configuration = 602;
constexpr int cmd_error_parameter = 604;
constexpr int cmd_frequency_range = 605;
constexpr int cmd_number_of_solutions = 606;
constexpr int cmd_extreme_starts = 607;
constexpr int cmd_repeatable_starts = 608;
constexpr int cmd_termination_criteria = 609;
constexpr int cmd_stereo_constraints = 610;
constexpr int cmd_frequency_based_modal = 611;
// Seats beside the listener, in "&Advanced" after the stereo constraints.
constexpr int cmd_listening_seats = 612;

// "&Help"
constexpr int cmd_about = 800;

// Screens that are not commands.
constexpr int view_not_created = -1;
constexpr int view_startup = 98;
constexpr int view_defining = 700;

// Submenu positions of the menu bar.
constexpr int menu_file = 0;
constexpr int menu_edit = 1;
constexpr int menu_define = 2;
constexpr int menu_actions = 3;
constexpr int menu_view = 4;
constexpr int menu_help = 5;

// "AboutBox"
constexpr int ctl_about_ok = 110;
constexpr int ctl_about_icon = 111;
constexpr int ctl_about_version = 112;

// "File save after": what "&Save Results..." is to do after a run
constexpr int ctl_save_after_ok = 1;
constexpr int ctl_save_after_cancel = 2;
constexpr int ctl_save_after_previous_run = 101;
constexpr int ctl_save_after_next_run_options = 102;

// "Save results": the results file of the next run
constexpr int ctl_save_results_ok = 1;
constexpr int ctl_save_results_yes = 6;
constexpr int ctl_save_results_no = 7;
constexpr int ctl_save_results_name = 300;
constexpr int ctl_save_results_set_filename = 500;

// "Error parameter calculation": the weighting of the two spectra
constexpr int ctl_weighting_ok = 1;
constexpr int ctl_weighting_cancel = 2;
constexpr int ctl_weighting_short_value = 105;
constexpr int ctl_weighting_long_value = 106;
constexpr int ctl_weighting_scroll = 130;

// "Frequency range of optimization"
constexpr int ctl_frequency_ok = 1;
constexpr int ctl_frequency_cancel = 2;
constexpr int ctl_frequency_low_value = 120;
constexpr int ctl_frequency_high_value = 121;
constexpr int ctl_frequency_low_scroll = 130;
constexpr int ctl_frequency_high_scroll = 131;
constexpr int ctl_frequency_reset = 150;

// "Number of solutions"
constexpr int ctl_solutions_ok = 1;
constexpr int ctl_solutions_cancel = 2;
constexpr int ctl_solutions_value = 101;
constexpr int ctl_solutions_confirm = 107;
constexpr int ctl_solutions_found = 108;
constexpr int ctl_solutions_scroll = 130;
// Searches in flight at once, 1 to the processors the program may run on.
constexpr int ctl_solutions_parallel_value = 109;
constexpr int ctl_solutions_parallel_scroll = 131;

// "Simplex Termination Criteria"
constexpr int ctl_termination_ok = 1;
constexpr int ctl_termination_cancel = 2;
constexpr int ctl_termination_reset = 4;
constexpr int ctl_termination_within_1mm = 201;
constexpr int ctl_termination_within_error = 202;
constexpr int ctl_termination_either = 203;
constexpr int ctl_termination_tolerance = 205;
constexpr int ctl_termination_iterations = 206;

// "Stereo constraints"
constexpr int ctl_stereo_ok = 1;
constexpr int ctl_stereo_cancel = 2;
constexpr int ctl_stereo_reset = 4;
constexpr int ctl_stereo_min_distance = 200;
constexpr int ctl_stereo_ratio_min = 201;
constexpr int ctl_stereo_ratio_max = 202;
constexpr int ctl_stereo_enabled = 203;
constexpr int ctl_stereo_min_distance_enabled = 204;

// "Listening seats": per row k (0 to 7) its "Seat k+1" check box and its x, y and z offset
// boxes at ctl_seats_first_offset + 3 k + axis; then the choice of how the seats combine.
constexpr int ctl_seats_ok = 1;
constexpr int ctl_seats_cancel = 2;
constexpr int ctl_seats_first_in_use = 200;
constexpr int ctl_seats_first_offset = 300;
constexpr int ctl_seats_mean = 400;
constexpr int ctl_seats_worst = 401;

// "Define new configuration": one radio button per wizard (100 to 105) and 106 for none.
constexpr int ctl_new_ok = 1;
constexpr int ctl_new_cancel = 2;
constexpr int ctl_new_first_choice = 100;
constexpr int ctl_new_last_choice = 106;
constexpr int ctl_new_heading = 110;
constexpr int ctl_new_or = 200;

// Buttons and the title line shared by every dialog of the define chain.
constexpr int ctl_define_title = 100;
constexpr int ctl_define_cancel = 111;
constexpr int ctl_define_next = 136;
constexpr int ctl_define_back = 150;

// "Room dimensions"
constexpr int ctl_room_length = 140;
constexpr int ctl_room_width = 141;
constexpr int ctl_room_height = 142;
constexpr int ctl_room_metres = 112;
constexpr int ctl_room_feet = 113;

// "Woofer spacing"
constexpr int ctl_woofer_count = 100;
constexpr int ctl_woofer_spacing = 102;

// "Listener limits": minimum x, y, z then maximum x, y, z.
constexpr int ctl_listener_first_minimum = 140;
constexpr int ctl_listener_first_maximum = 143;

// "Number of loudspeakers"
constexpr int ctl_count_independent = 140;
constexpr int ctl_count_dependent = 141;

// "Independent driver limits": minimum x, y, z then maximum x, y, z; the check boxes that
// tie a minimum (240 to 242) or a maximum (1240 to 1242) to the listener.
constexpr int ctl_independent_first_minimum = 140;
constexpr int ctl_independent_first_maximum = 143;
constexpr int ctl_independent_first_minimum_tied = 240;
constexpr int ctl_independent_first_maximum_tied = 1240;

// The name box of both loudspeaker dialogs and its delete button.
constexpr int ctl_name_box = 340;
constexpr int ctl_name_delete = 999;

// "dependent driver position"
constexpr int ctl_dependent_controller = 104;
constexpr int ctl_dependent_first_displacement = 140;  // x, y, z
constexpr int ctl_dependent_zero = 125;
constexpr int ctl_dependent_first_mirror = 120;  // X-axis, Y-axis, Z-axis
constexpr int ctl_dependent_out_of_phase = 128;
constexpr int ctl_dependent_about_room_centre = 130;
constexpr int ctl_dependent_about_listener = 131;
constexpr int ctl_dependent_centre_front = 132;

// "Print screens": the print settings of a job
constexpr int ctl_print_ok = 1;
constexpr int ctl_print_cancel = 2;
constexpr int ctl_print_font_size = 101;
constexpr int ctl_print_first_view = 301;  // 301 Data to 307 Error graph, as the views' numbers
constexpr int ctl_print_last_view = 307;
constexpr int ctl_print_only_best = 115;
constexpr int ctl_print_first_scheme = 1000;  // "Color", "White on black", "Black on white"
constexpr int ctl_print_last_scheme = 1002;

// "AbortDlg": shown while a job prints
constexpr int ctl_abort_cancel = 2;

}  // namespace tessaly
