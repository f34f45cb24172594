/*
 * Makes the pictures and the PDF printout of tessaly-batch and reports their failures.
 * prepare_outputs must succeed first: it creates the display state and settles the print and view
 * settings that the drawing functions then read. Steps that can fail print their own message and
 * return an exit status, where exit_finished means that the caller may go on. Values from the
 * command line take precedence over those stored in the preference files.
 */
#include "app/batch_outputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "app/batch_print_options.h"
#include "app/terminal_text.h"
#include "display/preference_files.h"
#include "display/preferences.h"
#include "display/settings_file.h"
#include "resources/drawmenu.h"

namespace tessaly {

// The number and the name together make the file name, as in "301-data.png". The configuration
// report is among them although it shows no results.
const view_file views_dir_files[6] = {
    {cmd_view_data, "data"},       {cmd_view_room, "room"},
    {cmd_view_spectra, "spectra"}, {cmd_view_configuration, "configuration"},
    {cmd_view_grp, "grp"},         {cmd_view_error, "error-graph"},
};

// The sensitivity picture is added, as the last one, only when --sensitivity asks for that table.
std::vector<view_file> views_dir_files_for(const batch_options& o) {
    std::vector<view_file> files(std::begin(views_dir_files), std::end(views_dir_files));
    if (o.sensitivity) files.push_back({cmd_view_sensitivity, "sensitivity"});
    return files;
}

namespace {

// The colours and fonts a picture is drawn with, and the print settings, as the window reads
// them at its start.
int read_view_preferences(const batch_options& o, const batch_streams& io, display_state& display,
                          names_file_contents& names_file) {
    // Both files are looked up before either is read, so that a missing one can be reported with
    // the folders searched for it.
    const data_file_lookup colours = batch_data_file(o, colours_file_name);
    const data_file_lookup names = batch_data_file(o, names_file_name);
    if (colours.found() && names.found() && read_preference_files(colours.path, names.path, display, names_file) == 0)
        return exit_finished;
    // read_preference_files says only that one of the two failed; the message must name it.
    colour_file_contents ignored;
    // Reads the colour file a second time just to find the culprit. If it reads well, the names
    // file is blamed; otherwise the colour file is, even when both are bad, so the other may be
    // reported on the next try.
    const bool colours_read = colours.found() && read_colour_file(colours.path, ignored);
    const data_file_lookup& failed = colours_read ? names : colours;
    const std::string file = colours_read ? names_file_name : colours_file_name;
    const std::string layout =
        colours_read ? "shorter than " + std::to_string(names_file_size) + " bytes or without a valid name list"
                     : "shorter than " + std::to_string(colours_file_size) + " bytes";
    // A file that was found is named by its path with what may be wrong inside it; one that was
    // not found is named with the folders searched.
    const std::string where = failed.found()
                                  ? " (" + failed.path + "): it is unreadable or " + layout
                                  : " (folders searched: " + searched_folders_text(failed) + "): it is in none of them";
    print_batch_error(io, "Can not read " + file + where +
                              "; --view, --views-dir and --print draw with the colours and fonts of colors.ini "
                              "and names.ini (use --data-dir to name the directory that holds them)");
    return exit_bad_input;
}

// The default paper here must stay the same as in write_printout, A4, or the closing message would
// name another paper than the one used.
const char* page_name(const batch_options& o) {
    const bool letter = o.page_size.value_or(batch_page_size::a4) == batch_page_size::letter;
    if (letter) return o.landscape ? "landscape letter" : "portrait letter";
    return o.landscape ? "landscape A4" : "portrait A4";
}

// Joins the numbers for a message: 301 and 303 give "301, 303", and an empty list gives an empty
// text.
std::string view_list(const std::vector<int32_t>& views) {
    std::string text;
    for (const int32_t view : views) text += (text.empty() ? "" : ", ") + std::to_string(view);
    return text;
}

// The window's print job on `device`: the printer fonts made for its resolution from the
// screen font, the print scheme's pens and brushes, the units and switches of colors.ini.
print_outcome print_on(print_device& device, const print_settings& settings, const print_request& request,
                       const view_sources& sources, const display_state& display) {
    const font_set fonts = printer_font_set(display.stored.screen_font, device, settings.font_size_choice);
    // The stored scheme number is an index into the schemes, so it is held within them: -1 becomes
    // 0, and a number too high becomes the last scheme.
    const int32_t scheme = std::clamp(settings.print_colour_scheme, 0, scheme_count - 1);
    const print_look look{display.schemes[scheme], fonts, display.stored.flags};
    return print_views_on(device, settings, request, sources, look);
}

}  // namespace

// Adds the program's name and the line end, so messages are passed without either.
void print_batch_error(const batch_streams& io, const std::string& message) {
    // Messages quote paths, names and file text as given: none may steer the terminal.
    std::fprintf(io.err, "tessaly-batch: %s\n", terminal_text(message).c_str());
}

// True for a directory as well as a file. stat follows links, so a link to nothing counts as
// absent, and so does a path that may not be examined.
bool batch_path_exists(const std::string& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0;
}

// Adds a slash only where one is missing: "out" and "out/" both give "out/301-data.png". An empty
// directory leaves the file name as it is.
std::string batch_path_in(const std::string& directory, const std::string& file) {
    if (directory.empty()) return file;
    return directory.back() == '/' ? directory + file : directory + "/" + file;
}

// Searches anew at each call, in the folders that --data-dir leads to.
data_file_lookup batch_data_file(const batch_options& o, const std::string& name) {
    return find_data_file(name, data_folders_for(o.data_dir));
}

view_options batch_view_options(const batch_options& o, const batch_streams& io) {
    const data_file_lookup settings = batch_data_file(o, settings_file_name);
    // Without the file the graphs are drawn as the window draws them by default.
    const settings_read r = settings.found() ? read_settings_file(settings.path) : settings_read{};
    // The graphs can be drawn either way: what cannot be used is told and passed over.
    if (!r.problem.empty()) print_batch_error(io, r.problem);
    // value_or asks whether the option was given: --no-log-frequency holds false and still
    // overrides a true in the settings file.
    return view_options{o.log_frequency.value_or(r.settings.log_frequency),
                        o.classic_views.value_or(r.settings.classic_views)};
}

// The same three options by which mode_of tells a drawn evaluation from a plain one; a new kind of
// picture or page has to be added in both places.
bool outputs_wanted(const batch_options& o) {
    return o.view.has_value() || !o.views_dir.empty() || !o.print_path.empty();
}

// What the program cannot do at all is checked before any file is read. A build without Qt and
// unusable preference files count as bad input, but drawing that cannot be started counts as an
// output failure.
int prepare_outputs(const batch_options& o, const batch_streams& io, batch_outputs& out) {
    if (!batch_view_export_available()) {
        print_batch_error(io,
                          "--view, --views-dir and --print need a tessaly-batch built with Qt "
                          "(TESSALY_BUILD_GUI=ON); this one was built without it and draws no pictures");
        return exit_bad_input;
    }
    if (std::string error; !batch_drawing_ready(error)) {
        print_batch_error(io, error);
        return exit_results_file;
    }
    out.display = std::make_unique<display_state>();
    names_file_contents names_file;
    if (int status = read_view_preferences(o, io, *out.display, names_file); status != exit_finished) return status;
    // The names file is needed twice: its fonts and names go into the display, and its print
    // settings are the base over which the print options are laid.
    out.print = effective_print_settings(o, names_file.print);
    out.views = batch_view_options(o, io);
    return exit_finished;
}

// Needs out.print from prepare_outputs. Without --print there is nothing to check and the answer
// is exit_finished.
int check_print_pages(const batch_options& o, const batch_streams& io, const batch_outputs& out,
                      const print_request& request) {
    if (o.print_path.empty() || !pages_to_print(out.print, request).empty()) return exit_finished;
    // --print-views names at least one view that can always be printed: only the stored
    // settings can choose nothing.
    print_batch_error(io, "--print: nothing to print: the print settings in " +
                              batch_data_file(o, names_file_name).path +
                              " choose no view tessaly-batch can print (the wizard report, 305, exists only in the "
                              "window session that ran the wizard); choose the views with --print-views");
    return exit_bad_input;
}

// Needs --view to be given: o.view is dereferenced without a test.
int write_view_picture(const batch_options& o, const batch_streams& io, display_state& display,
                       const view_sources& sources) {
    std::string error;
    if (!export_batch_view(*o.view, sources, display, o.view_width, o.view_height, o.output_path, error)) {
        print_batch_error(io, "Cannot write the picture " + o.output_path + ": " + error);
        return exit_results_file;
    }
    // --quiet drops this note but not the error above, and both go to the error stream.
    if (!o.quiet)
        std::fprintf(io.err, "View %d (%dx%d) saved to %s\n", static_cast<int>(*o.view), static_cast<int>(o.view_width),
                     static_cast<int>(o.view_height), terminal_text(o.output_path).c_str());
    return exit_finished;
}

int write_views_directory(const batch_options& o, const batch_streams& io, display_state& display,
                          const view_sources& sources) {
    // The first failure ends the loop; pictures written before it stay in the directory.
    for (const view_file& f : views_dir_files_for(o)) {
        const std::string path = batch_path_in(o.views_dir, std::to_string(f.view) + "-" + f.name + ".png");
        std::string error;
        if (!export_batch_view(f.view, sources, display, o.view_width, o.view_height, path, error)) {
            print_batch_error(io, "Cannot write the picture " + path + ": " + error);
            return exit_results_file;
        }
        if (!o.quiet)
            std::fprintf(io.err, "View %d (%dx%d) saved to %s\n", static_cast<int>(f.view),
                         static_cast<int>(o.view_width), static_cast<int>(o.view_height), terminal_text(path).c_str());
    }
    return exit_finished;
}

int write_printout(const batch_options& o, const batch_streams& io, const batch_outputs& out,
                   const print_request& request, const view_sources& sources) {
    // Worked out again here because the outcome of the printing says only that it succeeded, not
    // which views it printed.
    const std::vector<int32_t> pages = pages_to_print(out.print, request);
    std::string error;
    // The PDF device exists only inside this call, so the drawing is handed over as a function
    // that receives it. It dereferences out.display, which prepare_outputs creates.
    const print_outcome outcome = print_to_pdf_file(
        o.print_path, o.page_size.value_or(batch_page_size::a4), o.landscape,
        [&](print_device& device) { return print_on(device, out.print, request, sources, *out.display); }, error);
    switch (outcome) {
        case print_outcome::printed:
            if (!o.quiet)
                std::fprintf(io.err, "Printed %d page%s (views %s) on %s paper to %s\n", static_cast<int>(pages.size()),
                             pages.size() == 1 ? "" : "s", view_list(pages).c_str(), page_name(o),
                             terminal_text(o.print_path).c_str());
            return exit_finished;
        case print_outcome::nothing_to_print:
            return check_print_pages(o, io, out, request);
        default:
            // Every other outcome ends here. The error text may still be empty then, and a general
            // reason takes its place.
            print_batch_error(io, "Cannot print to " + o.print_path + ": " +
                                      (error.empty() ? std::string("the pages could not be made") : error));
            return exit_results_file;
    }
}

}  // namespace tessaly
