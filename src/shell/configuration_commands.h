// "&Load Configuration..." and "Save Configuration &As...": the two file dialogs, which share
// one remembered path, and what loading a file does to the program.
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
constexpr const char* save_configuration_title = "Save configuration filename";
constexpr const char* load_configuration_title = "Load configuration filename";
constexpr const char* title_prefix = "Tessaly: ";

file_dialog_request configuration_dialog_request(const program_state& state, bool saving);

// Writes the record, the run settings and the name list to the chosen file; a file that
// cannot be written is reported and nothing changes. The title and views stay as they are.
void save_configuration(program_state& state, platform_services& services);

// Applies a whole file to the record, both copies of the constraints, the run settings and
// the name list, copies the record to the engine, calls `redraw`, sets the check marks of
// 607, 608 and 611 and the title. A refused file is reported and changes nothing.
void load_configuration(program_state& state, platform_services& services,
                        const std::function<void()>& redraw);

}  // namespace tessaly
