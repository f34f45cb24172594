/*
 * Connects the preference files with the running display state. Loading reads both files into
 * locals and commits them together; saving writes one file at a time and shows a warning box when
 * that fails. Paths are made by plain joining, which is why a folder must end in a separator.
 */
#include "display/preferences.h"

namespace tessaly {
namespace {

void report_unwritable(message_boxes& boxes, const char* file_name, const char* what) {
    show_message(boxes,
                 std::string("Can not write file ") + file_name + " in application directory, " + what + " not saved",
                 "Preference file problem", box_icon::warning);
}

}  // namespace

int read_preferences(const std::string& app_directory, display_state& display, names_file_contents& names_file) {
    return read_preference_files(app_directory + colours_file_name, app_directory + names_file_name, display,
                                 names_file);
}

int read_preference_files(const std::string& colours_path, const std::string& names_path, display_state& display,
                          names_file_contents& names_file) {
    // Both files are decoded into locals before the first assignment, so a bad names file cannot
    // leave new colours behind.
    colour_file_contents colours;
    if (!read_colour_file(colours_path, colours)) return -1;
    names_file_contents names;
    if (!read_names_file(names_path, names)) return -1;
    display.stored = colours;
    // Has to follow the assignment above: what is drawn with is remade from the stored
    // preferences.
    display.rebuild();
    names_file = names;
    return 0;
}

bool save_colours(const std::string& folder, const display_state& display, message_boxes& boxes) {
    // No `problem` is asked for, as the box shows its own sentence with the file name.
    if (write_colour_file(folder + colours_file_name, display.stored)) return true;
    report_unwritable(boxes, colours_file_name, "preferences");
    return false;
}

bool save_names(const std::string& folder, const names_file_contents& names_file, message_boxes& boxes) {
    if (write_names_file(folder + names_file_name, names_file)) return true;
    report_unwritable(boxes, names_file_name, "loudspeaker names");
    return false;
}

}  // namespace tessaly
