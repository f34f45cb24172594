// The state the main window owns for the whole program: the engine and what it shares with
// a run, the configuration record, the names and preferences, the screen shown and the
// window-level flags.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "config/configuration.h"
#include "config/data_files.h"
#include "define/define_state.h"
#include "dialogs/save_results.h"
#include "display/display_state.h"
#include "display/preference_files.h"
#include "display/settings_file.h"
#include "optimizer/engine.h"
#include "optimizer/lock_service.h"
#include "optimizer/optimization_results.h"
#include "platform/canvas.h"
#include "views/view_sources.h"

namespace tessaly {

// Where the data files the window writes back were read from, each ending in "/", and the
// order they were looked for in, which also names the user's folder for what cannot go back.
struct data_file_places {
    data_folders folders;
    std::string colours_folder;
    std::string names_folder;
    std::string settings_folder;  // names.ini's folder when no folder held settings.ini

    // Where a file read from `read_folder` is written: there when it may be written in, else
    // the user's folder; `read_folder` itself when neither will do, so that the write fails
    // and is told as before.
    std::string folder_to_write(const std::string& read_folder) const {
        const std::string folder = writable_data_folder(read_folder, folders);
        return folder.empty() ? read_folder : folder;
    }
};

struct program_state {
    std::string app_directory;  // the working directory at start, ending in "/"
    data_file_places data_files;
    // -1 until the creation handler has finished. The end of a run sets it from the worker
    // thread, hence atomic.
    std::atomic<int32_t> view_mode{-1};
    int32_t exit_after_stop = 0;
    // results_file_mode, results_file_name and temp_results_path.
    results_file_state results_files;
    int32_t only_best = 0;    // Room and Spectra views: only the best arrangement
    int32_t wizard_used = 0;  // the wizard the wizard-information view reports; 0 none
    // The staged configuration and the rest of what a definition keeps until the next.
    define_state definition;
    // The window's title: the program's name, then the file the configuration comes from, or
    // that it is a new one.
    std::string window_title = "Tessaly";
    // The path last chosen in either configuration file dialog; both start from it, whether
    // or not the file could be used.
    std::string configuration_path;
    // The file the configuration was last loaded from or saved to, as the title and the printed
    // header name it; empty at start and after New Configuration.
    std::string configuration_file;
    // The bytes the configuration writer produced at the last load or save, or at start for
    // the built-in configuration; empty after New Configuration, which nothing has saved. The
    // configuration is unsaved whenever it would now write other bytes, so no dialog that
    // changes it can forget to say so.
    std::string saved_configuration;

    rectangle client{0, 0, 0, 0};  // last reported client rectangle
    text_size full_screen{0, 0};

    room_configuration record{};     // the configuration record
    names_file_contents names_file;  // the name list and the print settings (names.ini)
    display_state display;
    // settings.ini: the View menu's graph choices, and the lines of other versions it keeps.
    program_settings settings;

    shared_run shared;
    std::unique_ptr<engine> engine_ptr;  // run settings live in the engine: engine_ptr->settings
    // The two shared-state locks. The engine takes them through `shared.locks`, the window
    // through `window_locks`: the same locks, reporting trouble under their side's names.
    std::unique_ptr<lock_service> locks;
    lock_service* window_locks = nullptr;
    // A worker thread is running an optimisation: from Start until its end of run is done.
    std::atomic<bool> run_in_progress{false};
    // Exit was allowed while the worker was still finishing its last evaluation: the window
    // goes when the worker has closed the results file.
    std::atomic<bool> exit_pending{false};

    // What the views show of placing by hand; inactive unless the mode is on. Window's
    // thread only.
    placing_view placing;
    // The Sensitivity view's table: written by its worker under both shared-state locks, by
    // the window's thread only while no such worker runs.
    sensitivity_sources sensitivity;

    engine& eng() { return *engine_ptr; }
    speaker_name_list& names() { return names_file.names; }
    preference_flags& preferences() { return display.stored.flags; }
};

}  // namespace tessaly
