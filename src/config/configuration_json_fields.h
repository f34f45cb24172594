// Which member of the readable configuration file holds the value that the configuration
// loader refuses, so that the loader's sentence can be shown beside the field it is about.
#pragma once

#include <string>

#include "config/configuration_file.h"

namespace tessaly {

// The path of the first value that decode_configuration would refuse, taken in the loader's
// own order of checks ("room.height_m", "dependent_loudspeakers.entries[1].mode"); empty when
// it would accept every value.
std::string refused_json_field(const configuration_file_data& data);

}  // namespace tessaly
