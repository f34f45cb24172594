// The five advanced settings dialogs, "Listening seats" and "Print screens", played from the
// input as a user would: whatever is typed, clicked or scrolled, the run settings, constraints,
// seats and print settings they leave are valid, the engine's copies of the constraints and
// the seats end equal to the record's, and no view that could not be chosen is left to print.
#include <cstdint>
#include <cstring>

#include "config/configuration.h"
#include "config/startup_data.h"
#include "config/units.h"
#include "dialogs/print_screens_dialog.h"
#include "dialogs/seats_dialog.h"
#include "dialogs/settings_dialogs.h"
#include "fuzz_dialog_host.h"
#include "fuzz_support.h"
#include "resources/drawmenu.h"

using namespace tessaly;
using tessaly::fuzz::fail;

namespace {

void check_print_settings(const print_settings& p, bool results_available, bool wizard_used) {
    if (p.font_size_choice < 0 || p.font_size_choice >= font_size_choices)
        fail("the print dialog stored a font-size choice outside the list");
    if (p.font_scale != print_font_scale(p.font_size_choice)) fail("the print dialog's font scale is not its choice's");
    for (int i = 0; i < printable_views; ++i) {
        if (p.print_flags[i] != 0 && p.print_flags[i] != 1) fail("a print flag is neither 0 nor 1");
        const int view = cmd_view_data + i;
        if (p.print_flags[i] == 1 && !results_available && view != cmd_view_configuration)
            fail("a results page was chosen without results");
        if (p.print_flags[i] == 1 && !wizard_used && view == cmd_view_wizard_info)
            fail("the wizard page was chosen without a wizard");
    }
    if (p.print_colour_scheme < 0 || p.print_colour_scheme > 2) fail("the print scheme is not one of the three");
    if (p.only_best != 0 && p.only_best != 1) fail("the only-best field is neither 0 nor 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    tessaly::fuzz::byte_stream input(data, size);
    tessaly::fuzz::fuzz_dialog_host dialogs(input);
    tessaly::fuzz::fuzz_message_boxes boxes(input);

    run_settings settings = tessaly::fuzz::default_run_settings();
    int32_t parallel = 1;
    constraint_settings record{1, 2.0f, 1, 0.8f, 1.25f};
    constraint_settings engine_copy{};
    const length_units units = input.choice(2) == 0 ? length_units::metres : length_units::feet_and_inches;
    room_configuration room{};
    set_default_configuration(room);
    listening_seats seats_copy{};

    // Several dialogs in a row, as a user opens one after another.
    for (int opened = 0; opened < 4 && !input.empty(); ++opened) {
        switch (input.choice(7)) {
            case 0:
                edit_error_weighting(dialogs, settings);
                break;
            case 1:
                edit_frequency_range(dialogs, settings);
                break;
            case 2:
                edit_number_of_solutions(dialogs, settings, parallel, 8);
                break;
            case 3:
                edit_termination_criteria(dialogs, boxes, settings);
                break;
            case 4:
                edit_stereo_constraints(dialogs, boxes, record, engine_copy, units);
                if (std::memcmp(&record, &engine_copy, sizeof record) != 0)
                    fail("the engine's constraints differ from the record's after the dialog");
                if (!constraint_settings_valid(record))
                    fail("the constraints dialog stored constraints outside their ranges");
                break;
            case 6:
                // Whatever is typed, the seats stored stay in the room wherever the listener is.
                if (edit_listening_seats(dialogs, boxes, room, seats_copy, units) == ctl_seats_ok) {
                    if (!seats_problem(room).empty()) fail("the seats dialog stored a seat outside the room");
                    if (!(seats_copy == room.seats)) fail("the seats dialog left the engine copy's seats behind");
                }
                break;
            case 5: {
                const bool results_available = input.choice(2) == 1;
                const bool wizard_used = input.choice(2) == 1;
                print_settings print;
                bool print_sensitivity = input.choice(2) == 1;
                if (choose_print_settings(dialogs, print, print_sensitivity, results_available, wizard_used) ==
                    ctl_print_ok) {
                    check_print_settings(print, results_available, wizard_used);
                    // A results page, as the others are.
                    if (!results_available && print_sensitivity)
                        fail("the sensitivity page was chosen without results");
                }
                break;
            }
        }
        if (!run_settings_valid(settings)) fail("a settings dialog stored run settings outside their ranges");
    }
    return 0;
}
