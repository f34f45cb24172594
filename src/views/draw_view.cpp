/*
 * Answers two questions about a view number: a small table says whether it is a screen and when
 * wallpaper goes under it, and a switch picks the function that draws it. The two are separate, so
 * a new view needs both a row and a case; with only a case, is_screen denies it although draw_view
 * still draws it. Nothing is kept between calls: the drawing functions work from the context and
 * the parts of the caller's sources they are handed.
 */
#include "views/draw_view.h"

#include "resources/drawmenu.h"
#include "views/data_view.h"
#include "views/error_graph.h"
#include "views/frequency_responses_view.h"
#include "views/grp_view.h"
#include "views/reports.h"
#include "views/room_view.h"
#include "views/sensitivity_view.h"
#include "views/startup_view.h"

namespace tessaly {
namespace {

struct screen_row {
    int32_t view_mode;
    wallpaper_rule wallpaper;
};

// Spectra and the error graph fill the screen with curves: no wallpaper under them. The
// start-up screen and the one shown while defining are wallpaper first of all.
constexpr screen_row screens[] = {
    {view_startup, wallpaper_rule::always},
    {view_defining, wallpaper_rule::always},
    {cmd_view_data, wallpaper_rule::with_more_wallpaper},
    {cmd_view_room, wallpaper_rule::with_more_wallpaper},
    {cmd_view_spectra, wallpaper_rule::never},
    {cmd_view_configuration, wallpaper_rule::with_more_wallpaper},
    {cmd_view_wizard_info, wallpaper_rule::with_more_wallpaper},
    {cmd_view_grp, wallpaper_rule::with_more_wallpaper},
    {cmd_view_error, wallpaper_rule::never},
    {cmd_view_sensitivity, wallpaper_rule::never},
};

// A linear search in which the first matching row wins. The pointer leads into the constant table,
// so it stays valid after the return; null means the number has no row.
const screen_row* find_screen(int32_t view_mode) {
    for (const screen_row& row : screens)
        if (row.view_mode == view_mode) return &row;
    return nullptr;
}

}  // namespace

bool is_screen(int32_t view_mode) { return find_screen(view_mode) != nullptr; }

wallpaper_rule wallpaper_of(int32_t view_mode) {
    const screen_row* row = find_screen(view_mode);
    return row ? row->wallpaper : wallpaper_rule::never;
}

void draw_view(int32_t view_mode, int font_set_index, const view_sources& s, const view_context& v) {
    // Placing by hand changes only the Data, Room and Spectra views.
    const placing_view* placing = s.placing.active ? &s.placing : nullptr;
    switch (view_mode) {
        case view_startup:
            draw_startup_view(v);
            break;
        case cmd_view_data:
            // Handed s.results even while placing, with the placing state beside it; Room and
            // Spectra get placing->shown instead.
            draw_data_view(v, data_view_source{&s.results, s.solutions_found, &s.record, &s.names, placing});
            break;
        case cmd_view_room:
            draw_room_view(v, font_set_index,
                           room_view_source{placing ? &placing->shown : &s.results, &s.record, s.only_best, &s.names,
                                            s.options, placing});
            break;
        case cmd_view_spectra:
            // The source is filled by position, with frequency_high before only_best and
            // frequency_low after it, so the order matters. While placing is set, the view leaves
            // out the seats' curves although the seats are passed.
            draw_spectra_view(
                v, font_set_index,
                spectra_view_source{placing ? placing->shown : s.results, s.settings.frequency_high, s.only_best,
                                    s.settings.frequency_low, s.options, placing, &s.record.seats});
            break;
        case cmd_view_grp:
            draw_grp_view(v, grp_view_source{&s.results, &s.record});
            break;
        case cmd_view_error:
            draw_error_graph(v, font_set_index, s.results, s.run_in_progress, s.options);
            break;
        case cmd_view_sensitivity:
            draw_sensitivity_view(v, sensitivity_view_source{&s.results, &s.sensitivity});
            break;
        case cmd_view_configuration:
            draw_configuration_report(v, configuration_report_source{&s.record, &s.names});
            break;
        case cmd_view_wizard_info:
            if (s.wizard_used != 0) draw_wizard_report(v, wizard_report_source{&s.record, &s.names, s.wizard_used});
            break;
        // view_defining ends here too: its table row makes it a screen, but it has no case.
        default:
            break;
    }
}

}  // namespace tessaly
