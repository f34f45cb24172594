// Where a run's results go and how they are saved afterwards: into a file the user named
// before the run, or into a temporary file that "&Save Results..." copies to a file of the
// user's choice. Also the question before a run replaces a named file.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/dialog_host.h"
#include "platform/message_box.h"

namespace tessaly {

// results_file_mode values.
constexpr int32_t results_mode_none = 0;       // no results file chosen
constexpr int32_t results_mode_named = 1;      // the next run writes results_file_name
constexpr int32_t results_mode_temporary = 2;  // the current or last run wrote temp_results_path
constexpr int32_t results_mode_saved = -1;     // the last run's results were saved

inline constexpr const char* no_results_file_name = "No name set";

struct results_file_state {
    // The worker moves it to 2 as a run starts (results_path_for_run); the window changes it
    // only while no run goes on.
    std::atomic<int32_t> results_file_mode{results_mode_none};
    std::string results_file_name = no_results_file_name;
    std::string temp_results_path;
    // The file the last run wrote, named or temporary: what "Save results from previous run"
    // copies. It outlives a change of results_file_name made after the run.
    std::string last_run_results_path;
};

// "No name set" and an empty name both mean that the user has not chosen a file.
bool results_file_chosen(const std::string& name);

class save_results {
public:
    // results_unsaved is the flag the engine sets when a run has written results.
    save_results(std::atomic<int32_t>& results_unsaved, message_boxes& boxes, dialog_host& dialogs,
                 common_dialogs& common);
    // The same over a state the caller keeps (the main window's).
    save_results(results_file_state& state, std::atomic<int32_t>& results_unsaved, message_boxes& boxes,
                 dialog_host& dialogs, common_dialogs& common);
    save_results(const save_results&) = delete;
    save_results& operator=(const save_results&) = delete;

    results_file_state& state() { return state_; }
    const results_file_state& state() const { return state_; }

    // "&Save Results...": with unsaved results, asks whether to save them or to set the
    // options of the next run; otherwise goes straight to the options.
    void save_results_command();

    // Before Start, ahead of confirm_results_overwrite: true when the run may start, after
    // asking if the last run's results are unsaved and live only in the temporary file.
    bool confirm_unsaved_results_replaced();

    // Before Start: true when the run may start, after asking if it would replace an
    // existing named results file.
    bool confirm_results_overwrite();

    // The Save As dialog for the results file; 1 when a name was chosen (it becomes
    // results_file_name), 0 when cancelled.
    int choose_results_file();

    // When a run starts: the path the engine writes. The named file in mode 1; otherwise a
    // fresh temporary file and the mode becomes 2. The earlier results file, the mode and
    // the unsaved flag are held until settle_run_results says whether the run replaced them.
    // Empty when no temporary file could be made; `make_error` then says why, with the folder.
    std::string results_path_for_run(std::string* make_error = nullptr);

    // At the end of the run results_path_for_run was asked for, on the thread that ran it.
    // `replaced`: the run scored an arrangement and its file is whole, so its file is the
    // last run's results and an earlier temporary file goes. Otherwise the run's new
    // temporary file goes and the earlier file, the mode and the unsaved flag are restored.
    void settle_run_results(bool replaced);

    // At exit: the temporary results file of the last run goes.
    void delete_temp_results_file();

    // The "Save all results and configuration" dialog: the results file of the next run.
    void run_save_options_dialog();

private:
    // What a run may replace, held from results_path_for_run to settle_run_results.
    struct earlier_results {
        bool held = false;
        int32_t mode = results_mode_none;
        std::string temp_results_path;
        std::string last_run_results_path;
        int32_t unsaved = 0;
    };

    void save_previous_run();

    results_file_state own_state_;
    earlier_results earlier_;
    results_file_state& state_;
    std::atomic<int32_t>& results_unsaved_;
    message_boxes& boxes_;
    dialog_host& dialogs_;
    common_dialogs& common_;
};

}  // namespace tessaly
