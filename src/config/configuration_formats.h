// The two forms of a configuration file, chosen by the name: ".json" (in any case) is the
// readable form (config/configuration_json.h), any other name the .roi form.
#pragma once

#include <string>

#include "config/configuration_file.h"

namespace tessaly {

bool is_json_configuration_path(const std::string& path);

// load_configuration_file or load_configuration_json, as the name says; the same results.
load_result load_configuration_any(const std::string& path, configuration_file_data& out,
                                   std::string* problem = nullptr);
// save_configuration_file or save_configuration_json, as the name says.
bool save_configuration_any(const std::string& path, const configuration_file_data& data,
                            std::string* problem = nullptr);

}  // namespace tessaly
