// What tessaly-batch draws and prints besides its summary: the --view picture, the pictures
// of --views-dir and the --print printout. What they need is read and checked before anything
// runs, so that no run is made for output that cannot be drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_program.h"
#include "app/batch_view_export.h"
#include "config/data_files.h"
#include "display/display_state.h"
#include "display/print_settings.h"
#include "print/print_job.h"
#include "views/view_sources.h"

namespace tessaly {

// "tessaly-batch: message" on stderr.
void print_batch_error(const batch_streams& io, const std::string& message);
// Whether anything (a file, a folder) is at `path`.
bool batch_path_exists(const std::string& path);
// `file` in `directory`, with one separator between them.
std::string batch_path_in(const std::string& directory, const std::string& file);
// Where the data file `name` is, looked for in --data-dir alone when given, else in the order of
// config/data_files.h.
data_file_lookup batch_data_file(const batch_options& options, const std::string& name);

struct batch_outputs {
    std::unique_ptr<display_state> display;  // null when nothing is to be drawn
    print_settings print;                    // of --print: names.ini's, the options put over them
    view_options views;                      // settings.ini's, the options put over them
};

// How the pictures and pages draw the graphs: settings.ini as the window reads it (missing
// means the defaults; a problem is told on stderr and the rest used), with --log-frequency
// and --classic-views put over it.
view_options batch_view_options(const batch_options& options, const batch_streams& io);

// Whether any picture or printout is asked for.
bool outputs_wanted(const batch_options& options);

// Reads colors.ini, names.ini and settings.ini as the window reads them at its start (where the files go
// is checked with every other path, before this). An exit status: exit_finished when all is well.
int prepare_outputs(const batch_options& options, const batch_streams& io, batch_outputs& outputs);

// Refuses a --print whose settings choose nothing that the results would show.
int check_print_pages(const batch_options& options, const batch_streams& io, const batch_outputs& outputs,
                      const print_request& request);

// The --view picture; exit_results_file when it cannot be written.
int write_view_picture(const batch_options& options, const batch_streams& io, display_state& display,
                       const view_sources& sources);

// Every view of --views-dir; stops at the first that cannot be written (exit_results_file).
int write_views_directory(const batch_options& options, const batch_streams& io, display_state& display,
                          const view_sources& sources);

// The --print printout; exit_results_file when the file cannot be written.
int write_printout(const batch_options& options, const batch_streams& io, const batch_outputs& outputs,
                   const print_request& request, const view_sources& sources);

// The views --views-dir writes, in view-number order, and the name each file gets after its
// number: "302-room.png".
struct view_file {
    int32_t view;
    const char* name;
};
extern const view_file views_dir_files[6];
// Those --views-dir writes for these options: the six, and with --sensitivity the table as
// "308-sensitivity.png" after them.
std::vector<view_file> views_dir_files_for(const batch_options& options);

}  // namespace tessaly
