// "&Load Configuration..." and "Save Configuration &As...": the two file dialogs, which share
// one remembered path, what loading a file does to the program, and the configuration's own
// state: whether it is saved, which file it comes from, and whether a wizard made it.
#pragma once

#include <functional>
#include <string>

#include "platform/common_dialogs.h"
#include "platform/platform.h"
#include "shell/program_state.h"

namespace tessaly {

constexpr const char* configuration_filter_name = "Special configuration file format (*.roi)";
constexpr const char* configuration_filter_pattern = "*.roi";
constexpr const char* configuration_extension = "roi";
// The readable form, offered second; a name ending in ".json" is saved and loaded in it.
constexpr const char* configuration_json_filter_name = "Readable configuration file, JSON (*.json)";
constexpr const char* configuration_json_filter_pattern = "*.json";
constexpr const char* configuration_json_extension = "json";
constexpr const char* save_configuration_title = "Save configuration filename";
constexpr const char* load_configuration_title = "Load configuration filename";
constexpr const char* title_prefix = "Tessaly: ";
constexpr const char* new_configuration_title = "Tessaly: new configuration";

constexpr const char* configuration_unsaved_text = "Your configuration has not been saved, continue?";
constexpr const char* loading_configuration_caption = "Loading configuration";
constexpr const char* unloadable_configuration_text = "This configuration can not be loaded again:";
constexpr const char* save_anyway_text = "Save it anyway?";
constexpr const char* saving_configuration_caption = "Saving configuration";
constexpr const char* incorrect_format_text = "Incorrect file format";
constexpr const char* read_failure_caption = "Failed to read configuration file";

file_dialog_request configuration_dialog_request(const program_state& state, bool saving);

// What Save Configuration would write now: the record, the run settings and the name list.
std::string configuration_bytes(const program_state& state);

// True when the configuration would now write other bytes than at its last load or save, and
// always after New Configuration until it is saved. During a run the record is read under the
// shared-state locks; when they cannot be had the configuration counts as unsaved.
bool configuration_unsaved(const program_state& state);

// Asks whether to go on although the configuration is unsaved, with `caption`; true when it is
// saved or the user answered Yes.
bool confirm_unsaved_configuration(const program_state& state, message_boxes& boxes, const char* caption);

// Writes the record, the run settings and the name list to the chosen file (in the readable
// form when its name ends in ".json"), after a warning when the file could not be loaded
// again. A file that cannot be written is reported and nothing but the remembered path
// changes; a written one becomes the configuration's file.
void save_configuration(program_state& state, platform_services& services);

// After the unsaved-configuration question: applies a whole file to the record, both copies of
// the constraints, the run settings and the name list, copies the record to the engine, ends
// the wizard report, calls `redraw`, sets the check marks of 607, 608 and 611 and the title.
// A refused file is reported with the reason and changes nothing but the remembered path.
void load_configuration(program_state& state, platform_services& services, const std::function<void()>& redraw);

// New Configuration went ahead: no file holds the configuration, and it is unsaved.
void begin_new_configuration(program_state& state, main_window_host& host);

// The configuration is no longer the one a wizard made: the wizard-information view goes back
// to how it was before any wizard (grayed; its screen shows the configuration instead).
void end_wizard_report(program_state& state, main_window_host& host);

// Runs a dialog of the definition; when it changed what the configuration file holds, the
// wizard report ends.
void through_define_dialog(program_state& state, main_window_host& host, const std::function<void()>& dialog);

}  // namespace tessaly
