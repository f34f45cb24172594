/*
 * Ties each result or report screen's command to a function that draws it. The functions hold
 * pointers and follow them at every paint, so a screen shows the values of that moment and the
 * inputs may be filled in after registration.
 */
#include "shell/result_views.h"

#include "define/reports.h"
#include "display/font_set.h"
#include "resources/drawmenu.h"
#include "views/data_view.h"
#include "views/error_graph.h"
#include "views/grp_view.h"
#include "views/room_view.h"
#include "views/frequency_responses_view.h"

namespace tessaly {

// Each lambda keeps its own copy of `in`, so the struct itself may be a temporary. results,
// solutions_found, settings and only_best are dereferenced without a test and must not be null.
void install_result_views(screen_table& screens, const result_view_inputs& in) {
    screens.set_view(cmd_view_data, [in](const view_context& v) {
        draw_data_view(v, data_view_source{in.results, *in.solutions_found, in.record, in.names});
    });
    screens.set_view(cmd_view_room, [in](const view_context& v) {
        draw_room_view(v, font_set_screen, room_view_source{in.results, in.record, *in.only_best});
    });
    screens.set_view(cmd_view_spectra, [in](const view_context& v) {
        draw_spectra_view(v, font_set_screen,
                          spectra_view_source{*in.results, in.settings->frequency_high, *in.only_best});
    });
    screens.set_view(cmd_view_grp, [in](const view_context& v) {
        draw_grp_view(v, grp_view_source{in.results, in.record});
    });
    screens.set_view(cmd_view_error, [in](const view_context& v) {
        // A null pointer counts as no run going.
        draw_error_graph(v, font_set_screen, *in.results, in.run_in_progress && *in.run_in_progress);
    });
    screens.set_view(cmd_view_configuration, [in](const view_context& v) {
        draw_configuration_report(v, configuration_report_source{in.record, in.names});
    });
    screens.set_view(cmd_view_wizard_info, [in](const view_context& v) {
        if (in.wizard_used == nullptr || *in.wizard_used == 0) return;
        draw_wizard_report(v, wizard_report_source{in.record, in.names, *in.wizard_used});
    });
}

}  // namespace tessaly
