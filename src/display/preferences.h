// Reading and writing the two preference files of the application directory.
#pragma once

#include <string>

#include "display/display_state.h"
#include "display/preference_files.h"
#include "platform/message_box.h"

namespace tessaly {

// Reads colors.ini, then names.ini, from `app_directory` (which ends in a separator) and
// builds the colour sets and screen fonts. 0, or -1 when either file is missing, short or
// unusable; nothing is changed then, so the program never runs on half-read preferences.
int read_preferences(const std::string& app_directory, display_state& display, names_file_contents& names_file);

// Names the folder the start-up and preference files are looked up in, for the line under a
// start-up file's failure message: "Application directory: " and the folder, or the working
// directory when its path could not be read (`app_directory` empty).
std::string application_directory_line(const std::string& app_directory);

// Write the scheme-0 colours, fonts and flags (whatever scheme is shown) or the name list
// with the print settings. A file that cannot be written is reported by name; nothing else
// changes. true when the file was written.
bool save_colours(const std::string& app_directory, const display_state& display, message_boxes& boxes);
bool save_names(const std::string& app_directory, const names_file_contents& names_file, message_boxes& boxes);

}  // namespace tessaly
