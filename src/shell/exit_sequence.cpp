/*
 * Splits Exit into a decision and its effects: exit_sequence asks and decides, finish_exit deletes
 * and writes. Agreeing to end a run still returns stay; the Stop command then posts Exit again,
 * and that later pass skips the first question because the run state is no longer run_running.
 */
#include "shell/exit_sequence.h"

#include "display/preferences.h"
#include "optimizer/temporary_results_file.h"
#include "resources/drawmenu.h"
#include "shell/configuration_commands.h"

namespace tessaly {

exit_decision exit_sequence(program_state& state, platform_services& services) {
    if (state.run_in_progress && state.shared.run_state.load() == run_running) {
        message_box_request r;
        r.text = "Terminate optimization?";
        r.caption = "Optimization still running";
        r.icon = box_icon::none;
        r.buttons = box_buttons::ok_cancel;
        r.default_answer = box_answer::cancel;
        if (services.boxes.show(r) == box_answer::ok) {
            // Set before the post, so that the Stop handler finds it and brings Exit back.
            state.exit_after_stop = 1;
            services.window.post_command(cmd_stop);
        }
        return exit_decision::stay;
    }
    if (!confirm_unsaved_configuration(state, services.boxes, exiting_caption)) return exit_decision::stay;
    if (state.shared.results_unsaved.load() != 0) {
        message_box_request r;
        r.text = "Your results have not been saved, exit program?";
        r.caption = exiting_caption;
        r.icon = box_icon::none;
        r.buttons = box_buttons::yes_no;
        r.default_answer = box_answer::no;
        if (services.boxes.show(r) != box_answer::yes) return exit_decision::stay;
    }
    return exit_decision::exit;
}

void finish_exit(program_state& state, platform_services& services) {
    // A reference, so that clear() empties the path held in the state once the file has been dealt
    // with.
    std::string& temp = state.results_files.temp_results_path;
    delete_temporary_results_file(temp);
    temp.clear();
    save_names(state.data_files.folder_to_write(state.data_files.names_folder), state.names_file, services.boxes);
}

}  // namespace tessaly
