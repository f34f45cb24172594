// A configuration file for a batch test: the default configuration as tessaly-batch saves it,
// changed by the test.
#pragma once

#include <functional>
#include <string>

#include "app/batch_process.h"
#include "config/configuration_file.h"

namespace tessaly {

// Saves the default configuration through the tool, lets `change` edit it and writes it to
// `name` in the directory; returns its path.
inline std::string changed_configuration(const batch_dir& dir, const std::string& name,
                                         const std::function<void(configuration_file_data&)>& change) {
    const std::string base = dir.path() + "/base.roi";
    if (dir.run({"--save-config", base, "--quiet"}).status != 0) return {};
    configuration_file_data data;
    if (load_configuration_file(base, data) != load_result::ok) return {};
    change(data);
    const std::string path = dir.path() + "/" + name;
    return save_configuration_file(path, data) ? path : std::string();
}

// The dependent loudspeaker raised 3 m above loudspeaker 1 (z 0.305) lies above the 3.048 m
// ceiling in every arrangement: the first vertex is refused and a run scores nothing. The
// constraints are off, so that the source check is what fails.
inline void dependent_above_the_ceiling(configuration_file_data& d) {
    d.room.dependent[0].mode_flags = displaced;
    for (float& v : d.room.dependent[0].displacement) v = 0.0f;
    d.room.dependent[0].displacement[2] = 3.0f;
    d.room.constraints.stereo_enabled = 0;
    d.room.constraints.min_distance_enabled = 0;
}

}  // namespace tessaly
