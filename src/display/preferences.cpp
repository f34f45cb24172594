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
    colour_file_contents colours;
    if (!read_colour_file(app_directory + colours_file_name, colours)) return -1;
    names_file_contents names;
    if (!read_names_file(app_directory + names_file_name, names)) return -1;
    display.stored = colours;
    display.rebuild();
    names_file = names;
    return 0;
}

std::string application_directory_line(const std::string& app_directory) {
    return "Application directory: " + (app_directory.empty() ? std::string("the working directory") : app_directory);
}

bool save_colours(const std::string& app_directory, const display_state& display, message_boxes& boxes) {
    if (write_colour_file(app_directory + colours_file_name, display.stored)) return true;
    report_unwritable(boxes, colours_file_name, "preferences");
    return false;
}

bool save_names(const std::string& app_directory, const names_file_contents& names_file, message_boxes& boxes) {
    if (write_names_file(app_directory + names_file_name, names_file)) return true;
    report_unwritable(boxes, names_file_name, "loudspeaker names");
    return false;
}

}  // namespace tessaly
