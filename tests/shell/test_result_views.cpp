// The two reports in the screen table: the configuration report paints the record it is
// given, the wizard report only while a wizard has been used.
#include <gtest/gtest.h>

#include "config/startup_data.h"
#include "define/define_state.h"
#include "display/display_state.h"
#include "optimizer/optimization_results.h"
#include "resources/drawmenu.h"
#include "shell/result_views.h"
#include "shell/screen_table.h"
#include "support/recording_canvas.h"

namespace tessaly {
namespace {

const rectangle client{0, 0, 1600, 900};

// What the window's paint copies for the views, as it stands when it paints.
struct painted_inputs {
    optimization_results results{};
    int32_t solutions_found = 0;
    room_configuration record{};
    speaker_name_list names{};
    run_settings settings{};
    int32_t only_best = 0;
    int32_t wizard_used = 0;
    display_state display;
    screen_table screens;

    painted_inputs() {
        set_default_configuration(record);
        set_speaker_name(names, 0, "Unnamed");
        names.speaker_name_count = 1;
        display.stored.flags.metric_units = 1;
        display.rebuild();
        install_result_views(screens, result_view_inputs{&results, &solutions_found, &record, &names, &settings,
                                                         &only_best, &wizard_used});
    }
    recording_canvas paint(int view_mode) {
        recording_canvas target;
        paint_screen(screens, view_mode, target, client, client, display);
        return target;
    }
};

// View 304 is the configuration report of the record as it is when the window paints.
TEST(result_views, configuration_report_paints_the_record) {
    painted_inputs in;
    in.record.room_dimensions[0] = 7.5f;
    const recording_canvas c = in.paint(cmd_view_configuration);
    EXPECT_TRUE(c.wrote("Configuration"));
    EXPECT_TRUE(c.wrote("Room dimensions: ("));
    EXPECT_TRUE(c.wrote("7.5,"));
}

// View 305 writes nothing while no wizard has been used, and the wizard's report once one
// has, without anything being registered again.
TEST(result_views, wizard_report_only_after_a_wizard) {
    painted_inputs in;
    EXPECT_TRUE(in.paint(cmd_view_wizard_info).texts().empty());

    in.wizard_used = wizard_five_matched;
    const recording_canvas c = in.paint(cmd_view_wizard_info);
    EXPECT_TRUE(c.wrote("Wizard information"));
    EXPECT_TRUE(c.wrote("The Multichannel music/home theater (5 matched speakers) wizard has done the following:"));
}

// A table made without the wizard's number (the batch tool's) paints an empty wizard report.
TEST(result_views, wizard_report_without_its_number_is_empty) {
    painted_inputs in;
    screen_table screens;
    install_result_views(screens, result_view_inputs{&in.results, &in.solutions_found, &in.record, &in.names,
                                                     &in.settings, &in.only_best});
    recording_canvas target;
    paint_screen(screens, cmd_view_wizard_info, target, client, client, in.display);
    EXPECT_TRUE(target.texts().empty());
}

}  // namespace
}  // namespace tessaly
