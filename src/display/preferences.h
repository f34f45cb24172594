// Reading and writing the two preference files, colors.ini and names.ini.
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
// The same from the two files where they were found, each in a folder of its own.
int read_preference_files(const std::string& colours_path, const std::string& names_path, display_state& display,
                          names_file_contents& names_file);

// Write the scheme-0 colours, fonts and flags (whatever scheme is shown) or the name list
// with the print settings. A file that cannot be written is reported by name; nothing else
// changes. true when the file was written in `folder` (which ends in a separator).
bool save_colours(const std::string& folder, const display_state& display, message_boxes& boxes);
bool save_names(const std::string& folder, const names_file_contents& names_file, message_boxes& boxes);

}  // namespace tessaly
